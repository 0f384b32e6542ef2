/*
 * Renders a stereo signal through the plug-in that TORVIX_PLUGIN names. The module is loaded
 * first, the plug-in is created with the wanted sample rate, then program and overrides are set,
 * and only then does the audio pass through block by block. A failed load or start throws instead
 * of returning silence.
 */
#include "tests/tools/Reference.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "host/vst2/Module.h"
#include "host/vst2/Plugin.h"

namespace torvix::test {

Stereo referenceRender(const Stereo& input, const RenderSetup& setup) {
  const char* path = std::getenv("TORVIX_PLUGIN");
  std::string error;
  auto module = host::Module::load(path ? path : "", error);
  if (!module) throw std::runtime_error(error);
  host::HostSettings settings;
  settings.sampleRate = static_cast<float>(setup.rate);
  // Declared after module, so it is destroyed before it.
  auto plugin = host::Plugin::create(*module, settings);
  if (!plugin) throw std::runtime_error("the plug-in refused to start");
  if (setup.program) plugin->setProgram(*setup.program);
  for (const auto& [index, value] : setup.overrides) plugin->setParameter(index, value);

  const size_t frames = input.left.size();
  const auto block = static_cast<size_t>(setup.block);
  Stereo output(static_cast<int32_t>(frames));
  std::vector<float> inL(block), inR(block), outL(block), outR(block);
  for (size_t start = 0; start < frames; start += block) {
    // The last block may be shorter: 1100 frames in blocks of 512 give 512, 512 and 76. Only count
    // samples are copied back, never an earlier block's remains.
    const size_t count = std::min(block, frames - start);
    std::copy_n(input.left.begin() + static_cast<long>(start), count, inL.begin());
    std::copy_n(input.right.begin() + static_cast<long>(start), count, inR.begin());
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    plugin->processReplacing(inputs, outputs, static_cast<int>(count));
    std::copy_n(outL.begin(), count, output.left.begin() + static_cast<long>(start));
    std::copy_n(outR.begin(), count, output.right.begin() + static_cast<long>(start));
  }
  return output;
}

}  // namespace torvix::test

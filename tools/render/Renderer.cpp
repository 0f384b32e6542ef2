/*
 * Pulls blocks from the source until it answers 0, passing each through the processor into the
 * output, with four buffers allocated once and reused for every block.
 */
#include "tools/render/Renderer.h"

#include <vector>

namespace torvix::render {

void render(Source& source, int32_t block, const Processor& process, OutputFile& output, Progress& progress) {
  const auto size = static_cast<size_t>(block);
  std::vector<float> inLeft(size), inRight(size), outLeft(size), outRight(size);
  float* inputs[2] = {inLeft.data(), inRight.data()};
  float* outputs[2] = {outLeft.data(), outRight.data()};
  int64_t done = 0;
  while (const int64_t frames = source.read(inLeft.data(), inRight.data(), block)) {
    // Only the frames just read count; beyond them the buffers hold older samples.
    process(inputs, outputs, static_cast<int32_t>(frames));
    output.write(outLeft.data(), outRight.data(), frames);
    done += frames;
    progress.advance(done);
  }
  progress.finish();
}

}  // namespace torvix::render

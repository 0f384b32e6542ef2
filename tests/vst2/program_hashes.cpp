// Prints one hash per program of its output over a few seconds of the same
// input, loaded and driven through the built library as a host does. The
// test command runs it on every target and compares: all three must compute
// the same bits.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/vst2/Module.h"
#include "host/vst2/Plugin.h"
#include "tests/support/PortableSignal.h"

namespace {

constexpr int32_t kBlock = 512;
constexpr int32_t kBlocks = 5 * 44100 / kBlock;

// FNV-1a over the output's bits.
class Hash {
 public:
  void add(const float* samples, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      uint32_t bits = 0;
      std::memcpy(&bits, &samples[i], sizeof bits);
      for (int shift = 0; shift < 32; shift += 8) {
        value_ ^= (bits >> shift) & 0xFFu;
        value_ *= 0x100000001B3ull;
      }
    }
  }
  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 0xCBF29CE484222325ull;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: program_hashes PLUGIN\n");
    return 2;
  }
  std::string error;
  const auto module = torvix::host::Module::load(argv[1], error);
  if (!module) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
  float* inputs[2] = {inL.data(), inR.data()};
  float* outputs[2] = {outL.data(), outR.data()};
  for (int32_t program = 0; program < 8; ++program) {
    const auto plugin = torvix::host::Plugin::create(*module);
    if (!plugin) {
      std::fprintf(stderr, "the plug-in gave no instance\n");
      return 1;
    }
    plugin->open();
    plugin->setProgram(program);
    plugin->setActive(true);
    torvix::test::PortableSignal signal;
    Hash hash;
    for (int32_t b = 0; b < kBlocks; ++b) {
      signal.fill(inL.data(), inR.data(), kBlock);
      plugin->processReplacing(inputs, outputs, kBlock);
      hash.add(outL.data(), kBlock);
      hash.add(outR.data(), kBlock);
    }
    std::printf("program %d: %016" PRIx64 "\n", static_cast<int>(program), hash.value());
  }
  return 0;
}

/*
 * Builds VST 2 program and bank images for tests; a bank embeds complete records from the program
 * builder, so a layout change there reaches both.
 */
#include "tests/vst3/Vst2Bytes.h"

#include <utility>

#include "model/Parameters.h"
#include "model/Presets.h"

namespace torvix::vst3 {

// The + 1 keeps the first value above zero, and dividing by 256 is exact in a float.
float testValue(int32_t program, int32_t slot) { return static_cast<float>(program * kNumParams + slot + 1) / 256.0f; }

std::vector<uint8_t> vst2Program(int32_t program, const std::string& name) {
  Vst2Bytes out;
  out.tag("CcnK").u32(48 + 4 * kNumParams).tag("FxCk").u32(1).u32(0x73505353).u32(1).u32(kNumParams).name(name);
  for (int32_t slot = 0; slot < kNumParams; ++slot) out.f32(testValue(program, slot));
  return std::move(out.bytes);
}

std::vector<uint8_t> vst2Bank(uint32_t version, uint32_t current) {
  Vst2Bytes out;
  const uint32_t programBytes = 56 + 4 * kNumParams;
  // Sizes leave out the first tag and the size field itself: the 156 header bytes count as 148, as
  // a program's 56 count as 48.
  out.tag("CcnK").u32(148 + kProgramCount * programBytes).tag("FxBk").u32(version).u32(0x73505353).u32(1);
  out.u32(kProgramCount).u32(version == 2 ? current : 0).zeros(124);
  for (int32_t p = 0; p < kProgramCount; ++p) out.append(vst2Program(p, "Program " + std::to_string(p)));
  return std::move(out.bytes);
}

std::vector<uint8_t> hostBlock(uint32_t bypass) {
  Vst2Bytes out;
  out.tag("VstW").u32(8).u32(1).u32(bypass);
  return std::move(out.bytes);
}

}  // namespace torvix::vst3

// VST 2 program and bank data as the VST 2 build's host saves it, built
// field by field (big-endian) so that a test can break any one field.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace torvix::vst3 {

class Vst2Bytes {
 public:
  Vst2Bytes& u32(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
    return *this;
  }
  Vst2Bytes& tag(const char (&text)[5]) {
    bytes.insert(bytes.end(), text, text + 4);
    return *this;
  }
  Vst2Bytes& f32(float v) { return u32(std::bit_cast<uint32_t>(v)); }
  Vst2Bytes& name(const std::string& text) {
    std::array<uint8_t, 28> field{};
    for (size_t i = 0; i < text.size() && i < field.size(); ++i) field[i] = static_cast<uint8_t>(text[i]);
    bytes.insert(bytes.end(), field.begin(), field.end());
    return *this;
  }
  Vst2Bytes& zeros(size_t count) {
    bytes.insert(bytes.end(), count, 0);
    return *this;
  }
  Vst2Bytes& append(const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }

  std::vector<uint8_t> bytes;
};

// The value a test program stores in slot of program p: distinct per both.
float testValue(int32_t program, int32_t slot);
// A program file of the VST 2 build with testValue(program, ...) as values.
std::vector<uint8_t> vst2Program(int32_t program, const std::string& name);
// A bank of such programs named "Program 0".."Program 7"; version 2 names
// `current` as its current program.
std::vector<uint8_t> vst2Bank(uint32_t version, uint32_t current);
// The leading block Steinberg hosts write before the data.
std::vector<uint8_t> hostBlock(uint32_t bypass);

}  // namespace torvix::vst3

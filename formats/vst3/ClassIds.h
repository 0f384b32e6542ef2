// The processor's and the controller's class IDs: those a host computes from
// the VST 2 build, so that a host moving a user's old project from the VST 2
// plug-in to VST 3 finds this one in its place.
#pragma once

#include <cstdint>

#include "formats/vst3/abi/Base.h"
#include "model/ProductIdentity.h"

namespace torvix::vst3 {

namespace abi = ::vst3;

// The hosts' rule: the 32 hex digits of a three-letter tag ("VST" for a
// processor, "VSE" for its controller), the VST 2 unique id, and the first
// nine bytes of the VST 2 effect name in lower case, zero-padded; read as
// four words.
constexpr abi::UidWords classIdFromVst2(const char (&tag)[4], uint32_t uniqueId, const char* effectName) {
  uint8_t bytes[16] = {static_cast<uint8_t>(tag[0]),         static_cast<uint8_t>(tag[1]),
                       static_cast<uint8_t>(tag[2]),         static_cast<uint8_t>(uniqueId >> 24),
                       static_cast<uint8_t>(uniqueId >> 16), static_cast<uint8_t>(uniqueId >> 8),
                       static_cast<uint8_t>(uniqueId)};
  bool ended = false;
  for (int i = 0; i < 9; ++i) {
    const char c = ended ? '\0' : effectName[i];
    ended = ended || c == '\0';
    bytes[7 + i] = static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  auto word = [&](int at) {
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | static_cast<uint32_t>(bytes[at + 3]);
  };
  return {word(0), word(4), word(8), word(12)};
}

inline constexpr abi::UidWords kProcessorClass =
    classIdFromVst2("VST", static_cast<uint32_t>(product::kVst2UniqueId), product::kName);
inline constexpr abi::UidWords kControllerClass =
    classIdFromVst2("VSE", static_cast<uint32_t>(product::kVst2UniqueId), product::kName);

}  // namespace torvix::vst3

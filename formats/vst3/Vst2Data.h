// Reads what a host hands the VST 3 instance when it moves a saved VST 2
// instance of this plug-in onto it: the VST 2 build's program (fxp) or bank
// (fxb) data, big-endian, maybe behind the host's own leading block that
// carries its bypass switch.
//
//   leading block   'VstW', uint32 bytes that follow (8), int32 version 1,
//                   int32 bypass 0/1
//   bank            'CcnK', int32 bytes after this field, 'FxBk', int32
//                   version 1 or 2, int32 plug-in id, int32 plug-in version,
//                   int32 program count, 128 bytes (version 2: int32 current
//                   program, then zeros), the programs
//   program         'CcnK', int32 bytes after this field, 'FxCk', int32
//                   version, int32 plug-in id, int32 plug-in version, int32
//                   value count, char name[28], float values[count]
//
// The VST 2 build keeps no opaque chunks, so only the forms with values are
// its own; chunks, another plug-in's id and other counts are refused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/Parameters.h"
#include "model/Presets.h"

namespace torvix::vst3 {

// The room a VST 2 program file has for a name; it need not be terminated.
inline constexpr size_t kVst2NameBytes = 28;

struct Vst2Program {
  std::array<char, kVst2NameBytes + 1> name{};  // always terminated
  std::array<float, kNumParams> values{};
};

struct Vst2Data {
  // The program that sounded: a bank's current one, or the program file's.
  Vst2Program current;
  // A bank's current program index; a program file does not say which it was.
  std::optional<int32_t> currentIndex;
  // Every program of a bank; false for a program file.
  bool wholeBank = false;
  std::array<Vst2Program, kProgramCount> bank{};
  // The host's bypass switch, when its leading block is there.
  std::optional<bool> bypass;
};

// True when bytes begin like VST 2 data (either magic), whatever follows.
bool looksLikeVst2Data(const uint8_t* bytes, size_t size);
// The data, or nothing for anything malformed, truncated or not this
// plug-in's; never reads outside bytes[0, size). Bytes after the data are
// ignored (a host's stream may carry more).
std::optional<Vst2Data> readVst2Data(const uint8_t* bytes, size_t size);

}  // namespace torvix::vst3

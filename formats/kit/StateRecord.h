// What the formats that save an instance's state as bytes save (CLAP's state
// extension, VST 3's component state): the instance's parameter values, the
// current program and every program's name and values, in a fixed-size,
// versioned little-endian record.
//
//   offset  size  field
//        0     4  magic "TvxS"
//        4     4  version, 2
//        8   104  26 current values, IEEE 754 single, each in 0..1
//      112     4  current program, 0..7
//      116  8x168 per program: its name (64 bytes, terminated, zero after the
//                 terminator), then its 26 values
//     1460        end
//
// Version 1, written before Sweep Sync (slot 25) existed, is the same with
// 25 values wherever version 2 has 26 (1424 bytes); it loads with Sweep Sync
// at Free. The layout of a version never changes: saved sessions hold it. A
// record that holds more (more programs, longer names) is a new version,
// which the decoder reads beside the earlier ones.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/Parameters.h"
#include "model/Presets.h"
#include "plugin/SharedName.h"

namespace torvix {
class PluginCore;
}

namespace torvix {

inline constexpr size_t kStateNameBytes = 64;
inline constexpr int32_t kStatePrograms = 8;
// Version 1 holds the whole bank and whole names; a change to either needs
// a new version of the record.
static_assert(kStatePrograms == kProgramCount, "the record holds every program");
static_assert(kStateNameBytes == SharedName::kCapacity, "the record holds a program's whole name");

struct StateRecord {
  struct Program {
    std::array<char, kStateNameBytes> name{};
    std::array<float, kNumParams> values{};
  };
  std::array<float, kNumParams> values{};
  uint32_t program = 0;
  std::array<Program, kStatePrograms> programs{};
};

// The bytes of a record holding `values` values in each of its value arrays.
constexpr size_t stateRecordBytes(size_t values) {
  return 8 + 4 * values + 4 + kStatePrograms * (kStateNameBytes + 4 * values);
}
inline constexpr size_t kStateRecordBytes = stateRecordBytes(kNumParams);
static_assert(kStateRecordBytes == 1460);

using StateBytes = std::array<uint8_t, kStateRecordBytes>;

StateBytes encodeState(const StateRecord& record);
// Exactly one well-formed record of a version this build reads (1 or 2), or
// nothing: wrong size for its version, another magic or an unknown version,
// a value that is not a number in 0..1, a program out of range, a name
// without its terminator or with bytes after it.
std::optional<StateRecord> decodeState(const uint8_t* bytes, size_t size);
// How long the record that bytes begin with is, by its version (1424 bytes
// for version 1, kStateRecordBytes for this one); 0 when bytes begin no
// record of a version this build reads. Reads only the magic and version.
size_t stateRecordLength(const uint8_t* bytes, size_t size);

// A format with a bypass switch (VST 3) writes, while it is on, this block
// right after the record: "TvxB", then uint32 1, little-endian. Every reader
// of the record takes it, so that a session moves between the formats
// whether bypassed or not; a format without the switch ignores it.
inline constexpr size_t kBypassBlockBytes = 8;
using BypassBlock = std::array<uint8_t, kBypassBlockBytes>;
BypassBlock encodeBypassBlock(bool bypassed);
// The switch a block says (its value 0 or 1), or nothing for other bytes.
std::optional<bool> decodeBypassBlock(const uint8_t* bytes, size_t size);

// An instance's record, and the instance put back to one; every format that
// saves this record does it through these, so the bytes agree. [main-thread]
StateRecord captureState(const PluginCore& core);
void restoreState(PluginCore& core, const StateRecord& record);

}  // namespace torvix

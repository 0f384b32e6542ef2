/*
 * Turns a plug-in instance into a fixed-size byte record and back, in two separate steps on each
 * way. Saving copies the core into a StateRecord and then serialises it; loading parses the bytes
 * into a StateRecord and only then writes it to the core. Parsing checks everything and yields a
 * whole record or nothing, so a malformed input never reaches a running instance. The byte cursors
 * do no bounds checks of their own: the size is compared with the layout before they move past the
 * header. A small separate block carries the bypass switch.
 */
#include "formats/kit/StateRecord.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "model/SweepSync.h"
#include "plugin/PluginCore.h"

namespace torvix {
namespace {

constexpr uint8_t kMagic[4] = {'T', 'v', 'x', 'S'};
constexpr uint32_t kVersion = 2;
// Version 1 held the host parameters before Sweep Sync.
constexpr uint32_t kVersion1 = 1;
// The slot number doubles as a count: Sweep Sync is slot 25, so slots 0 to 24 are the 25 values of
// version 1. This holds only while no slot before it is added or removed.
constexpr size_t kVersion1Values = ParamSweepSync;
static_assert(sweepSyncValue(SweepSync::Free) == 0.0f, "a slot a record does not hold loads as Free");
constexpr uint8_t kBypassMagic[4] = {'T', 'v', 'x', 'B'};

// Appends fields in call order with no bounds check, so the writes must add up to the array
// exactly: 8 + 104 + 4 + 8 x 168 = 1460.
class Writer {
 public:
  explicit Writer(StateBytes& bytes) : bytes_(bytes) {}
  void u32(uint32_t v) {
    // Shifting makes the byte order independent of the machine: version 2 is written as 02 00 00
    // 00.
    for (int i = 0; i < 4; ++i) bytes_[at_++] = static_cast<uint8_t>(v >> (8 * i));
  }
  void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
  void raw(const void* data, size_t size) {
    std::memcpy(bytes_.data() + at_, data, size);
    at_ += size;
  }

 private:
  StateBytes& bytes_;
  size_t at_ = 0;
};

// Reads fields in the order Writer puts them, also unchecked: the caller must have made sure that
// enough bytes are there.
class Reader {
 public:
  explicit Reader(const uint8_t* bytes) : bytes_(bytes) {}
  uint32_t u32() {
    uint32_t v = 0;
    // The cast comes before the shift, because a byte of 0x80 or more shifted by 24 as a signed
    // int would not fit.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[at_++]) << (8 * i);
    return v;
  }
  float f32() { return std::bit_cast<float>(u32()); }
  // Hands out a pointer into the input, not a copy, so it is valid only as long as the caller's
  // buffer.
  const uint8_t* raw(size_t size) {
    const uint8_t* here = bytes_ + at_;
    at_ += size;
    return here;
  }

 private:
  const uint8_t* bytes_;
  size_t at_ = 0;
};

// Written the same way it is read back, so that a record round-trips to
// the same bytes: nothing after the terminator.
bool wellFormedName(const uint8_t* name) {
  // With no zero among the 64 bytes, find returns the end and the name is refused. An empty name
  // is 64 zeros and passes.
  const uint8_t* end = std::find(name, name + kStateNameBytes, uint8_t{0});
  return end != name + kStateNameBytes && std::all_of(end, name + kStateNameBytes, [](uint8_t b) { return b == 0; });
}

// Rejects NaN as well: the comparisons are false for it.
bool inRange(float v) { return v >= 0.0f && v <= 1.0f; }

// The first `count` values; the rest keep what they hold.
template <size_t N>
bool readValues(Reader& in, std::array<float, N>& values, size_t count) {
  // Stops at the first bad value with the array partly overwritten, so on false the caller has to
  // discard the record.
  for (size_t i = 0; i < count; ++i) {
    values[i] = in.f32();
    if (!inRange(values[i])) return false;
  }
  return true;
}

}  // namespace

StateBytes encodeState(const StateRecord& record) {
  StateBytes bytes{};
  Writer out(bytes);
  out.raw(kMagic, sizeof kMagic);
  out.u32(kVersion);
  for (float v : record.values) out.f32(v);
  out.u32(record.program);
  for (const StateRecord::Program& program : record.programs) {
    std::array<char, kStateNameBytes> name{};
    // The search stops one short of the end, so at most 63 characters are copied and the last byte
    // stays zero. Whatever followed the terminator is dropped too, as wellFormedName demands.
    const auto* end = std::find(program.name.begin(), program.name.end() - 1, '\0');
    std::copy(program.name.begin(), end, name.begin());
    out.raw(name.data(), name.size());
    for (float v : program.values) out.f32(v);
  }
  return bytes;
}

namespace {

// Everything after the magic and the version of a record whose value arrays
// hold `count` values; the slots after them keep 0, which is Sweep Sync's
// Free.
std::optional<StateRecord> decodeValues(Reader& in, size_t size, size_t count) {
  // This one comparison keeps all reads below in bounds. For 25 values the size must be 8 + 100 +
  // 4 + 8 x 164 = 1424; a longer input is refused as well, so a caller with bytes after the record
  // cuts it by stateRecordLength first.
  if (size != stateRecordBytes(count)) return std::nullopt;
  StateRecord record;
  if (!readValues(in, record.values, count)) return std::nullopt;
  record.program = in.u32();
  // restoreState uses this number as a program index, so 8 and above must not get through.
  if (record.program >= static_cast<uint32_t>(kStatePrograms)) return std::nullopt;
  for (StateRecord::Program& program : record.programs) {
    const uint8_t* name = in.raw(kStateNameBytes);
    if (!wellFormedName(name)) return std::nullopt;
    std::memcpy(program.name.data(), name, kStateNameBytes);
    if (!readValues(in, program.values, count)) return std::nullopt;
  }
  return record;
}

}  // namespace

std::optional<StateRecord> decodeState(const uint8_t* bytes, size_t size) {
  constexpr size_t kHeaderBytes = sizeof kMagic + 4;
  if (!bytes || size < kHeaderBytes) return std::nullopt;
  Reader in(bytes);
  if (std::memcmp(in.raw(sizeof kMagic), kMagic, sizeof kMagic) != 0) return std::nullopt;
  // The reader already stands at offset 4, past the magic. The version picks how many values each
  // array holds; the rest of the layout is shared.
  switch (in.u32()) {
    case kVersion1:
      return decodeValues(in, size, kVersion1Values);
    case kVersion:
      return decodeValues(in, size, kNumParams);
    default:
      return std::nullopt;
  }
}

// The result comes from the version alone and can exceed size: 8 bytes of a version 2 header give
// 1460. Compare it with what is at hand before using it as a length.
size_t stateRecordLength(const uint8_t* bytes, size_t size) {
  constexpr size_t kHeaderBytes = sizeof kMagic + 4;
  if (!bytes || size < kHeaderBytes) return 0;
  Reader in(bytes);
  if (std::memcmp(in.raw(sizeof kMagic), kMagic, sizeof kMagic) != 0) return 0;
  switch (in.u32()) {
    case kVersion1:
      return stateRecordBytes(kVersion1Values);
    case kVersion:
      return kStateRecordBytes;
    default:
      return 0;
  }
}

BypassBlock encodeBypassBlock(bool bypassed) {
  // The last four bytes are the uint32 1 or 0, least significant byte first, as Reader::u32 takes
  // it.
  return {
      kBypassMagic[0], kBypassMagic[1], kBypassMagic[2], kBypassMagic[3], bypassed ? uint8_t{1} : uint8_t{0}, 0, 0, 0};
}

std::optional<bool> decodeBypassBlock(const uint8_t* bytes, size_t size) {
  if (!bytes || size != kBypassBlockBytes || std::memcmp(bytes, kBypassMagic, sizeof kBypassMagic) != 0)
    return std::nullopt;
  const uint32_t value = Reader(bytes + sizeof kBypassMagic).u32();
  // A damaged value such as 2 gives nothing, which the caller can tell apart from a switch that is
  // off.
  if (value > 1) return std::nullopt;
  return value == 1;
}

StateRecord captureState(const PluginCore& core) {
  StateRecord record;
  for (int32_t slot = 0; slot < kNumParams; ++slot) record.values[static_cast<size_t>(slot)] = core.parameter(slot);
  record.program = static_cast<uint32_t>(core.currentProgram());
  for (int32_t p = 0; p < kStatePrograms; ++p) {
    StateRecord::Program& program = record.programs[static_cast<size_t>(p)];
    core.programName(p, program.name.data(), program.name.size());
    for (int32_t slot = 0; slot < kNumParams; ++slot)
      program.values[static_cast<size_t>(slot)] = core.programValue(p, slot);
  }
  return record;
}

// The bank first, without selecting anything; then the current program,
// whose stored values equal the current ones in any record this plug-in
// wrote, so that a running instance hears no other program on the way.
void restoreState(PluginCore& core, const StateRecord& record) {
  for (int32_t p = 0; p < kStatePrograms; ++p) {
    const StateRecord::Program& program = record.programs[static_cast<size_t>(p)];
    for (int32_t slot = 0; slot < kNumParams; ++slot)
      core.storeProgramValue(p, slot, program.values[static_cast<size_t>(slot)]);
    core.renameProgram(p, program.name.data());
  }
  // Selecting comes after the bank is stored, so that it finds the record's program and not the
  // one held before.
  core.selectProgram(static_cast<int32_t>(record.program));
  // Current values go last, so they have the final word even where a record's differ from those
  // stored for its program.
  for (int32_t slot = 0; slot < kNumParams; ++slot) core.setParameter(slot, record.values[static_cast<size_t>(slot)]);
}

}  // namespace torvix

/*
 * Writes and reads the bytes a host stores for the plug-in. Writing gives the record, followed by
 * the bypass block only while the bypass is on. Reading picks a decoder by the leading bytes, our
 * own record first and VST 2 data second, and both decoders touch the caller's state only once
 * their input has been accepted.
 */
#include "formats/vst3/ComponentState.h"

#include <algorithm>
#include <cstring>

#include "formats/vst3/Vst2Data.h"

namespace torvix::vst3 {
namespace {

constexpr uint8_t kRecordMagic[4] = {'T', 'v', 'x', 'S'};
constexpr uint8_t kBypassMagic[4] = {'T', 'v', 'x', 'B'};

void takeProgram(const Vst2Program& from, StateRecord::Program& to) {
  // Zeroed first and filled to one short of its size, so the name keeps a terminator even when it
  // is cut.
  to.name.fill('\0');
  std::copy_n(from.name.begin(), std::min(from.name.size(), to.name.size() - 1), to.name.begin());
  to.values = from.values;
}

bool decodeOwn(const uint8_t* bytes, size_t size, ComponentState& state) {
  const size_t length = stateRecordLength(bytes, size);
  if (length == 0 || size < length) return false;
  const std::optional<StateRecord> record = decodeState(bytes, length);
  if (!record) return false;
  // A block that begins as the bypass block must be one; anything else after
  // the record is another's data.
  bool bypass = false;
  const uint8_t* after = bytes + length;
  // size is at least length here, so the subtraction cannot wrap. A remainder too short for a
  // block leaves the bypass off.
  if (size - length >= kBypassBlockBytes && std::memcmp(after, kBypassMagic, 4) == 0) {
    const std::optional<bool> block = decodeBypassBlock(after, kBypassBlockBytes);
    if (!block) return false;
    bypass = *block;
  }
  state.record = *record;
  state.bypass = bypass;
  return true;
}

bool decodeVst2(const uint8_t* bytes, size_t size, ComponentState& state) {
  const std::optional<Vst2Data> data = readVst2Data(bytes, size);
  if (!data) return false;
  StateRecord& record = state.record;
  if (data->wholeBank) {
    for (size_t p = 0; p < record.programs.size(); ++p) takeProgram(data->bank[p], record.programs[p]);
  } else {
    // Goes to the program that was current before the data; the index may change only after this.
    takeProgram(data->current, record.programs[record.program]);
  }
  if (data->currentIndex) record.program = static_cast<uint32_t>(*data->currentIndex);
  // The playing values are kept apart from the programs' stored ones, so both kinds of file set
  // them.
  record.values = data->current.values;
  state.bypass = data->bypass.value_or(false);
  return true;
}

}  // namespace

std::vector<uint8_t> encodeComponentState(const ComponentState& state) {
  const StateBytes record = encodeState(state.record);
  std::vector<uint8_t> bytes(record.size() + (state.bypass ? kBypassBlockBytes : 0));
  std::memcpy(bytes.data(), record.data(), record.size());
  if (state.bypass) {
    const BypassBlock block = encodeBypassBlock(true);
    std::memcpy(bytes.data() + record.size(), block.data(), block.size());
  }
  return bytes;
}

bool decodeComponentState(const uint8_t* bytes, size_t size, ComponentState& state) {
  if (!bytes || size < 4) return false;
  if (std::memcmp(bytes, kRecordMagic, 4) == 0) return decodeOwn(bytes, size, state);
  if (looksLikeVst2Data(bytes, size)) return decodeVst2(bytes, size, state);
  return false;
}

}  // namespace torvix::vst3

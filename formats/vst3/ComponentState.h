// The component state: the CLAP build's record, byte for byte (so a session
// moves between the two formats), and, only while the bypass is on, the
// record's bypass block after it (formats/kit/StateRecord.h). setState also
// takes what a host kept of the VST 2 build (Vst2Data.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/kit/StateRecord.h"

namespace torvix::vst3 {

struct ComponentState {
  StateRecord record;
  bool bypass = false;
};

// How much of a host's stream is read for a state: more than any state of
// ours, VST 2 data included.
inline constexpr size_t kComponentStateReadLimit = 64 * 1024;

std::vector<uint8_t> encodeComponentState(const ComponentState& state);

// Reads bytes into state, which holds the instance's current state: a record
// of ours replaces it whole; VST 2 data replaces what it carries (a program
// file: the current values and the current program's name and values; a
// bank: every program, the values and the current program) and the bypass
// (off unless the host's leading block says on). False, state untouched,
// for anything else. Bytes after a record of ours are ignored (a host's
// stream may carry more).
bool decodeComponentState(const uint8_t* bytes, size_t size, ComponentState& state);

}  // namespace torvix::vst3

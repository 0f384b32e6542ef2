// A VstEvents block as hosts hand it over: the record declares two event
// pointers, a host's block goes on past them with as many as it has.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/vst2/AEffect.h"

namespace torvix::test {

inline vst2::VstMidiEvent midiEvent(uint8_t status, uint8_t data1, uint8_t data2) {
  vst2::VstMidiEvent e{};
  e.type = vst2::kVstMidiType;
  e.byteSize = sizeof(vst2::VstMidiEvent);
  e.midiData[0] = static_cast<char>(status);
  e.midiData[1] = static_cast<char>(data1);
  e.midiData[2] = static_cast<char>(data2);
  return e;
}

class EventBlock {
 public:
  // The pointers are taken as they are; null ones included.
  explicit EventBlock(const std::vector<vst2::VstEvent*>& list)
      : storage_((sizeof(vst2::VstEvents) + list.size() * sizeof(vst2::VstEvent*)) / sizeof(vst2::intptr) + 1) {
    vst2::VstEvents* block = get();
    block->numEvents = static_cast<vst2::int32>(list.size());
    // Through a pointer: the declared array has two slots.
    vst2::VstEvent** slots = block->events;
    for (size_t i = 0; i < list.size(); ++i) slots[i] = list[i];
  }
  vst2::VstEvents* get() { return reinterpret_cast<vst2::VstEvents*>(storage_.data()); }

 private:
  // Words, so that the record's pointers are aligned.
  std::vector<vst2::intptr> storage_;
};

}  // namespace torvix::test

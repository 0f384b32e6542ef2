// MIDI event blocks: accepted and answered, and nothing a controller, a note
// or a malformed event sends changes a host parameter or the sound.
#include <cstring>
#include <vector>

#include "tests/oracle/oracle.h"
#include "tests/plugin/PluginFixture.h"

namespace torvix::test {
namespace {

using namespace vst2;

VstMidiEvent midi(uint8_t status, uint8_t data1, uint8_t data2) {
  VstMidiEvent e{};
  e.type = kVstMidiType;
  e.byteSize = sizeof(VstMidiEvent);
  e.midiData[0] = static_cast<char>(status);
  e.midiData[1] = static_cast<char>(data1);
  e.midiData[2] = static_cast<char>(data2);
  return e;
}

// A VstEvents block with room for any number of event pointers.
struct EventBlock {
  explicit EventBlock(std::vector<VstEvent*> list)
      : storage(sizeof(VstEvents) + list.size() * sizeof(VstEvent*)) {
    auto* block = reinterpret_cast<VstEvents*>(storage.data());
    block->numEvents = static_cast<int32>(list.size());
    for (size_t i = 0; i < list.size(); ++i) block->events[i] = list[i];
  }
  VstEvents* get() { return reinterpret_cast<VstEvents*>(storage.data()); }
  std::vector<unsigned char> storage;
};

TEST_F(PluginTest, MidiEventsChangeNoHostParameterAndNoSound) {
  std::vector<VstMidiEvent> events;
  for (int controller = 0; controller < 128; ++controller) events.push_back(midi(0xB0, static_cast<uint8_t>(controller), 127));
  events.push_back(midi(0xBF, 7, 0));     // any channel
  events.push_back(midi(0x90, 60, 100));  // note on
  events.push_back(midi(0x90, 60, 0));    // note on, velocity 0
  events.push_back(midi(0x80, 60, 64));   // note off
  events.push_back(midi(0xE0, 0, 64));    // pitch bend
  events.push_back(midi(0xB0, 0x80, 0x7F));  // malformed: data bytes have the top bit clear
  events.push_back(midi(0xB0, 0xFF, 0xFF));
  VstEvent sysex{};
  sysex.type = kVstSysExType;
  sysex.byteSize = sizeof(VstEvent);
  std::vector<VstEvent*> list;
  for (VstMidiEvent& e : events) list.push_back(reinterpret_cast<VstEvent*>(&e));
  list.push_back(&sysex);
  list.push_back(nullptr);  // a careless host
  EventBlock block(list);

  float before[25];
  for (int32 i = 0; i < 25; ++i) before[i] = plugin->getParameter(i);
  EXPECT_EQ(plugin->dispatch(effProcessEvents, 0, 0, block.get()), 1);
  for (int32 i = 0; i < 25; ++i) EXPECT_EQ(plugin->getParameter(i), before[i]) << i;

  // Sweeps are not re-phased and no setting moves: the sound is a new
  // instance's, bit for bit.
  oracle::Oracle reference;
  reference.applyProgram(7);
  std::vector<float> in(4096), outL(4096), outR(4096), refL(4096), refR(4096);
  for (size_t n = 0; n < in.size(); ++n) in[n] = static_cast<float>(static_cast<double>(n * 37 % 101) / 101.0 - 0.5);
  float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {outL.data(), outR.data()};
  float* refOutputs[2] = {refL.data(), refR.data()};
  plugin->processReplacing(inputs, outputs, 4096);
  reference.processReplacing(inputs, refOutputs, 4096);
  EXPECT_EQ(outL, refL);
}

TEST_F(PluginTest, EmptyAndNegativeEventCountsDoNothing) {
  for (int32 count : {0, -1, -1000}) {
    VstEvents block{};
    block.numEvents = count;
    EXPECT_EQ(plugin->dispatch(effProcessEvents, 0, 0, &block), 1) << count;
  }
  EXPECT_EQ(plugin->getProgram(), 7);
}

}  // namespace
}  // namespace torvix::test

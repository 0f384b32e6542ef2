// MIDI event blocks: accepted and answered, and nothing a controller, a note
// or a malformed event sends changes a host parameter or the sound.
#include <cstring>
#include <vector>

#include "tests/support/EventBlock.h"
#include "tests/support/ReferenceInstance.h"
#include "tests/vst2/PluginFixture.h"

namespace torvix::test {
namespace {

using namespace vst2;

// The sound of a new instance over 4096 frames.
void expectNewInstanceSound(host::Plugin& plugin) {
  const auto reference = referenceInstance();
  std::vector<float> in(4096), outL(4096), outR(4096), refL(4096), refR(4096);
  for (size_t n = 0; n < in.size(); ++n) in[n] = static_cast<float>(static_cast<double>(n * 37 % 101) / 101.0 - 0.5);
  float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {outL.data(), outR.data()};
  float* refOutputs[2] = {refL.data(), refR.data()};
  plugin.processReplacing(inputs, outputs, 4096);
  reference->processReplacing(inputs, refOutputs, 4096);
  EXPECT_EQ(outL, refL);
  EXPECT_EQ(outR, refR);
}

TEST_F(PluginTest, MidiEventsChangeNoHostParameterAndNoSound) {
  std::vector<VstMidiEvent> events;
  for (int controller = 0; controller < 128; ++controller)
    events.push_back(midiEvent(0xB0, static_cast<uint8_t>(controller), 127));
  events.push_back(midiEvent(0xBF, 7, 0));        // any channel
  events.push_back(midiEvent(0x90, 60, 100));     // note on
  events.push_back(midiEvent(0x90, 60, 0));       // note on, velocity 0
  events.push_back(midiEvent(0x80, 60, 64));      // note off
  events.push_back(midiEvent(0xE0, 0, 64));       // pitch bend
  events.push_back(midiEvent(0xB0, 0x80, 0x7F));  // malformed: data bytes have the top bit clear
  events.push_back(midiEvent(0xB0, 0xFF, 0xFF));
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
  expectNewInstanceSound(*plugin);
}

TEST_F(PluginTest, EmptyAndNegativeEventCountsReadNoEvent) {
  // Pointers that would fault if the plug-in followed any of them.
  auto* const poisoned = reinterpret_cast<VstEvent*>(static_cast<intptr_t>(16));
  for (int32 count : {0, -1, -1000}) {
    EventBlock block({poisoned, poisoned});
    block.get()->numEvents = count;
    plugin->dispatch(effProcessEvents, 0, 0, block.get());
  }
  EXPECT_EQ(plugin->getProgram(), 7);
  expectNewInstanceSound(*plugin);
}

}  // namespace
}  // namespace torvix::test

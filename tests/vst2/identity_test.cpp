// What a host learns about the plug-in right after loading it.
#include <cstring>
#include <string>

#include "model/ProductIdentity.h"
#include "tests/vst2/PluginFixture.h"

namespace torvix::test {
namespace {

using namespace vst2;

TEST_F(PluginTest, AEffectDescribesAStereoEffectWithEditor) {
  const AEffect& e = plugin->effect();
  EXPECT_EQ(e.magic, 0x56737450);
  EXPECT_EQ(e.numPrograms, 8);
  EXPECT_EQ(e.numParams, 26);
  EXPECT_EQ(e.numInputs, 2);
  EXPECT_EQ(e.numOutputs, 2);
  EXPECT_EQ(e.flags, 25);
  EXPECT_EQ(e.initialDelay, 0);
  EXPECT_EQ(e.uniqueID, 1934644051);
  EXPECT_EQ(e.version, 1);
  EXPECT_EQ(e.ioRatio, 1.0f);
  EXPECT_EQ(e.resvd1, 0);
  EXPECT_EQ(e.resvd2, 0);
  EXPECT_EQ(e.realQualities, 0);
  EXPECT_EQ(e.offQualities, 0);
  EXPECT_NE(e.dispatcher, nullptr);
  EXPECT_NE(e.process, nullptr);
  EXPECT_NE(e.processReplacing, nullptr);
  EXPECT_EQ(e.processDoubleReplacing, nullptr);
  // The comparison array takes its length from the field itself, so the check covers the whole
  // reserved tail whatever its size.
  const char zero[sizeof e.future] = {};
  EXPECT_EQ(std::memcmp(e.future, zero, sizeof zero), 0);
}

// The fixture's module reports the entry name it found by default, while the third argument of
// load asks for "main" explicitly. Matching unique IDs show that both names lead to the same
// effect.
TEST_F(PluginTest, BothEntryNamesMakeInstances) {
  EXPECT_EQ(module->entryName(), "VSTPluginMain");
  std::string error;
  auto legacy = host::Module::load(pluginPath(), error, "main");
  ASSERT_TRUE(legacy) << error;
  // Declared after the module it comes from, so it is destroyed before that module at the end of
  // the test.
  auto instance = host::Plugin::create(*legacy);
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->effect().uniqueID, 1934644051);
}

TEST_F(PluginTest, ConstructionAsksVersionThenSampleRateAndNothingElse) {
  // The braces hold what this host answers: its version, then its sample rate.
  auto fresh = newInstance({2400, 48000.0f});
  ASSERT_TRUE(fresh);
  const auto calls = fresh->calls();
  // An ASSERT, because the lines below index both entries and must not run on a shorter list.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].opcode, audioMasterVersion);
  EXPECT_EQ(calls[1].opcode, audioMasterGetSampleRate);
}

// A version answer of 0 makes creation fail, and the caller sees that as a null pointer.
TEST_F(PluginTest, HostWithoutVersionGetsNoInstance) { EXPECT_EQ(newInstance({0, 44100.0f}), nullptr); }

TEST_F(PluginTest, ResumeAsksForMidiAndSuspendAsksNothing) {
  // Calls recorded before this point would otherwise be counted. Suspending first also means that
  // the single call found later can come only from the resume.
  plugin->clearCalls();
  plugin->setActive(false);
  EXPECT_TRUE(plugin->calls().empty());
  plugin->setActive(true);
  const auto calls = plugin->calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].opcode, audioMasterWantMidi);
  EXPECT_EQ(calls[0].value, 1);
}

TEST_F(PluginTest, NamesAndVersion) {
  EXPECT_EQ(plugin->getEffectName(), product::kName);
  EXPECT_EQ(plugin->getVendorString(), product::kVendor);
  EXPECT_EQ(plugin->getProductString(), product::kName);
  // The temporary string lives until the full expression ends, so its 64 writable bytes outlast
  // the call.
  EXPECT_EQ(plugin->dispatch(effGetEffectName, 0, 0, std::string(64, 'x').data()), 1);
  EXPECT_EQ(plugin->dispatch(effGetVendorVersion), 1);
}

// The match is exact: a missing last letter, an extra one or another case all give -1. An answer
// of 0, which would mean "don't know", is not accepted for any text, the empty one included.
TEST_F(PluginTest, CanDoAnswersYesOrNoNeverDontKnow) {
  struct Case {
    const char* text;
    intptr answer;
  };
  const Case cases[] = {
      {"receiveVstEvents", 1}, {"receiveVstMidiEvent", 1}, {"receiveVstTimeInfo", 1},
      {"receiveVstEvent", -1}, {"RECEIVEVSTEVENTS", -1},   {"", -1},
      {"sendVstEvents", -1},   {"receiveVstEventsX", -1},  {"bypass", -1},
  };
  // The quotes in the message keep the empty string visible when its case fails.
  for (const Case& c : cases) EXPECT_EQ(plugin->canDo(c.text), c.answer) << '"' << c.text << '"';
}

TEST_F(PluginTest, OutputPinsAreLabelledAndOthersUntouched) {
  for (int32 index : {0, 1}) {
    VstPinProperties pin;
    // The fill pattern makes an untouched field recognisable: a four-byte integer left alone reads
    // 0x5A5A5A5A, and a character reads 0x5A.
    std::memset(&pin, 0x5A, sizeof pin);
    EXPECT_EQ(plugin->dispatch(effGetOutputProperties, index, 0, &pin), 1);
    EXPECT_EQ(pin.label, std::string(product::kName) + (index == 0 ? " 1" : " 2"));
    EXPECT_EQ(pin.flags, kVstPinIsActive | kVstPinIsStereo);
    EXPECT_EQ(pin.arrangementType, 0x5A5A5A5A) << "fields the plug-in does not set stay as they were";
    EXPECT_EQ(static_cast<unsigned char>(pin.shortLabel[0]), 0x5A);
  }
  for (int32 opcode : {static_cast<int32>(effGetOutputProperties), static_cast<int32>(effGetInputProperties)}) {
    for (int32 index : {2, -1, 1000}) {
      // Input index 2 is left out, so five of the six combinations run.
      if (opcode == effGetInputProperties && index == 2) continue;
      VstPinProperties pin;
      std::memset(&pin, 0x5A, sizeof pin);
      VstPinProperties before = pin;
      EXPECT_EQ(plugin->dispatch(opcode, index, 0, &pin), 0);
      EXPECT_EQ(std::memcmp(&pin, &before, sizeof pin), 0);
    }
  }
  // Index 0 is valid for an output but is refused for an input: the plug-in describes its output
  // pins only.
  VstPinProperties pin{};
  EXPECT_EQ(plugin->dispatch(effGetInputProperties, 0, 0, &pin), 0);
}

TEST_F(PluginTest, BaseLayerDefaults) {
  // Starts null so that the check below can tell whether the call stored a pointer; a chunk size
  // of 0 must come with none.
  void* chunk = nullptr;
  EXPECT_EQ(plugin->dispatch(effGetVstVersion), 2200);
  EXPECT_EQ(plugin->dispatch(effGetChunk, 0, 0, &chunk), 0);
  EXPECT_EQ(chunk, nullptr);
  EXPECT_EQ(plugin->dispatch(effGetVu), 0);
  EXPECT_EQ(plugin->dispatch(effGetTailSize), 0);
  EXPECT_EQ(plugin->dispatch(effIdentify), fourCC('N', 'v', 'E', 'f'));
}

TEST_F(PluginTest, UnhandledOpcodesAnswerZeroAndTouchNoBuffer) {
  const int32 unhandled[] = {16, 17, 18, 20, 21, 28, 30, 31, 32, 36, 37, 38, 39, 40,   41, 42, 43,
                             44, 46, 50, 53, 54, 55, 56, 57, 59, 60, 61, 62, 63, 64,   65, 66, 67,
                             68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 1000, -1};
  for (int32 opcode : unhandled) {
    unsigned char buffer[512];
    std::memset(buffer, 0xA5, sizeof buffer);
    // Index, value, pointer and float are all non-zero, so a handler that acted on any of them has
    // something to work with.
    EXPECT_EQ(plugin->dispatch(opcode, 3, 7, buffer, 1.0f), 0) << "opcode " << opcode;
    // ASSERT ends the test at the first changed byte instead of reporting up to 512 failures for
    // one opcode.
    for (unsigned char b : buffer) ASSERT_EQ(b, 0xA5) << "opcode " << opcode;
  }
}

// These opcodes take a pointer argument, and a handler that followed a null one would crash the
// test program. Without a buffer they answer 0, but effCanDo stands apart because its "no" is -1,
// the same answer an unknown text gets.
TEST_F(PluginTest, NullPointersAreNeverTouched) {
  const int32 textOpcodes[] = {
      effSetProgramName,      effGetProgramName, effGetParamLabel,   effGetParamDisplay,       effGetParamName,
      effEditGetRect,         effGetChunk,       effProcessEvents,   effGetProgramNameIndexed, effGetInputProperties,
      effGetOutputProperties, effGetEffectName,  effGetVendorString, effGetProductString};
  for (int32 opcode : textOpcodes) EXPECT_EQ(plugin->dispatch(opcode, 0, 0, nullptr), 0) << opcode;
  EXPECT_EQ(plugin->dispatch(effCanDo, 0, 0, nullptr), -1);
}

TEST_F(PluginTest, InstancesAreIndependentAndCloseAlone) {
  auto other = newInstance();
  ASSERT_TRUE(other);
  EXPECT_NE(&other->effect(), &plugin->effect());
  plugin->setParameter(1, 0.25f);
  plugin->setProgramName("Mine");
  EXPECT_EQ(other->getParameter(1), 0.0f);
  EXPECT_EQ(other->getProgramName(), "Chaotic");
  other->close();
  EXPECT_EQ(plugin->getParameter(1), 0.25f);
  EXPECT_EQ(plugin->getProgramName(), "Mine");
}

}  // namespace
}  // namespace torvix::test

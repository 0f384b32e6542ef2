// The component state: the CLAP build's bytes for the same instance, the
// bypass after them, and VST 2 data taken over onto the instance's state.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#include "formats/vst3/ComponentState.h"
#include "model/Presets.h"
#include "tests/vst3/Vst2Bytes.h"

namespace torvix::vst3 {
namespace {

// A record unlike a new instance's: every value and name its own.
ComponentState sampleState(bool bypass) {
  // The live values come from row 7 of testValue, while each stored program has its own row,
  // halved. A decoder that filled one from the other, or kept old values when it loads VST 2 data,
  // would show.
  ComponentState state;
  for (int32_t slot = 0; slot < kNumParams; ++slot) state.record.values[slot] = testValue(7, slot);
  state.record.program = 6;
  for (int32_t p = 0; p < kProgramCount; ++p) {
    std::snprintf(state.record.programs[p].name.data(), state.record.programs[p].name.size(), "Mine %d", p);
    for (int32_t slot = 0; slot < kNumParams; ++slot) state.record.programs[p].values[slot] = testValue(p, slot) / 2;
  }
  state.bypass = bypass;
  return state;
}

// Compares everything the encoder writes, names and exact float bits included, without a field
// list to keep up to date.
bool sameRecord(const StateRecord& a, const StateRecord& b) { return encodeState(a) == encodeState(b); }

TEST(ComponentState, IsTheClapRecordByteForByteWhileNotBypassed) {
  const ComponentState state = sampleState(false);
  const std::vector<uint8_t> bytes = encodeComponentState(state);
  const StateBytes clapBytes = encodeState(state.record);
  // Equal size proves that no bypass data follows the record when bypass is off; it also keeps
  // memcmp inside both buffers.
  ASSERT_EQ(bytes.size(), clapBytes.size());
  EXPECT_EQ(std::memcmp(bytes.data(), clapBytes.data(), bytes.size()), 0);
}

TEST(ComponentState, RoundTripsWithTheBypassEitherWay) {
  for (bool bypass : {false, true}) {
    SCOPED_TRACE(bypass);
    const ComponentState saved = sampleState(bypass);
    const std::vector<uint8_t> bytes = encodeComponentState(saved);
    ComponentState loaded;
    ASSERT_TRUE(decodeComponentState(bytes.data(), bytes.size(), loaded));
    EXPECT_TRUE(sameRecord(loaded.record, saved.record));
    EXPECT_EQ(loaded.bypass, bypass);
    // Saving what was just loaded must give the same bytes, so repeated loads and saves do not
    // alter a session.
    EXPECT_EQ(encodeComponentState(loaded), bytes);
  }
}

// A host's stream may go on after our data.
TEST(ComponentState, IgnoresBytesAfterTheRecord) {
  // The extra bytes do not begin with the bypass tag, so they must be skipped and not refused.
  std::vector<uint8_t> bytes = encodeComponentState(sampleState(false));
  bytes.insert(bytes.end(), {'n', 'e', 'x', 't', 1, 2, 3, 4, 5});
  // Starts bypassed, so the check below shows that a record without bypass data switches it off
  // and does not leave the old value.
  ComponentState loaded = sampleState(true);
  ASSERT_TRUE(decodeComponentState(bytes.data(), bytes.size(), loaded));
  EXPECT_FALSE(loaded.bypass);
}

// The record as builds before Sweep Sync wrote it (version 1, 25 values in
// each array), little-endian.
std::vector<uint8_t> versionOneRecord(const ComponentState& state) {
  std::vector<uint8_t> bytes = {'T', 'v', 'x', 'S'};
  auto u32 = [&](uint32_t v) {
    // Shifting puts the low byte first whatever the byte order of the machine running the test.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto values = [&](const auto& array) {
    // Stops before Sweep Sync. This works because that parameter has the first slot after the 25
    // older ones; a parameter inserted before it would break this layout.
    for (int32_t slot = 0; slot < ParamSweepSync; ++slot) u32(std::bit_cast<uint32_t>(array[slot]));
  };
  u32(1);
  values(state.record.values);
  u32(state.record.program);
  for (const StateRecord::Program& program : state.record.programs) {
    bytes.insert(bytes.end(), program.name.begin(), program.name.end());
    values(program.values);
  }
  return bytes;
}

// A session saved before Sweep Sync, bypassed or not, loads with it at Free.
TEST(ComponentState, TakesAVersionOneRecordWithOrWithoutTheBypass) {
  for (bool bypass : {false, true}) {
    SCOPED_TRACE(bypass);
    ComponentState saved = sampleState(false);
    // The old record has no value for this slot, so the expected state holds 0, the Free setting,
    // in the live values and in every program.
    saved.record.values[ParamSweepSync] = 0.0f;
    for (StateRecord::Program& program : saved.record.programs) program.values[ParamSweepSync] = 0.0f;
    std::vector<uint8_t> bytes = versionOneRecord(saved);
    // Tag, version, 25 values and the program number take 4 + 4 + 100 + 4 = 112 bytes. Eight
    // programs of a 64-byte name and 100 bytes of values add 1312.
    ASSERT_EQ(bytes.size(), 1424u);
    if (bypass) {
      const BypassBlock block = encodeBypassBlock(true);
      bytes.insert(bytes.end(), block.begin(), block.end());
    }
    // Starts with the opposite bypass, so a decoder that left the flag alone would fail in both
    // rounds.
    ComponentState loaded = sampleState(!bypass);
    ASSERT_TRUE(decodeComponentState(bytes.data(), bytes.size(), loaded));
    EXPECT_TRUE(sameRecord(loaded.record, saved.record));
    EXPECT_EQ(loaded.bypass, bypass);
  }
}

TEST(ComponentState, RefusesMalformedBytesAndKeepsTheStateAsItWas) {
  const std::vector<uint8_t> good = encodeComponentState(sampleState(true));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // A valid record followed by the bypass tag with the value 2. Unlike unrelated trailing bytes, a
  // recognised tag with a bad flag makes the whole load fail, although the record before it is
  // good.
  std::vector<uint8_t> badBypass = encodeComponentState(sampleState(false));
  const uint8_t bypassTwo[] = {'T', 'v', 'x', 'B', 2, 0, 0, 0};
  badBypass.insert(badBypass.end(), std::begin(bypassTwo), std::end(bypassTwo));
  std::vector<uint8_t> badValue = good;
  // After the 4-byte tag and 4-byte version, the first float fills bytes 8 to 11, and byte 11
  // holds its sign and upper exponent bits. With 0x7F there, the value is at least 2^127, an
  // infinity or a NaN.
  badValue[11] = 0x7F;  // the first value becomes huge or not a number
  std::vector<uint8_t> badMagic = good;
  badMagic[0] = 'X';
  const Case cases[] = {
      {"empty", {}},
      {"three bytes", {'T', 'v', 'x'}},
      {"truncated record", std::vector<uint8_t>(good.begin(), good.begin() + 1000)},
      {"bypass flag not 0 or 1", badBypass},
      {"value out of range", badValue},
      {"unknown magic", badMagic},
      {"a VST 2 file of another kind", Vst2Bytes().tag("CcnK").u32(8).tag("FBCh").u32(1).bytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new state for each case, so a partial write by one cannot hide behind another.
    ComponentState state = sampleState(false);
    EXPECT_FALSE(decodeComponentState(c.bytes.data(), c.bytes.size(), state));
    EXPECT_TRUE(sameRecord(state.record, sampleState(false).record));
    EXPECT_FALSE(state.bypass);
  }
}

// A program file says nothing of the other programs, nor which one it was:
// it becomes the current program.
TEST(ComponentState, TakesAVst2ProgramAsTheCurrentOne) {
  // The loaded program must land in slot 6, the one sampleState makes current, and in the live
  // values. Slot 5 stands for the programs that must stay as they were.
  const std::vector<uint8_t> bytes = vst2Program(3, "Old song");
  ComponentState state = sampleState(true);
  ASSERT_TRUE(decodeComponentState(bytes.data(), bytes.size(), state));
  const ComponentState before = sampleState(true);
  EXPECT_EQ(state.record.program, before.record.program);
  EXPECT_STREQ(state.record.programs[6].name.data(), "Old song");
  for (int32_t slot = 0; slot < kNumParams; ++slot) {
    EXPECT_EQ(state.record.values[slot], testValue(3, slot));
    EXPECT_EQ(state.record.programs[6].values[slot], testValue(3, slot));
    EXPECT_EQ(state.record.programs[5].values[slot], before.record.programs[5].values[slot]);
  }
  // The state was bypassed before the load; data without a bypass flag leaves it not bypassed.
  EXPECT_FALSE(state.bypass);
}

TEST(ComponentState, TakesAVst2BankWholeWithTheHostsBypass) {
  Vst2Bytes bytes;
  // The host's block comes before the bank and carries the bypass; the decoder must read it and
  // then go on to the bank.
  bytes.append(hostBlock(1)).append(vst2Bank(2, 2));
  // Starts on program 6 without bypass, so both the program number and the flag have to come from
  // the loaded bytes.
  ComponentState state = sampleState(false);
  ASSERT_TRUE(decodeComponentState(bytes.bytes.data(), bytes.bytes.size(), state));
  EXPECT_EQ(state.record.program, 2u);
  EXPECT_TRUE(state.bypass);
  for (int32_t p = 0; p < kProgramCount; ++p) {
    EXPECT_EQ(std::string(state.record.programs[p].name.data()), "Program " + std::to_string(p));
    for (int32_t slot = 0; slot < kNumParams; ++slot)
      EXPECT_EQ(state.record.programs[p].values[slot], testValue(p, slot));
  }
  // The live values must be those of the bank's current program, 2, and not the ones held before
  // the load.
  for (int32_t slot = 0; slot < kNumParams; ++slot) EXPECT_EQ(state.record.values[slot], testValue(2, slot));
}

}  // namespace
}  // namespace torvix::vst3

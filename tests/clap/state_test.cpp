// The state as hosts store it: a round trip to the same bytes through any
// stream chunking, into fresh instances, and a table of records that are not
// the plug-in's, each refused without a change.
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/clap/ClapFixture.h"

namespace torvix::test {
namespace {

// Saves the state of one instance, loads it into others and compares both parameter values and raw
// bytes. A record is an 8-byte header with the magic and the version, the current values, the
// current program's number, and then eight programs of a name and values each. The constants here
// give the offsets at which the tests read and spoil that record. Older records are built by
// cutting a new one down, and malformed ones by a single edit to a good one.
constexpr size_t kValues = 26;
// 8 + 104 + 4 + 8 * 168: header, current values, program number and the eight programs.
constexpr size_t kRecordBytes = 1460;
// 64 bytes of name, then the values: 168.
constexpr size_t kProgramBytes = 64 + kValues * 4;
// Byte 112, right behind the current values; the programs begin at 116.
constexpr size_t kProgramAt = 8 + kValues * 4;
constexpr size_t kFirstProgram = kProgramAt + 4;
constexpr clap_id kSweepSync = 25;

// Values, program and names away from a new instance's; the sweeps follow
// the song.
void makeItsOwn(host::ClapInstance& clap, double offset = 0.01) {
  host::InputEvents in;
  // A different value for each id, so that swapped slots would show. With an offset of 0.2, id 21
  // gets 1.04, which the plug-in clamps to 1.
  for (clap_id id = 0; id < 22; ++id) in.addParamValue(0, id, offset + id / 25.0);
  in.addParamValue(0, kSweepSync, 1.0);
  host::OutputEvents out;
  clap.flush(in, out);
}

// Sweep Sync comes last; the version 1 test relies on that when it replaces the last element.
std::vector<double> valuesOf(host::ClapInstance& clap) {
  std::vector<double> values;
  for (clap_id id = 0; id < 22; ++id) values.push_back(*clap.paramValue(id));
  values.push_back(*clap.paramValue(kSweepSync));
  return values;
}

// The same record as version 1 wrote it, before Sweep Sync: 25 values
// wherever version 2 has 26.
std::vector<uint8_t> asVersion1(const std::vector<uint8_t>& v2) {
  constexpr size_t kV1Values = 25 * 4;
  // 8 + 100 + 4 + 8 * 164 = 1424 bytes.
  std::vector<uint8_t> v1(8 + kV1Values + 4 + 8 * (64 + kV1Values));
  size_t to = 0;
  const auto copy = [&](size_t from, size_t size) {
    std::memcpy(v1.data() + to, v2.data() + from, size);
    to += size;
  };
  // The header and the first 25 values lie side by side in both versions, so one copy takes them;
  // the next one starts behind the 26th value and so leaves it out.
  copy(0, 8 + kV1Values);
  copy(kProgramAt, 4);
  // Reads in steps of 168 bytes but writes 164, dropping the last value of each program.
  for (size_t p = 0; p < 8; ++p) copy(kFirstProgram + p * kProgramBytes, 64 + kV1Values);
  v1[4] = 1;
  return v1;
}

TEST_F(ClapTest, SaveLoadSaveGivesTheSameBytesInFreshInstances) {
  auto first = newClap();
  ASSERT_TRUE(first);
  // The program is loaded first, as loading it later would replace the values set below.
  ASSERT_TRUE(first->loadPreset(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "2"));
  makeItsOwn(*first);
  const auto saved = first->saveState();
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->size(), kRecordBytes);
  EXPECT_EQ(std::memcmp(saved->data(), "TvxS", 4), 0);

  // Chunks of 1 and 7 bytes split the fields, 7 without dividing 1460 evenly; 1000 needs a second,
  // shorter transfer of 460; SIZE_MAX sets no limit.
  for (size_t chunk : {size_t{1}, size_t{7}, size_t{1000}, SIZE_MAX}) {
    auto second = newClap();
    ASSERT_TRUE(second);
    ASSERT_TRUE(second->loadState(*saved, chunk)) << "chunks of " << chunk;
    EXPECT_EQ(valuesOf(*second), valuesOf(*first));
    EXPECT_EQ(second->saveState(chunk), saved) << "chunks of " << chunk;
    // Exactly one request: the host must read the values again, and nothing else about the
    // parameters has changed.
    EXPECT_EQ(second->requests().rescans, std::vector<uint32_t>{CLAP_PARAM_RESCAN_VALUES});
  }
}

TEST_F(ClapTest, LoadWhileProcessingTakesEffectInTheNextBlock) {
  auto source = newClap();
  ASSERT_TRUE(source);
  makeItsOwn(*source);
  const auto saved = source->saveState();
  ASSERT_TRUE(saved);
  auto running = runningClap();
  ASSERT_TRUE(running);
  ASSERT_TRUE(running->loadState(*saved));
  // Both values and record are read back with no process call since the load.
  EXPECT_EQ(valuesOf(*running), valuesOf(*source));
  EXPECT_EQ(running->saveState(), saved);
}

TEST_F(ClapTest, TheBankTravelsWithTheState) {
  auto first = newClap();
  ASSERT_TRUE(first);
  // Program 5 keeps what was set while it was current; program 3 is current.
  ASSERT_TRUE(first->loadPreset(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "5"));
  makeItsOwn(*first, 0.02);
  // Changing the program must store the edited values in program 5; the next edit then belongs to
  // program 3 alone.
  ASSERT_TRUE(first->loadPreset(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "3"));
  makeItsOwn(*first, 0.03);
  const auto saved = first->saveState();
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)[kProgramAt], 3);
  const uint8_t* current = saved->data() + 8;
  const uint8_t* third = saved->data() + kFirstProgram + 3 * kProgramBytes;
  const uint8_t* fifth = saved->data() + kFirstProgram + 5 * kProgramBytes;
  EXPECT_EQ(std::memcmp(third + 64, current, kValues * 4), 0) << "the current program holds the current values";
  float stored = 0.0f;
  // Slot 7 of program 5 lies at 956 + 64 + 28 = byte 1048 and holds 0.02 + 0.28 = 0.3, rounded to
  // a float.
  std::memcpy(&stored, fifth + 64 + 4 * 7, 4);
  EXPECT_EQ(stored, static_cast<float>(0.02 + 7 / 25.0));
  auto second = newClap();
  ASSERT_TRUE(second && second->loadState(*saved));
  EXPECT_EQ(second->saveState(), saved);
}

// A session saved before Sweep Sync existed loads exactly as it did, with
// the sweeps running free, whatever the instance held before.
TEST_F(ClapTest, AVersion1RecordLoadsWithTheSweepsFree) {
  auto donor = newClap();
  ASSERT_TRUE(donor);
  makeItsOwn(*donor);
  const auto saved = donor->saveState();
  ASSERT_TRUE(saved);
  const std::vector<uint8_t> old = asVersion1(*saved);
  ASSERT_EQ(old.size(), 1424u);
  auto clap = newClap();
  ASSERT_TRUE(clap);
  // Sets Sweep Sync to Song and the other values apart from the donor's, so that a load which left
  // anything alone would show.
  makeItsOwn(*clap, 0.2);
  ASSERT_TRUE(clap->loadState(old));
  std::vector<double> expected = valuesOf(*donor);
  expected.back() = 0.0;
  EXPECT_EQ(valuesOf(*clap), expected);
  EXPECT_EQ(clap->valueToText(kSweepSync, *clap->paramValue(kSweepSync)), "Free");
  // Every program of the bank is Free too: saved again, the record is the
  // donor's with Sweep Sync at 0 wherever it appears.
  std::vector<uint8_t> resaved = *clap->saveState();
  std::vector<uint8_t> donorFree = *saved;
  // The 26th value is at byte 108; four zero bytes are the float 0.
  std::memset(donorFree.data() + 8 + 25 * 4, 0, 4);
  for (size_t p = 0; p < 8; ++p) std::memset(donorFree.data() + kFirstProgram + p * kProgramBytes + 64 + 25 * 4, 0, 4);
  EXPECT_EQ(resaved, donorFree);
}

// A record of this plug-in, then changed.
struct MalformedCase {
  const char* name;
  // Edits a valid record in place and may change its length.
  std::function<void(std::vector<uint8_t>&)> spoil;
};

void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }

// Writes the lowest byte first whatever the machine's own order: 1.5f, 0x3FC00000, becomes 00 00
// C0 3F.
void putFloat(std::vector<uint8_t>& bytes, size_t at, float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
}

class MalformedStateTest : public ClapTest, public ::testing::WithParamInterface<MalformedCase> {};

// The donor's record is good until `spoil` runs, so that edit alone must cause the refusal.
// Comparing complete saved records also covers the bank and the program number, which the
// parameter values would not show.
TEST_P(MalformedStateTest, IsRefusedAndChangesNothing) {
  auto donor = newClap();
  ASSERT_TRUE(donor);
  makeItsOwn(*donor);
  auto bytes = donor->saveState();
  ASSERT_TRUE(bytes);
  GetParam().spoil(*bytes);

  auto clap = newClap();
  ASSERT_TRUE(clap);
  const auto before = clap->saveState();
  EXPECT_FALSE(clap->loadState(*bytes));
  EXPECT_EQ(clap->saveState(), before);
  // Nothing changed, so the host must not be told to read the values again.
  EXPECT_TRUE(clap->requests().rescans.empty());
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each case breaks one rule: length, magic, version, value range, program number or the name's
// padding. Version1Size keeps 1460 bytes under version 1, so the length has to fit the version.
INSTANTIATE_TEST_SUITE_P(
    Records, MalformedStateTest,
    ::testing::Values(
        MalformedCase{"Empty", [](auto& b) { b.clear(); }}, MalformedCase{"Truncated", [](auto& b) { b.pop_back(); }},
        MalformedCase{"HalfARecord", [](auto& b) { b.resize(b.size() / 2); }},
        MalformedCase{"Oversized", [](auto& b) { b.push_back(0); }},
        MalformedCase{"TwoRecords", [](auto& b) { b.insert(b.end(), b.begin(), b.end()); }},
        MalformedCase{"WrongMagic", [](auto& b) { b[0] = 'X'; }},
        MalformedCase{"LaterVersion", [](auto& b) { b[4] = 3; }},
        MalformedCase{"Version1Size", [](auto& b) { b[4] = 1; }},
        MalformedCase{"Version1WithAnOutOfRangeValue",
                      [](auto& b) {
                        // Cut down to a proper version 1 record first, so that its size is right
                        // and only the last value, 2.0 at byte 104, is wrong.
                        b = asVersion1(b);
                        putFloat(b, 8 + 4 * 24, 2.0f);
                      }},
        MalformedCase{"VersionZero", [](auto& b) { b[4] = 0; }},
        MalformedCase{"NaNValue", [](auto& b) { putFloat(b, 8 + 4 * 3, kNaN); }},
        MalformedCase{"InfiniteValue", [](auto& b) { putFloat(b, 8 + 4 * 24, kInf); }},
        MalformedCase{"ValueAboveOne", [](auto& b) { putFloat(b, 8, 1.5f); }},
        MalformedCase{"NegativeValue", [](auto& b) { putFloat(b, 12, -0.25f); }},
        MalformedCase{"NaNInAProgram", [](auto& b) { putFloat(b, kFirstProgram + 6 * kProgramBytes + 64, kNaN); }},
        MalformedCase{"ProgramOutOfRange", [](auto& b) { b[kProgramAt] = 8; }},
        MalformedCase{"UnterminatedName",
                      [](auto& b) { std::memset(b.data() + kFirstProgram + 2 * kProgramBytes, 'a', 64); }},
        MalformedCase{"BytesAfterTheName", [](auto& b) { b[kFirstProgram + 63] = 'z'; }},
        MalformedCase{"Garbage",
                      [](auto& b) {
                        // Keeps the right length, but the first byte is 11 and not the magic's
                        // 'T'.
                        for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 37 + 11);
                      }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ClapTest, FailingStreamsAreRefused) {
  auto clap = newClap();
  ASSERT_TRUE(clap);
  // The extension is called directly so that the test can hand in streams of its own.
  const auto* state = clap->extension<clap_plugin_state_t>(CLAP_EXT_STATE);
  ASSERT_TRUE(state);
  const clap_istream_t brokenIn{nullptr, [](const clap_istream_t*, void*, uint64_t) -> int64_t { return -1; }};
  EXPECT_FALSE(state->load(clap->plugin(), &brokenIn));
  const clap_ostream_t brokenOut{nullptr, [](const clap_ostream_t*, const void*, uint64_t) -> int64_t { return -1; }};
  EXPECT_FALSE(state->save(clap->plugin(), &brokenOut));
  // Zero bytes written is no error code, yet a save that simply tried again would loop for ever.
  const clap_ostream_t fullOut{nullptr, [](const clap_ostream_t*, const void*, uint64_t) -> int64_t { return 0; }};
  EXPECT_FALSE(state->save(clap->plugin(), &fullOut)) << "a stream that takes nothing never ends";
  EXPECT_FALSE(state->load(clap->plugin(), nullptr));
  EXPECT_FALSE(state->save(clap->plugin(), nullptr));
}

}  // namespace
}  // namespace torvix::test

// The reader of the VST 2 build's program and bank data, as a host hands it
// to setState when it moves an old project onto the VST 3 class.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "formats/vst3/Vst2Data.h"
#include "tests/vst3/Vst2Bytes.h"

namespace torvix::vst3 {
namespace {

// Passes on the vector's own length, so the reader knows no more about the data than where it
// ends.
std::optional<Vst2Data> read(const std::vector<uint8_t>& bytes) { return readVst2Data(bytes.data(), bytes.size()); }

// The name is compared up to its terminator, so the reader has to supply one; the values must
// match exactly, without a tolerance.
void expectProgram(const Vst2Program& got, int32_t program, const char* name) {
  EXPECT_STREQ(got.name.data(), name);
  for (int32_t slot = 0; slot < kNumParams; ++slot) EXPECT_EQ(got.values[slot], testValue(program, slot)) << slot;
}

TEST(Vst2Data, ReadsAProgramFile) {
  const std::optional<Vst2Data> data = read(vst2Program(2, "Chimey"));
  ASSERT_TRUE(data);
  expectProgram(data->current, 2, "Chimey");
  // A lone program does not say where in a bank it belongs, so the index stays empty and the bank
  // is not marked as whole.
  EXPECT_FALSE(data->currentIndex);
  EXPECT_FALSE(data->wholeBank);
  EXPECT_FALSE(data->bypass);
}

TEST(Vst2Data, ReadsABankWithItsCurrentProgram) {
  const std::optional<Vst2Data> data = read(vst2Bank(2, 5));
  ASSERT_TRUE(data);
  ASSERT_TRUE(data->wholeBank);
  EXPECT_EQ(data->currentIndex, 5);
  // The current program is also delivered on its own, equal to entry 5 of the bank.
  expectProgram(data->current, 5, "Program 5");
  for (int32_t p = 0; p < kProgramCount; ++p) expectProgram(data->bank[p], p, ("Program " + std::to_string(p)).c_str());
}

// Version 1 banks have no current program: the first one stands for it.
TEST(Vst2Data, TakesTheFirstProgramOfAVersionOneBank) {
  const std::optional<Vst2Data> data = read(vst2Bank(1, 0));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->currentIndex, 0);
  expectProgram(data->current, 0, "Program 0");
}

TEST(Vst2Data, ReadsTheHostsBypassFromItsLeadingBlock) {
  for (uint32_t bypass : {0u, 1u}) {
    Vst2Bytes bytes;
    // The bank starts behind the host's block, so finding program 1 as current shows that the
    // reader skipped exactly that block.
    bytes.append(hostBlock(bypass)).append(vst2Bank(2, 1));
    const std::optional<Vst2Data> data = read(bytes.bytes);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bypass, bypass == 1);
    EXPECT_EQ(data->currentIndex, 1);
  }
}

// A name that fills all 28 bytes has no terminator in the file.
TEST(Vst2Data, KeepsANameThatFillsItsField) {
  // The name has 28 characters, so the array that holds it needs room for at least 29 for the
  // comparison below to find an end.
  const std::optional<Vst2Data> data = read(vst2Program(0, "0123456789012345678901234567"));
  ASSERT_TRUE(data);
  EXPECT_STREQ(data->current.name.data(), "0123456789012345678901234567");
}

TEST(Vst2Data, IgnoresWhatFollowsTheData) {
  std::vector<uint8_t> bytes = vst2Bank(2, 3);
  // These bytes lie beyond the bank's own byte count, which decides where the data ends.
  bytes.insert(bytes.end(), {'m', 'o', 'r', 'e'});
  ASSERT_TRUE(read(bytes));
}

// Overwrites a big-endian field in place; at + 4 must lie within the vector.
void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

TEST(Vst2Data, RefusesWhatIsNotThisPluginsDataWithValues) {
  // The bank's header takes 156 bytes and the program's 56, so the value starts at byte 212.
  constexpr size_t kFirstValue = 156 + 56;  // the bank's first program's first value
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  // The bank's fields sit at fixed places: count at 4, tag at 8, version at 12, id at 16, number
  // of programs at 24 and current program at 28. With 26 values per program the true count is
  // 1428, so 1000 ends inside the sixth program, while 0x7FFFFFFF runs far past the buffer.
  const Case cases[] = {
      {"container magic", [](auto& b) { put32(b, 0, 0x43636E4C); }},
      {"opaque chunk bank", [](auto& b) { std::memcpy(&b[8], "FBCh", 4); }},
      {"unknown bank version", [](auto& b) { put32(b, 12, 3); }},
      {"another plug-in", [](auto& b) { put32(b, 16, 0x41424344); }},
      {"seven programs", [](auto& b) { put32(b, 24, 7); }},
      {"current program out of range", [](auto& b) { put32(b, 28, 8); }},
      {"byte count short", [](auto& b) { put32(b, 4, 1000); }},
      {"byte count long", [](auto& b) { put32(b, 4, 0x7FFFFFFF); }},
      {"program magic", [](auto& b) { std::memcpy(&b[156 + 8], "FPCh", 4); }},
      {"program's value count", [](auto& b) { put32(b, 156 + 24, 24); }},
      {"value above 1", [](auto& b) { put32(b, kFirstValue, std::bit_cast<uint32_t>(1.5f)); }},
      {"value below 0", [](auto& b) { put32(b, kFirstValue, std::bit_cast<uint32_t>(-0.25f)); }},
      {"NaN value",
       [](auto& b) { put32(b, kFirstValue, std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN())); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case spoils a new valid bank, so defects do not add up.
    std::vector<uint8_t> bytes = vst2Bank(2, 0);
    c.spoil(bytes);
    EXPECT_FALSE(read(bytes));
  }
}

TEST(Vst2Data, RefusesABrokenHostBlock) {
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
  };
  // A good block is the tag, a count of 8, version 1 and a bypass of 0 or 1. A count of 4 has no
  // room for the bypass.
  const Case cases[] = {
      {"bypass 2", hostBlock(2)},
      {"version 2", Vst2Bytes().tag("VstW").u32(8).u32(2).u32(0).bytes},
      {"count below its fields", Vst2Bytes().tag("VstW").u32(4).u32(1).u32(0).bytes},
      {"count past the end", Vst2Bytes().tag("VstW").u32(0xFFFFFFF0u).u32(1).u32(0).bytes},
      {"nothing after it", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vst2Bytes bytes;
    bytes.append(c.block);
    // A valid program follows each broken block, so the block alone is the reason to refuse. The
    // empty entry stands for the reverse: a good block with no data behind it.
    if (!c.block.empty())
      bytes.append(vst2Program(0, "x"));
    else
      bytes.append(hostBlock(0));
    EXPECT_FALSE(read(bytes.bytes));
  }
}

// Every cut of valid data is refused, and read from a buffer of exactly its
// length: a reader that looked past it would be caught by the sanitizers.
TEST(Vst2Data, RefusesEveryTruncationWithoutReadingPastIt) {
  Vst2Bytes whole;
  whole.append(hostBlock(1)).append(vst2Bank(2, 4));
  ASSERT_TRUE(read(whole.bytes));
  // Stops one byte short of the whole, which was accepted above. The cuts include no bytes at all,
  // where data() may be null, and 16 bytes, the host's block alone.
  for (size_t size = 0; size < whole.bytes.size(); ++size) {
    // A copy of its own, since a shorter length over the whole buffer would leave valid memory
    // behind the cut and hide a read past it.
    const std::vector<uint8_t> cut(whole.bytes.begin(), whole.bytes.begin() + static_cast<ptrdiff_t>(size));
    EXPECT_FALSE(read(cut)) << size;
  }
}

}  // namespace
}  // namespace torvix::vst3

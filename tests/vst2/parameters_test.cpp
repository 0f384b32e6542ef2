// The parameter set and the program bank as a host sees them.
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/support/FactoryPrograms.h"
#include "tests/vst2/PluginFixture.h"

namespace torvix::test {
namespace {

using namespace vst2;
using factory::kPrograms;

// Position in the table is the parameter index. The strings are compared exactly, spelling
// included, so changing one here means changing what the plug-in reports to hosts.
const char* const kHostNames[26] = {"Wet",
                                    "Dry",
                                    "Limit",
                                    "Bands",
                                    "Initial Phase Min",
                                    "Final Phase Min",
                                    "Inital Phase Max",
                                    "Final Phase Max",
                                    "Initial Phase Speed",
                                    "Final Phase Speed",
                                    "Initial In Delay Min",
                                    "Final In Delay Min",
                                    "Initial In Delay Max",
                                    "Final In Delay Max",
                                    "Initial In Delay Speed",
                                    "Final In Delay Speed",
                                    "Initial Out Delay Min",
                                    "Final Out Delay Min",
                                    "Initial Out Delay Max",
                                    "Final Out Delay Max",
                                    "Initial Out Delay Speed",
                                    "Final Out Delay Speed",
                                    "Unused 22",
                                    "Unused 23",
                                    "Unused 24",
                                    "Sweep Sync"};

// Every slot a host lists: its name, and whether the host may offer it for
// automation (the three that do nothing may not).
TEST_F(PluginTest, NamesAndAutomationOfEverySlot) {
  for (int32 i = 0; i < 26; ++i) {
    EXPECT_EQ(plugin->getParameterName(i), kHostNames[i]) << i;
    // The conditional operator binds more loosely than ||, so this reads as (i < 22 || i == 25) ?
    // 1 : 0. Slots 22 to 24 give 0 and slot 25 gives 1.
    EXPECT_EQ(plugin->dispatch(effCanBeAutomated, i), i < 22 || i == 25 ? 1 : 0) << i;
  }
  for (int32 i : {26, -1, 500, 100000, std::numeric_limits<int32>::min()}) {
    EXPECT_EQ(plugin->dispatch(effCanBeAutomated, i), 0) << i;
    char text[64];
    std::memset(text, '#', sizeof text);
    plugin->dispatch(effGetParamName, i, 0, text);
    // For a bad index just one byte may be written, the terminator; the loop below checks that the
    // other 63 keep their fill.
    EXPECT_EQ(text[0], '\0') << "index " << i << " has no name: an empty, terminated one";
    for (size_t k = 1; k < sizeof text; ++k) ASSERT_EQ(text[k], '#') << i;
  }
}

// The 32 bytes include the terminator, so a name has at most 31 characters. If the terminator were
// missing, strnlen would stop at 64 and the length check would fail without reading past the
// buffer.
TEST_F(PluginTest, ParameterNamesFitThirtyTwoBytes) {
  for (int32 i = 0; i < 26; ++i) {
    char text[64];
    std::memset(text, '#', sizeof text);
    plugin->dispatch(effGetParamName, i, 0, text);
    const size_t length = strnlen(text, sizeof text);
    EXPECT_LT(length, 32u);
    for (size_t k = length + 1; k < sizeof text; ++k) ASSERT_EQ(text[k], '#') << i;
  }
}

TEST_F(PluginTest, NewInstanceStartsOnChaotic) {
  EXPECT_EQ(plugin->getProgram(), 7);
  EXPECT_EQ(plugin->getProgramName(), "Chaotic");
  EXPECT_EQ(plugin->getParameter(0), 1.0f);
  EXPECT_EQ(plugin->getParameter(1), 0.0f);
}

// The indexed name is read before the program is selected, so that lookup has to work for programs
// that are not current. Values are compared without tolerance: selecting a program must deliver
// the table's floats bit for bit. Slots 22 to 24 read 0 in every preset.
TEST_F(PluginTest, EveryPresetHoldsItsValuesAndName) {
  for (int32 p = 0; p < 8; ++p) {
    bool ok = false;
    EXPECT_EQ(plugin->getProgramNameIndexed(p, &ok), kPrograms[p].name);
    EXPECT_TRUE(ok);
    plugin->setProgram(p);
    EXPECT_EQ(plugin->getProgram(), p);
    EXPECT_EQ(plugin->getProgramName(), kPrograms[p].name);
    for (int32 i = 0; i < 22; ++i) EXPECT_EQ(plugin->getParameter(i), kPrograms[p].values[i]) << p << "/" << i;
    for (int32 i = 22; i < 25; ++i) EXPECT_EQ(plugin->getParameter(i), 0.0f);
  }
}

// NaN needs its own case because it fails every ordered comparison, so a plain pair of range
// checks could let it through; it must be stored as 0. The infinities go to the nearer end, and
// values already in range, both ends included, stay unchanged.
TEST_F(PluginTest, ValuesAreClampedIntoTheUnitRange) {
  struct Case {
    float in;
    float stored;
  };
  const Case cases[] = {{1.5f, 1.0f},
                        {-0.2f, 0.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f},
                        {-std::numeric_limits<float>::infinity(), 0.0f},
                        {0.3f, 0.3f},
                        {1.0f, 1.0f},
                        {0.0f, 0.0f}};
  for (const Case& c : cases) {
    plugin->setParameter(0, c.in);
    EXPECT_EQ(plugin->getParameter(0), c.stored) << c.in;
    // The program holds the same clamped value.
    plugin->setProgram(2);
    // A new instance starts on program 7, so leaving and returning reloads slot 0 from that
    // program's stored values rather than from the live ones.
    plugin->setProgram(7);
    EXPECT_EQ(plugin->getParameter(0), c.stored) << c.in;
  }
}

TEST_F(PluginTest, IndicesOutsideTheStoreAreIgnored) {
  for (int32 index : {-1, 501, 100000, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()}) {
    plugin->setParameter(index, 0.5f);
    EXPECT_EQ(plugin->getParameter(index), 0.0f);
  }
  // A write through a bad index could land in another program's values, so the whole bank is
  // compared with the factory table, not just the current program.
  for (int32 p = 0; p < 8; ++p) {
    plugin->setProgram(p);
    for (int32 i = 0; i < 22; ++i) ASSERT_EQ(plugin->getParameter(i), kPrograms[p].values[i]);
  }
  // Slot 24 does nothing but still stores what it is given, whereas slot 26, one past the last
  // host parameter, reads 0 after the same write.
  plugin->setParameter(24, 0.75f);
  EXPECT_EQ(plugin->getParameter(24), 0.75f);
  plugin->setParameter(26, 0.75f);
  EXPECT_EQ(plugin->getParameter(26), 0.0f) << "slot 26 is no host parameter";
}

// An edit goes into the program that is current at that moment. Slot 3 of program 2 becomes 0.9,
// program 5 still shows its factory value, and returning to 2 brings back 0.9 rather than the
// preset.
TEST_F(PluginTest, EditsStayWithTheProgramThatWasCurrent) {
  plugin->setProgram(2);
  plugin->setParameter(3, 0.9f);
  plugin->setProgram(5);
  EXPECT_EQ(plugin->getParameter(3), kPrograms[5].values[3]);
  plugin->setProgram(2);
  EXPECT_EQ(plugin->getParameter(3), 0.9f);
}

TEST_F(PluginTest, ProgramNumbersOutsideTheBankChangeNothing) {
  // Program 3 is at neither end of the bank, so a number clamped to 0 or 7 would be noticed as
  // well as one that was accepted.
  plugin->setProgram(3);
  // The last one would read as program 0 if cut to 32 bits on a 64-bit host.
  const intptr outside[] = {-1, 8, 9, 1000, std::numeric_limits<intptr>::min()};
  for (intptr program : outside) {
    // Sent as a raw opcode so that the full pointer-sized value reaches the plug-in.
    plugin->dispatch(effSetProgram, 0, program);
    EXPECT_EQ(plugin->getProgram(), 3);
    EXPECT_EQ(plugin->getParameter(2), kPrograms[3].values[2]);
  }
  for (int32 index : {8, -1}) {
    char text[32];
    std::memset(text, '#', sizeof text);
    // Unlike a parameter name with a bad index, this writes nothing at all, not even a terminator.
    EXPECT_EQ(plugin->dispatch(effGetProgramNameIndexed, index, 0, text), 0);
    for (char c : text) ASSERT_EQ(c, '#');
  }
}

// The new name must show through both the indexed and the current lookup and survive a change of
// program. An empty name is stored as it is and is not replaced by the factory one.
TEST_F(PluginTest, RenamingTheCurrentProgram) {
  plugin->setProgram(4);
  plugin->setProgramName("Wobble");
  EXPECT_EQ(plugin->getProgramNameIndexed(4), "Wobble");
  plugin->setProgram(0);
  EXPECT_EQ(plugin->getProgramName(), "Delayed");
  plugin->setProgram(4);
  EXPECT_EQ(plugin->getProgramName(), "Wobble");
  plugin->setProgramName("");
  EXPECT_EQ(plugin->getProgramName(), "");
}

TEST_F(PluginTest, ProgramNamesAreBoundedBothWays) {
  // A long, unterminated-looking text: only 63 characters are read.
  std::string longName(200, 'n');
  // The repeating alphabet gives neighbouring positions different letters, so text copied from the
  // wrong offset would not match.
  for (size_t i = 0; i < longName.size(); ++i) longName[i] = static_cast<char>('a' + i % 26);
  plugin->setProgramName(longName);
  // The host's buffer gets the standard's 24 bytes, terminated.
  for (int32 opcode : {static_cast<int32>(effGetProgramName), static_cast<int32>(effGetProgramNameIndexed)}) {
    char text[64];
    std::memset(text, '#', sizeof text);
    // Program 7 is the current one here, so both opcodes have to return the name just set.
    plugin->dispatch(opcode, 7, 0, text);
    // 23 characters and a terminator fill the 24 bytes, so the expected text runs from "a" to "w".
    EXPECT_EQ(std::string(text), longName.substr(0, 23));
    for (size_t k = 24; k < sizeof text; ++k) ASSERT_EQ(text[k], '#') << "wrote past 24 bytes";
  }
  // An unterminated text of exactly 63 readable bytes.
  char exact[63];
  // The array has no terminator and ends at the 63rd byte, so a reader that looked for one further
  // on would leave it. Only 23 characters come back, because reading the name has the 24-byte
  // limit.
  std::memset(exact, 'z', sizeof exact);
  plugin->dispatch(effSetProgramName, 0, 0, exact);
  EXPECT_EQ(plugin->getProgramName(), std::string(23, 'z'));
}

}  // namespace
}  // namespace torvix::test

// The state as VST 3 hosts store it: the component state is the record the
// CLAP build writes, it round-trips through any stream chunking into fresh
// instances and the controller follows it; records that are not the
// plug-in's are refused without a change; and a saved VST 2 instance, as a
// host hands it over in the VST 2 program or bank layout, sounds as it did.
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "formats/clap/abi/PresetDiscovery.h"
#include "host/clap/ClapInstance.h"
#include "host/clap/ClapModule.h"
#include "host/vst3/MemoryStream.h"
#include "tests/clap/Processors.h"
#include "tests/engine/signals.h"
#include "tests/vst3/Vst3Fixture.h"

namespace torvix::test {
namespace {

// Values and a program away from a new instance's, on both sides.
void makeItsOwn(host::Vst3Instance& vst3, double offset = 0.01) {
  // The component reads its values from this queue and the controller from setValue, so each value
  // goes to both; feeding one side alone would leave componentState and controllerValues
  // describing different sounds.
  auto pending = host::makeHostObject<host::ParameterChanges>();
  for (vst3::ParamID id = 0; id < 22; ++id) {
    // The sum has to stay within 0 to 1: the last id, 21, gives 0.01 + 0.84 = 0.85 with the
    // default offset.
    pending->add(id, 0, offset + id / 25.0);
    vst3.setValue(id, offset + id / 25.0);
  }
  EXPECT_EQ(vst3.flush(*pending), vst3::kResultOk);
}

TEST_F(Vst3Test, SaveLoadSaveGivesTheSameBytesInFreshInstances) {
  auto first = newVst3();
  ASSERT_TRUE(first);
  // The program comes before the values, so that they are edits on top of program 2 and not on the
  // one a new instance starts with.
  flushProgram(*first, 2);
  makeItsOwn(*first);
  const auto saved = first->componentState();
  ASSERT_TRUE(saved);
  EXPECT_EQ(std::memcmp(saved->data(), "TvxS", 4), 0);
  const auto controllerSaved = first->controllerState();
  ASSERT_TRUE(controllerSaved);
  EXPECT_TRUE(controllerSaved->empty()) << "the controller holds nothing of its own";
  // One byte at a time and 7 both cut through four-byte values, so a reader or writer that expects
  // a whole field per call fails here; SIZE_MAX sets no practical limit.
  for (size_t chunk : {size_t{1}, size_t{7}, size_t{1000}, SIZE_MAX}) {
    auto second = newVst3();
    ASSERT_TRUE(second);
    ASSERT_TRUE(second->loadState(*saved, &*controllerSaved, chunk)) << "chunks of " << chunk;
    EXPECT_EQ(controllerValues(*second), controllerValues(*first));
    // Both sides are optionals, so a save that fails differs from the saved bytes just as wrong
    // bytes do.
    EXPECT_EQ(second->componentState(chunk), saved) << "chunks of " << chunk;
  }
}

TEST_F(Vst3Test, LoadWhileProcessingTakesEffectInTheNextBlock) {
  auto source = newVst3();
  ASSERT_TRUE(source);
  makeItsOwn(*source);
  const auto saved = source->componentState();
  ASSERT_TRUE(saved);
  auto running = runningVst3();
  ASSERT_TRUE(running);
  // The instance is already running, so the record arrives between blocks and not before
  // processing starts.
  ASSERT_TRUE(running->loadState(*saved));
  std::vector<float> l(64, 0.0f), r(64, 0.0f);
  // The same two buffers serve as input and output, so the block is processed in place.
  float* io[2] = {l.data(), r.data()};
  // This single block of 64 frames is all that runs between the load and the comparisons, so a
  // change that needed a second block would fail them.
  ASSERT_EQ(running->process(io, io, 64), vst3::kResultOk);
  EXPECT_EQ(controllerValues(*running), controllerValues(*source));
  EXPECT_EQ(running->componentState(), saved);
}

// A user moves a session between the two builds: the same instance writes
// the same bytes, and each build reads the other's.
TEST_F(Vst3Test, TheRecordIsTheClapBuildsRecord) {
  std::string error;
  const auto clapModule = host::ClapModule::load(clapPath(), error);
  ASSERT_TRUE(clapModule) << error;
  // Declared after the module and so destroyed before it: the instance's code lives in the loaded
  // library.
  auto clap = host::ClapInstance::create(*clapModule);
  ASSERT_TRUE(clap && clap->init());
  auto vst3 = newVst3();
  ASSERT_TRUE(vst3);
  EXPECT_EQ(vst3->componentState(), clap->saveState()) << "new instances";
  // Presets inside the plug-in have no path, hence the null location; the load key "4" picks the
  // program that flushProgram picks on the other side.
  ASSERT_TRUE(clap->loadPreset(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "4"));
  flushProgram(*vst3, 4);
  host::InputEvents in;
  auto pending = changes();
  // Ids 0, 3 and so on to 21 change, to values from 0.3 to 0.51; the rest keep what program 4 gave
  // them, so the record mixes both sources.
  for (vst3::ParamID id = 0; id < 22; id += 3) {
    in.addParamValue(0, id, 0.3 + id / 100.0);
    // The expression is the same as for the CLAP event, so both builds round the same double and
    // the records can match bit for bit.
    pending->add(id, 0, 0.3 + id / 100.0);
  }
  host::OutputEvents out;
  clap->flush(in, out);
  ASSERT_EQ(vst3->flush(*pending), vst3::kResultOk);
  const auto clapState = clap->saveState();
  ASSERT_TRUE(clapState);
  EXPECT_EQ(vst3->componentState(), clapState) << "after a program and changes";
  auto other = newVst3();
  // This covers the way from CLAP to VST 3; the next test loads a VST 3 state in the CLAP build.
  ASSERT_TRUE(other && other->loadState(*clapState));
  EXPECT_EQ(other->componentState(), clapState);
}

// A bypassed instance's state goes to the CLAP build too, which has no
// bypass: it takes the rest and writes the record alone.
TEST_F(Vst3Test, ABypassedStateLoadsInTheClapBuild) {
  std::string error;
  const auto clapModule = host::ClapModule::load(clapPath(), error);
  ASSERT_TRUE(clapModule) << error;
  auto clap = host::ClapInstance::create(*clapModule);
  ASSERT_TRUE(clap && clap->init());
  auto vst3 = newVst3();
  ASSERT_TRUE(vst3);
  // Taken before the bypass goes on, as the record that the CLAP build is expected to write back.
  const auto plain = vst3->componentState();
  auto on = changes();
  on->add(bypassParameter(*vst3).id, 0, 1.0);
  ASSERT_EQ(vst3->flush(*on), vst3::kResultOk);
  const auto bypassed = vst3->componentState();
  ASSERT_TRUE(plain && bypassed);
  // The bypass adds bytes to the record. Without this check the test would also pass if the bypass
  // were not saved at all.
  ASSERT_GT(bypassed->size(), plain->size());
  ASSERT_TRUE(clap->loadState(*bypassed));
  EXPECT_EQ(clap->saveState(), plain);
}

// Overwrites four bytes in the record's little-endian order: 1.5f, with the bits 0x3FC00000,
// becomes 00 00 C0 3F. The caller keeps at + 4 within the vector, as nothing here checks it.
void putFloat(std::vector<uint8_t>& bytes, size_t at, float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
}

// One way to damage a valid record, which spoil edits in place and may resize. The name also
// becomes the test's name, so it must be unique and hold no spaces or punctuation.
struct MalformedCase {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> spoil;
};

// GoogleTest finds this through the argument's namespace and prints the name; without it a failure
// would show the struct's raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }

class MalformedStateTest : public Vst3Test, public ::testing::WithParamInterface<MalformedCase> {};

// Refused by the component and by the controller, each keeping what it had.
TEST_P(MalformedStateTest, IsRefusedAndChangesNothing) {
  auto donor = newVst3();
  ASSERT_TRUE(donor);
  makeItsOwn(*donor);
  auto bytes = donor->componentState();
  ASSERT_TRUE(bytes);
  // The record was valid up to here, so the refusal below can come from this one defect alone.
  GetParam().spoil(*bytes);

  auto vst3 = newVst3();
  ASSERT_TRUE(vst3);
  // A different offset from the donor's: parameter 0 is 0.02 here and 0.01 in the record, so
  // values taken over before the refusal would show.
  makeItsOwn(*vst3, 0.02);
  const auto before = vst3->componentState();
  const auto valuesBefore = controllerValues(*vst3);
  // The edits above may have reached the handler; clearing it leaves the calls made during the
  // refused loads.
  vst3->handler().clear();
  auto stream = host::makeHostObject<host::MemoryStream>(*bytes);
  EXPECT_EQ(vst3->component()->setState(stream.get()), vst3::kResultFalse);
  // A second stream, because the component's reading has moved the first one's position away from
  // the start.
  auto again = host::makeHostObject<host::MemoryStream>(*bytes);
  EXPECT_EQ(vst3->controller()->setComponentState(again.get()), vst3::kResultFalse);
  EXPECT_EQ(vst3->componentState(), before);
  EXPECT_EQ(controllerValues(*vst3), valuesBefore);
  // A refused record must not make the host believe that anything changed.
  EXPECT_TRUE(vst3->handler().calls().empty());
}

// A program is a 64-byte name field and 26 floats, 168 bytes in all.
constexpr size_t kProgramBytes = 64 + 26 * 4;
// Eight bytes of magic and version and the 26 current values come first, which puts the program
// number at byte 112 and the first program at 116.
constexpr size_t kProgramAt = 8 + 26 * 4;
constexpr size_t kFirstProgram = kProgramAt + 4;
// Every ordered comparison with NaN is false, so a range check that merely looks for values below
// 0 or above 1 would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Records, MalformedStateTest,
                         ::testing::Values(MalformedCase{"Empty", [](auto& b) { b.clear(); }},
                                           MalformedCase{"Truncated", [](auto& b) { b.pop_back(); }},
                                           MalformedCase{"HalfARecord", [](auto& b) { b.resize(b.size() / 2); }},
                                           MalformedCase{"WrongMagic", [](auto& b) { b[0] = 'X'; }},
                                           MalformedCase{"LaterVersion", [](auto& b) { b[4] = 3; }},
                                           MalformedCase{"NaNValue", [](auto& b) { putFloat(b, 8 + 4 * 3, kNaN); }},
                                           MalformedCase{"ValueAboveOne", [](auto& b) { putFloat(b, 8, 1.5f); }},
                                           MalformedCase{"ProgramOutOfRange", [](auto& b) { b[kProgramAt] = 8; }},
                                           MalformedCase{"UnterminatedName",
                                                         [](auto& b) {
                                                           // The third program starts at 116 + 2 * 168 = 452.
                                                           // Filling all 64 bytes of its name leaves no
                                                           // terminator before the values.
                                                           std::memset(b.data() + kFirstProgram + 2 * kProgramBytes,
                                                                       'a', 64);
                                                         }},
                                           MalformedCase{"AVst2BankWithABadMagic",
                                                         [](auto& b) {
                                                           // 156 bytes are a bank's header without its
                                                           // programs, so the data is long enough for its tags
                                                           // to be read.
                                                           b.assign(156, 0);
                                                           // The first tag is that of VST 2 data, but the one
                                                           // at byte 8 is neither FxBk nor FxCk.
                                                           std::memcpy(b.data(), "CcnKxxxxFxBx", 12);
                                                         }},
                                           MalformedCase{"Garbage",
                                                         [](auto& b) {
                                                           // A fixed pattern keeps the record's length and
                                                           // fails the same way in each run; it starts with 11,
                                                           // 48, 85, 122, which is not the magic.
                                                           for (size_t i = 0; i < b.size(); ++i)
                                                             b[i] = static_cast<uint8_t>(i * 37 + 11);
                                                         }}),
                         [](const auto& test) { return std::string(test.param.name); });

// The VST 2 layouts a host hands over when it moves a saved VST 2 instance
// onto this class: big-endian, a program (fxp) or a bank (fxb) of every
// program's name and its values (25 before Sweep Sync, 26 since), with or
// without the host's leading block.
class Vst2Data {
 public:
  // Highest byte first, the opposite of putFloat: 26 becomes 00 00 00 1A.
  void u32(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
  }
  // Writes exactly size bytes, padding with zeros and cutting longer text; text that fills the
  // field gets no terminator.
  void text(const std::string& s, size_t size) {
    for (size_t i = 0; i < size; ++i) bytes.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
  }
  void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
  // Fills in the byte count after 'CcnK' once the record is complete.
  void closeRecord(size_t start) {
    // The count leaves out the tag and itself: a program of 26 values takes 56 + 104 = 160 bytes
    // and counts 152.
    const auto size = static_cast<uint32_t>(bytes.size() - start - 8);
    for (int i = 0; i < 4; ++i) bytes[start + 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (24 - 8 * i));
  }
  std::vector<uint8_t> bytes;
};

// Stands at byte 16 of the bank's header and of each program's; the reader refuses a bank with
// another id there.
constexpr uint32_t kUniqueId = 0x73505353;

// The name and values are read from the instance's current program, so this selects the program
// first and leaves it selected. With 25 values the last parameter, Sweep Sync, is left out.
void writeProgram(Vst2Data& out, host::Plugin& vst2, int32_t program, uint32_t values) {
  vst2.setProgram(program);
  const size_t start = out.bytes.size();
  out.text("CcnK", 4);
  // Holds the place of the byte count until closeRecord knows it.
  out.u32(0);
  out.text("FxCk", 4);
  out.u32(1);
  out.u32(kUniqueId);
  out.u32(static_cast<uint32_t>(vst2.dispatch(vst2::effGetVendorVersion)));
  out.u32(values);
  out.text(vst2.getProgramName(), 28);
  for (uint32_t i = 0; i < values; ++i) out.f32(vst2.getParameter(static_cast<int32_t>(i)));
  out.closeRecord(start);
}

std::vector<uint8_t> bankOf(host::Plugin& vst2, int32_t current, bool prefix, uint32_t values) {
  Vst2Data out;
  if (prefix) {
    out.text("VstW", 4);
    // Counts the two fields after it, the version and the bypass, which is off here.
    out.u32(8);
    out.u32(1);
    out.u32(0);
  }
  // Taken after the host's block, which is not part of the bank's byte count.
  const size_t start = out.bytes.size();
  out.text("CcnK", 4);
  out.u32(0);
  out.text("FxBk", 4);
  out.u32(2);
  out.u32(kUniqueId);
  out.u32(static_cast<uint32_t>(vst2.dispatch(vst2::effGetVendorVersion)));
  out.u32(8);
  out.u32(static_cast<uint32_t>(current));
  // The zero bytes bring the header to 32 + 124 = 156 bytes, where the first program begins.
  out.text("", 124);
  for (int32_t p = 0; p < 8; ++p) writeProgram(out, vst2, p, values);
  // The programs have closed their own records by now, so the bank's count spans them whole: 156 +
  // 8 * 160 - 8 = 1428 with 26 values.
  out.closeRecord(start);
  // Writing the programs has left the last one selected.
  vst2.setProgram(current);
  return out.bytes;
}

std::vector<uint8_t> programOf(host::Plugin& vst2, int32_t program, bool prefix, uint32_t values) {
  Vst2Data out;
  if (prefix) {
    out.text("VstW", 4);
    out.u32(8);
    out.u32(1);
    out.u32(0);
  }
  writeProgram(out, vst2, program, values);
  return out.bytes;
}

struct MigrationCase {
  const char* name;
  bool bank;
  bool prefix;
  uint32_t values;
};

void PrintTo(const MigrationCase& c, std::ostream* out) { *out << c.name; }

class Vst2MigrationTest : public Vst3BesideVst2Test, public ::testing::WithParamInterface<MigrationCase> {};

TEST_P(Vst2MigrationTest, ASavedVst2InstanceSoundsAsItDid) {
  // The user's own sound on program 6: its name and values away from the
  // factory's.
  const auto ownSound = [](host::Plugin& plugin) {
    // The name and the values go to the current program, so the selection has to come first.
    plugin.setProgram(6);
    plugin.setProgramName("My sweep");
    for (int32_t i = 0; i < 22; i += 2) plugin.setParameter(i, 0.05f + static_cast<float>(i) / 30.0f);
  };
  auto saved = newVst2();
  ASSERT_TRUE(saved);
  ownSound(*saved);
  const MigrationCase& c = GetParam();
  const auto data = c.bank ? bankOf(*saved, 6, c.prefix, c.values) : programOf(*saved, 6, c.prefix, c.values);
  // What the old project played: an instance that heard nothing else.
  auto vst2 = newVst2();
  ASSERT_TRUE(vst2);
  ownSound(*vst2);

  auto vst3 = newVst3();
  ASSERT_TRUE(vst3);
  ASSERT_TRUE(vst3->loadState(data)) << "component setState and controller setComponentState";
  // A float converts to double without loss, so the comparison can be exact.
  for (vst3::ParamID id = 0; id < 22; ++id)
    EXPECT_EQ(vst3->value(id), vst2->getParameter(static_cast<int32_t>(id))) << id;
  ASSERT_TRUE(vst3->start(44100.0, 4096));
  const Stereo in = musicalSignal(8192, 21);
  Vst2Processor v{*vst2};
  Vst3Processor p{*vst3};
  // Both sides get the same input in the same blocks of 512, so any differing bit comes from the
  // instances.
  EXPECT_TRUE(sameBits(render(v, in, {512}), render(p, in, {512})));
  // Saved again, it is this build's own record.
  const auto own = vst3->componentState();
  ASSERT_TRUE(own);
  EXPECT_EQ(std::memcmp(own->data(), "TvxS", 4), 0);
}

// The 25-value layouts carry no Sweep Sync. ownSound leaves that parameter alone, so the reference
// plays it as a new VST 2 instance has it on program 6, and the loaded state has to sound the
// same.
INSTANTIATE_TEST_SUITE_P(Layouts, Vst2MigrationTest,
                         ::testing::Values(MigrationCase{"Bank", true, false, 26},
                                           MigrationCase{"BankAfterTheHostsBlock", true, true, 26},
                                           MigrationCase{"Program", false, false, 26},
                                           MigrationCase{"ProgramAfterTheHostsBlock", false, true, 26},
                                           MigrationCase{"BankBeforeSweepSync", true, false, 25},
                                           MigrationCase{"ProgramBeforeSweepSync", false, true, 25}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace torvix::test

// The CLAP build's audio against the VST 2 build's, bit for bit: every
// program, short and long chains, any block sizes, and parameter changes as
// events where the VST 2 host calls setParameter between blocks.
#include <cmath>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "tests/clap/ClapFixture.h"
#include "tests/clap/Processors.h"
#include "tests/engine/signals.h"
#include "tests/support/FormatBesideVst2Cases.h"

namespace torvix::test {
namespace {

// Renders the same generated signal through an instance of each build and compares the output
// samples bit for bit. The VST 2 instance gives the expected sound. The CLAP instance gets its
// program through the preset call and its values as events inside the process call. To line up a
// change in mid-block, the VST 2 block is cut at the event's frame while the CLAP block stays
// whole. On Linux, a last case renders one block of more than 2^31 frames in memory that mostly
// maps onto itself.
constexpr int32_t kFrames = 22050;

// Each combination gets fresh instances, so no tail from an earlier render can leak into the next
// comparison.
TEST_F(ClapBesideVst2Test, EveryProgramChainAndBlockingMatchesVst2) {
  const Stereo in = musicalSignal(kFrames, 11);
  for (int32_t program = 0; program < 8; ++program) {
    for (const Chain& chain : kChains) {
      for (const auto& blocks : kBlockings) {
        auto vst2 = newVst2();
        auto clap = runningClap();
        ASSERT_TRUE(vst2 && clap);
        vst2->setProgram(program);
        vst2->setParameter(3, chain.bands);
        host::InputEvents events;
        // The program number goes in as the load key, "3" for program 3, with no location path.
        // The value for parameter 3 follows as an event, because loading the program afterwards
        // would replace it.
        ASSERT_TRUE(clap->loadPreset(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, std::to_string(program).c_str()));
        events.addParamValue(0, 3, chain.bands);
        float silenceL = 0.0f, silenceR = 0.0f;
        float* none[2] = {&silenceL, &silenceR};
        // A block of zero frames delivers the event before the first sample is rendered, so the
        // chain length is in place whatever the block sizes are. The one-sample buffers only
        // provide valid pointers.
        ASSERT_EQ(clap->process(none, none, 0, &events), CLAP_PROCESS_CONTINUE);
        Vst2Processor v{*vst2};
        ClapProcessor c{*clap};
        const Stereo expected = render(v, in, blocks);
        const Stereo actual = render(c, in, blocks);
        // The processor keeps a status other than CONTINUE from any block, so one check after the
        // render covers them all.
        ASSERT_EQ(c.status, CLAP_PROCESS_CONTINUE);
        ASSERT_TRUE(sameBits(expected, actual))
            << "program " << program << ", " << chain.stages << " stages, blocks " << describe(blocks);
      }
    }
  }
}

TEST_F(ClapBesideVst2Test, InPlaceBuffersGiveTheSameBits) {
  const Stereo in = musicalSignal(8192, 12);
  auto vst2 = newVst2();
  auto clap = runningClap();
  ASSERT_TRUE(vst2 && clap);
  Vst2Processor v{*vst2};
  const Stereo expected = render(v, in, {512});
  // Processing overwrites this copy, input and output being the same memory; the VST 2 render
  // above has already read the untouched signal.
  Stereo shared = in;
  // 8192 frames are exactly 16 blocks of 512, so the last block ends where the buffer ends.
  for (int32_t at = 0; at < shared.frames(); at += 512) {
    float* io[2] = {shared.left.data() + at, shared.right.data() + at};
    ASSERT_EQ(clap->process(io, io, 512), CLAP_PROCESS_CONTINUE);
  }
  EXPECT_TRUE(sameBits(expected, shared));
}

// A reset (hosts send one when playback jumps or restarts) drops the tail
// and the sweep positions: the next block sounds as a new instance's would.
TEST_F(ClapBesideVst2Test, ResetForgetsWhatTheInstanceHeard) {
  const Stereo in = musicalSignal(8192, 15);
  auto clap = runningClap();
  ASSERT_TRUE(clap);
  ClapProcessor c{*clap};
  const Stereo first = render(c, in, {512});
  const Stereo carriedOn = render(c, in, {512});
  // Without this check the last one would prove nothing: if no state carried over, the two renders
  // would match even with a reset that did nothing.
  EXPECT_FALSE(sameBits(first, carriedOn)) << "a running instance should carry its tail on";
  clap->reset();
  EXPECT_TRUE(sameBits(first, render(c, in, {512})));
}

// The reference is rendered once and compared with every activation, so neither the host's rate
// nor its block limits may change a single bit.
TEST_F(ClapBesideVst2Test, AnyHostRateAndBlockRangeSoundsTheSame) {
  const Stereo in = musicalSignal(8192, 13);
  auto vst2 = newVst2();
  ASSERT_TRUE(vst2);
  Vst2Processor v{*vst2};
  const Stereo expected = render(v, in, {256});
  struct Activation {
    double rate;
    uint32_t minFrames, maxFrames;
  };
  // Blocks of 256 lie inside each of these ranges, and 8192 frames make 32 of them with no short
  // one left over, which the activation with 256 as both minimum and maximum depends on.
  for (const Activation& a : {Activation{22050.0, 1, 256}, Activation{48000.0, 256, 256}, Activation{96000.0, 32, 8192},
                              Activation{192000.0, 1, 1u << 20}}) {
    auto clap = runningClap(a.rate, a.maxFrames);
    ASSERT_TRUE(clap);
    ClapProcessor c{*clap};
    EXPECT_TRUE(sameBits(expected, render(c, in, {256}))) << a.rate << " Hz";
  }
}

// A value event at a block's start against setParameter before the block;
// one inside a block against setParameter between the two halves.
struct Change {
  uint32_t frame;  // inside the block of 512
  clap_id param;
  double value;
};

struct EventCase {
  const char* name;
  // Frames must not decrease along the list: the test renders the VST 2 side forwards only, so a
  // change listed after a later frame would reach that build too late.
  std::vector<Change> changes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

class ParamEventTest : public ClapBesideVst2Test, public ::testing::WithParamInterface<EventCase> {};

// Both instances run through four blocks with their state carried along, so a change in block 1
// that leaves different filters, delays or sweeps behind also shows in blocks 2 and 3.
TEST_P(ParamEventTest, TakesEffectAtItsFrameAsVst2BetweenBlocks) {
  const Stereo in = musicalSignal(4 * 512, 14);
  auto vst2 = newVst2();
  auto clap = runningClap();
  ASSERT_TRUE(vst2 && clap);
  Stereo expected(in.frames()), actual(in.frames());
  for (int32_t block = 0; block < 4; ++block) {
    const int32_t start = block * 512;
    // Block 1 carries the changes; the others show what they left behind.
    host::InputEvents events;
    // Frames of the current block that the VST 2 build has rendered so far.
    uint32_t done = 0;
    // Renders the VST 2 build from `done` up to `until`. With changes at 7, 200, 200 and 511 the
    // pieces are 7, 193, none, 311 and, from the call after the loop, 1 frame.
    auto vst2Render = [&](uint32_t until) {
      // Two changes at one frame, or one at frame 0, need no rendering between them.
      if (until <= done) return;
      float* i[2] = {const_cast<float*>(in.left.data()) + start + done,
                     const_cast<float*>(in.right.data()) + start + done};
      float* o[2] = {expected.left.data() + start + done, expected.right.data() + start + done};
      vst2->processReplacing(i, o, static_cast<int32_t>(until - done));
      done = until;
    };
    if (block == 1) {
      for (const Change& change : GetParam().changes) {
        events.addParamValue(change.frame, change.param, change.value);
        vst2Render(change.frame);
        // Ids from 22 up go to the CLAP build alone, so the bits match only if it ignores them.
        if (change.param < 22) vst2->setParameter(static_cast<int32_t>(change.param), static_cast<float>(change.value));
      }
    }
    vst2Render(512);
    float* i[2] = {const_cast<float*>(in.left.data()) + start, const_cast<float*>(in.right.data()) + start};
    float* o[2] = {actual.left.data() + start, actual.right.data() + start};
    ASSERT_EQ(clap->process(i, o, 512, &events), CLAP_PROCESS_CONTINUE);
  }
  EXPECT_TRUE(sameBits(expected, actual));
  // The comparison is exact, so the CLAP build must report the value at float precision: 0.9 sent
  // as a double reads back as the VST 2 build's float widened to double.
  for (clap_id id = 0; id < 22; ++id)
    EXPECT_EQ(clap->paramValue(id), static_cast<double>(vst2->getParameter(static_cast<int32_t>(id)))) << id;
}

// Frames 0 and 511 are the ends of the block, 32 and 64 are multiples of 32, and 7 and 200 fall
// between such multiples. GoogleTest makes the case names part of the test names, so they must be
// unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Events, ParamEventTest,
    ::testing::Values(
        EventCase{"AtTheStart", {{0, 0, 0.25}, {0, 3, 1.0}, {0, 8, 0.9}}},
        EventCase{"InsideBetweenControlTicks", {{7, 1, 0.75}, {200, 3, 0.2}, {200, 12, 0.6}, {511, 0, 0.0}}},
        EventCase{"OnAControlTick", {{32, 10, 0.8}, {64, 16, 0.1}}},
        EventCase{"OutOfRangeClampedAsVst2Does", {{5, 2, 1.5}, {9, 4, -3.0}}},
        EventCase{"UnknownIdsIgnored", {{3, 22, 0.5}, {3, 24, 0.5}, {3, 1000, 0.5}, {3, CLAP_INVALID_ID, 0.5}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ClapTest, EventsOfOtherKindsAndSpacesChangeNothing) {
  auto clap = runningClap();
  ASSERT_TRUE(clap);
  const double before = *clap->paramValue(0);
  host::InputEvents events;
  clap_event_param_value_t value{};
  // Four events follow, each failing one condition for a parameter change: the event space, the
  // type, the size and, last, a MIDI message.
  value.header = {sizeof value, 0, 1, CLAP_EVENT_PARAM_VALUE, 0};  // another space
  value.param_id = 0;
  value.value = 0.123;
  events.add(value.header);
  value.header = {sizeof value, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_MOD, 0};
  events.add(value.header);
  // 16 bytes are the header alone, so the declared size leaves no room for the parameter id and
  // value.
  value.header = {16, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};  // cut short
  events.add(value.header);
  clap_event_midi_t midi{{sizeof midi, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0}, 0, {0xB0, 0, 1}};
  events.add(midi.header);
  float l[64]{}, r[64]{};
  float* io[2] = {l, r};
  EXPECT_EQ(clap->process(io, io, 64, &events), CLAP_PROCESS_CONTINUE);
  EXPECT_EQ(clap->paramValue(0), before);
}

#if defined(__linux__)
// One small piece of memory mapped over and over as one long buffer, and a
// page of its own after it: a block of billions of frames in a few pages.
class LongBuffer {
 public:
  LongBuffer(size_t repeatedBytes, size_t piece) : bytes_(repeatedBytes + kTailBytes) {
    // Reserves one contiguous range without access rights. The MAP_FIXED mappings below replace
    // pages inside it, so they cannot land on memory that belongs to something else.
    base_ = static_cast<char*>(mmap(nullptr, bytes_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
    if (base_ == MAP_FAILED) return;
    const int repeated = memfd_create("torvix-repeated", 0);
    const int tail = memfd_create("torvix-tail", 0);
    ok_ = repeated >= 0 && tail >= 0 && ftruncate(repeated, static_cast<off_t>(piece)) == 0 &&
          ftruncate(tail, kTailBytes) == 0;
    // Every step maps the same file from offset 0, so all the pieces share one set of pages.
    // `repeatedBytes` must be a multiple of `piece`, or the last mapping would run past the
    // repeated part.
    for (size_t offset = 0; ok_ && offset < repeatedBytes; offset += piece)
      ok_ = mmap(base_ + offset, piece, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, repeated, 0) != MAP_FAILED;
    ok_ = ok_ && mmap(base_ + repeatedBytes, kTailBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, tail, 0) !=
                     MAP_FAILED;
    // The mappings keep the memory alive after the descriptors are closed.
    if (repeated >= 0) close(repeated);
    if (tail >= 0) close(tail);
  }
  ~LongBuffer() {
    // One call releases the reservation together with everything mapped over it.
    if (base_ != MAP_FAILED) munmap(base_, bytes_);
  }
  // A copy would unmap the same range a second time.
  LongBuffer(const LongBuffer&) = delete;
  LongBuffer& operator=(const LongBuffer&) = delete;

  // To be checked before `data()` is used: after a failed mapping the pointer leads to no usable
  // memory.
  bool ok() const { return ok_; }
  float* data() const { return reinterpret_cast<float*>(base_); }
  static constexpr size_t kTailBytes = 4096;

 private:
  size_t bytes_;
  // mmap reports failure with MAP_FAILED, not null, so that value stands for "nothing to unmap".
  char* base_ = static_cast<char*>(MAP_FAILED);
  bool ok_ = false;
};

// A host may activate with UINT32_MAX as its largest block: a block of 2^31
// frames and more is rendered whole, up to its last frame.
TEST_F(ClapTest, BlocksOfTwoToThe31FramesAndMoreAreRenderedWhole) {
  // 64 MiB hold 2^24 floats, so 128 mappings of the piece make up the 2^31 repeated frames, 8 GiB
  // of address space.
  constexpr size_t kPiece = size_t{64} << 20;
  constexpr uint32_t kRepeatedFrames = 1u << 31;
  // 1000 floats take 4000 of the tail's 4096 bytes.
  constexpr uint32_t kTailFrames = 1000;
  LongBuffer buffer(size_t{kRepeatedFrames} * sizeof(float), kPiece);
  ASSERT_TRUE(buffer.ok());
  float* const samples = buffer.data();
  // NaN is both the input and the mark of an untouched frame: what the plug-in writes must be
  // finite, so a NaN found afterwards was left there.
  const float sentinel = std::nanf("");
  for (size_t i = 0; i < kPiece / sizeof(float); ++i) samples[i] = sentinel;
  float* const tail = samples + kRepeatedFrames;
  for (uint32_t i = 0; i < kTailFrames; ++i) tail[i] = sentinel;

  auto clap = newClap();
  ASSERT_TRUE(clap);
  ASSERT_TRUE(clap->activate(44100.0, 1, UINT32_MAX));
  ASSERT_TRUE(clap->startProcessing());
  // One stage: the least work per frame.
  host::InputEvents stages;
  stages.addParamValue(0, 3, 0.0);
  float* io[2] = {samples, samples};
  // 2147484648 frames in all, above INT32_MAX but within uint32_t; a signed 32-bit frame count
  // would turn negative here.
  ASSERT_EQ(clap->process(io, io, kRepeatedFrames + kTailFrames, &stages), CLAP_PROCESS_CONTINUE);
  size_t unwritten = 0;
  for (size_t i = 0; i < kPiece / sizeof(float); ++i) unwritten += !std::isfinite(samples[i]);
  // The tail shares no memory with the repeated part, so its frames are finite only if rendering
  // really reached the end of the block.
  for (uint32_t i = 0; i < kTailFrames; ++i) unwritten += !std::isfinite(tail[i]);
  EXPECT_EQ(unwritten, 0u) << "frames left as the host's buffer held them";
}
#endif

}  // namespace
}  // namespace torvix::test

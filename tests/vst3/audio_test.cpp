// The VST 3 build's audio against the VST 2 build's, bit for bit: every
// program, short and long chains, any block sizes, and parameter changes at
// their frames where the VST 2 host calls setParameter or setProgram between
// two shorter blocks. And what a VST 3 host learns of the audio side.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "tests/clap/Processors.h"
#include "tests/engine/signals.h"
#include "tests/support/FormatBesideVst2Cases.h"
#include "tests/vst3/Vst3Fixture.h"

namespace torvix::test {
namespace {

// Length of the signal in the test below, which renders it twice for every combination of program,
// chain and blocking.
constexpr int32_t kFrames = 22050;

// Both instances are new for each combination, so no tail or earlier setting carries over from one
// to the next.
TEST_F(Vst3BesideVst2Test, EveryProgramChainAndBlockingMatchesVst2) {
  const Stereo in = musicalSignal(kFrames, 11);
  for (int32_t program = 0; program < 8; ++program) {
    for (const Chain& chain : kChains) {
      for (const auto& blocks : kBlockings) {
        auto vst2 = newVst2();
        auto vst3 = runningVst3();
        ASSERT_TRUE(vst2 && vst3);
        vst2->setProgram(program);
        // Parameter 3 is set after the program because loading a program replaces the parameter
        // values; in the other order the chain length under test would be lost.
        vst2->setParameter(3, chain.bands);
        auto pending = changes();
        selectProgram(*vst3, *pending, program);
        // The program change is flushed by itself before parameter 3 is queued, which keeps the
        // same order as on the VST 2 side.
        ASSERT_EQ(vst3->flush(*pending), vst3::kResultOk);
        // Without this, the second flush would carry the program change again beside the new
        // value.
        pending->clear();
        // The same value goes in as a queued point and through setValue, so both routes of the
        // instance agree before audio starts.
        pending->add(3, 0, chain.bands);
        vst3->setValue(3, chain.bands);
        ASSERT_EQ(vst3->flush(*pending), vst3::kResultOk);
        Vst2Processor v{*vst2};
        Vst3Processor p{*vst3};
        const Stereo expected = render(v, in, blocks);
        const Stereo actual = render(p, in, blocks);
        // render returns the audio alone; a failed process call shows up in the processor's
        // status, which is checked before the samples are compared.
        ASSERT_EQ(p.status, vst3::kResultOk);
        ASSERT_TRUE(sameBits(expected, actual))
            << "program " << program << ", " << chain.stages << " stages, blocks " << describe(blocks);
      }
    }
  }
}

// A host may pass the same buffers as input and output. The plug-in must then read a frame before
// it writes over it, or the result departs from the VST 2 rendering made with separate buffers.
TEST_F(Vst3BesideVst2Test, InPlaceBuffersGiveTheSameBits) {
  const Stereo in = musicalSignal(8192, 12);
  auto vst2 = newVst2();
  auto vst3 = runningVst3();
  ASSERT_TRUE(vst2 && vst3);
  Vst2Processor v{*vst2};
  const Stereo expected = render(v, in, {512});
  Stereo shared = in;
  // The 8192 frames are exactly 16 blocks of 512. A length that 512 does not divide would send the
  // last call past the end of the arrays.
  for (int32_t at = 0; at < shared.frames(); at += 512) {
    float* io[2] = {shared.left.data() + at, shared.right.data() + at};
    ASSERT_EQ(vst3->process(io, io, 512), vst3::kResultOk);
  }
  EXPECT_TRUE(sameBits(expected, shared));
}

// setActive(false) then true (hosts do it when playback restarts or the
// setup changes) drops the tail and the sweep positions: the next block
// sounds as a new instance's would. setProcessing alone keeps them.
TEST_F(Vst3Test, ReactivationForgetsWhatTheInstanceHeard) {
  // The same input is rendered three times: on a new instance, again with the tail still sounding,
  // and after reactivation. The third must equal the first.
  const Stereo in = musicalSignal(8192, 15);
  auto vst3 = runningVst3();
  ASSERT_TRUE(vst3);
  Vst3Processor p{*vst3};
  const Stereo first = render(p, in, {512});
  const Stereo carriedOn = render(p, in, {512});
  // If the first two renderings were equal, the comparison at the end would hold even for an
  // instance that forgets nothing.
  ASSERT_FALSE(sameBits(first, carriedOn)) << "a running instance should carry its tail on";
  // Processing stops before the component is deactivated, and the next line starts it again after
  // activation: the order in which a VST 3 host makes these calls.
  ASSERT_TRUE(vst3->setProcessing(false) && vst3->setActive(false));
  ASSERT_TRUE(vst3->setActive(true) && vst3->setProcessing(true));
  EXPECT_TRUE(sameBits(first, render(p, in, {512})));
}

// One VST 2 rendering serves as the reference for all three setups: the output must be the same
// samples whatever rate the host announces.
TEST_F(Vst3BesideVst2Test, AnyHostRateAndBlockSizeSoundsTheSame) {
  const Stereo in = musicalSignal(8192, 13);
  auto vst2 = newVst2();
  ASSERT_TRUE(vst2);
  Vst2Processor v{*vst2};
  const Stereo expected = render(v, in, {256});
  // The second number goes into the setup alone. The rendering uses blocks of 256 throughout, so
  // 8192 and 1 << 20 (1048576) test a large announced size with much smaller blocks.
  for (const auto& [rate, block] : {std::pair{22050.0, 256}, std::pair{48000.0, 8192}, std::pair{192000.0, 1 << 20}}) {
    auto vst3 = runningVst3(rate, block);
    ASSERT_TRUE(vst3);
    Vst3Processor p{*vst3};
    EXPECT_TRUE(sameBits(expected, render(p, in, {256}))) << rate << " Hz";
  }
}

// Points inside a block of 512 against setParameter (or, for the program
// selector, setProgram) between the pieces of that block in the VST 2 host.
struct Point {
  // Counted from the start of the 512-frame block that carries the change, so 0 to 511.
  int32_t frame;
  vst3::ParamID param;  // kProgram: the program selector
  // Normalized from 0 to 1 for a parameter, but the plain program number for kProgram; the test
  // scales it before the VST 3 host sends it.
  double value;
};
// A marker for this table, replaced by the selector's real ID before anything reaches the plug-in.
// No case may use the same number for an ordinary parameter.
constexpr vst3::ParamID kProgram = 0xFFFFFFFEu;

struct ChangeCase {
  const char* name;
  // Points of different parameters may be out of order, as in {300, 5} before {100, 3}, because
  // VST 3 queues points separately for each parameter.
  std::vector<Point> points;  // sorted by frame within each parameter
};

// GoogleTest finds this by argument type, so it must stay in ChangeCase's namespace. Without it, a
// failure would print the struct's raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

// The fixture already brings in GoogleTest's Test class, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class ParamChangeTest : public Vst3BesideVst2Test, public ::testing::WithParamInterface<ChangeCase> {};

// Four blocks run on both sides: one before the changes, one with them and two after. The VST 3
// side gets whole blocks with queued points, while the VST 2 side gets the same frames cut at each
// change.
TEST_P(ParamChangeTest, TakesEffectAtItsFrameAsVst2BetweenBlocks) {
  const Stereo in = musicalSignal(4 * 512, 14);
  auto vst2 = newVst2();
  auto vst3 = runningVst3();
  ASSERT_TRUE(vst2 && vst3);
  const vst3::ParameterInfo selector = programParameter(*vst3);
  std::vector<Point> timeline = GetParam().points;
  // The VST 2 side needs one timeline across all parameters. The stable sort keeps points on the
  // same frame in their listed order.
  std::stable_sort(timeline.begin(), timeline.end(), [](const Point& a, const Point& b) { return a.frame < b.frame; });
  Stereo expected(in.frames()), actual(in.frames());
  for (int32_t block = 0; block < 4; ++block) {
    const int32_t start = block * 512;
    auto pending = changes();
    // Frames of this block already rendered on the VST 2 side.
    int32_t done = 0;
    // Renders from done up to until. For changes at 7, 200, 200 and 511, the pieces are 7, 193,
    // 311 and 1 frames long.
    auto vst2Render = [&](int32_t until) {
      // Nothing to render for a change on frame 0 or a second change on the same frame.
      if (until <= done) return;
      // The casts are there because the process calls take non-const pointers; the output goes to
      // separate arrays.
      float* i[2] = {const_cast<float*>(in.left.data()) + start + done,
                     const_cast<float*>(in.right.data()) + start + done};
      float* o[2] = {expected.left.data() + start + done, expected.right.data() + start + done};
      vst2->processReplacing(i, o, until - done);
      done = until;
    };
    // Block 1 carries the changes; the others show what they left behind.
    if (block == 1) {
      // The queue takes the listed order, not the sorted timeline. A program number is divided by
      // the step count: with 7 steps for 8 programs, program 6 becomes 6/7.
      for (const Point& point : GetParam().points)
        pending->add(point.param == kProgram ? selector.id : point.param, point.frame,
                     point.param == kProgram ? point.value / selector.stepCount : point.value);
      for (const Point& point : timeline) {
        // Audio before the change is rendered first, so the new value acts from the point's own
        // frame on.
        vst2Render(point.frame);
        if (point.param == kProgram)
          vst2->setProgram(static_cast<int32_t>(point.value));
        else if (point.param < 22)
          vst2->setParameter(static_cast<int32_t>(point.param), static_cast<float>(point.value));
      }
    }
    // Finishes the block after its last change; in the other three blocks this renders all 512
    // frames at once.
    vst2Render(512);
    float* i[2] = {const_cast<float*>(in.left.data()) + start, const_cast<float*>(in.right.data()) + start};
    float* o[2] = {actual.left.data() + start, actual.right.data() + start};
    // A block without changes gets a null list, which hosts may pass, so both forms are covered in
    // one run.
    ASSERT_EQ(vst3->process(i, o, 512, pending->empty() ? nullptr : pending.get()), vst3::kResultOk);
  }
  EXPECT_TRUE(sameBits(expected, actual));
}

// Frame 511 leaves one frame for the new value. The adjacent points at 149 and 150 demand a step
// from 0 to 1, not a ramp. Unknown IDs still cut the VST 2 block but set nothing there, so the VST
// 3 side must ignore them. The names become part of the test names and so hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Points, ParamChangeTest,
    ::testing::Values(ChangeCase{"AtTheStart", {{0, 0, 0.25}, {0, 3, 1.0}, {0, 8, 0.9}}},
                      ChangeCase{"InsideTheBlock", {{7, 1, 0.75}, {200, 3, 0.2}, {200, 12, 0.6}, {511, 0, 0.0}}},
                      ChangeCase{"OnAControlTick", {{32, 10, 0.8}, {64, 16, 0.1}}},
                      ChangeCase{"TwoPointsOfOneParameter", {{0, 5, 0.9}, {300, 5, 0.1}, {100, 3, 0.7}}},
                      ChangeCase{"AJumpOnAdjacentFrames", {{149, 2, 0.0}, {150, 2, 1.0}}},
                      ChangeCase{"AProgramInsideTheBlock", {{10, 1, 0.3}, {250, kProgram, 6}, {400, 4, 0.5}}},
                      ChangeCase{"UnknownIdsIgnored", {{3, 4000, 0.5}, {3, 0x40000000, 0.5}, {3, 0x7FFFFFF0, 0.5}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Vst3Test, OneStereoBusEachWayAndOtherArrangementsRefused) {
  auto vst3 = newVst3();
  ASSERT_TRUE(vst3);
  vst3::IComponent* component = vst3->component();
  vst3::IAudioProcessor* processor = vst3->processor();
  for (vst3::BusDirection dir : {vst3::kInput, vst3::kOutput}) {
    ASSERT_EQ(component->getBusCount(vst3::kAudio, dir), 1);
    EXPECT_EQ(component->getBusCount(vst3::kEvent, dir), 0);
    vst3::BusInfo bus{};
    ASSERT_EQ(component->getBusInfo(vst3::kAudio, dir, 0, &bus), vst3::kResultOk);
    EXPECT_EQ(bus.channelCount, 2);
    EXPECT_EQ(bus.busType, vst3::kMain);
    EXPECT_EQ(bus.flags, vst3::kBusDefaultActive);
    EXPECT_NE(bus.name[0], 0);
    // Index 1 lies past the single audio bus, and there is no event bus at all, so both queries
    // must fail.
    EXPECT_NE(component->getBusInfo(vst3::kAudio, dir, 1, &bus), vst3::kResultOk);
    EXPECT_NE(component->getBusInfo(vst3::kEvent, dir, 0, &bus), vst3::kResultOk);
  }
  struct Offer {
    vst3::SpeakerArrangement in, out;
  };
  for (const Offer& offer :
       {Offer{vst3::kArrangementMono, vst3::kArrangementMono}, Offer{vst3::kArrangementMono, vst3::kArrangementStereo},
        Offer{vst3::kArrangementStereo, vst3::kSpeakerL | vst3::kSpeakerR | vst3::kSpeakerC}}) {
    // The call takes non-const pointers, so the offer is copied into locals.
    vst3::SpeakerArrangement in = offer.in, out = offer.out;
    EXPECT_EQ(processor->setBusArrangements(&in, 1, &out, 1), vst3::kResultFalse);
    for (vst3::BusDirection dir : {vst3::kInput, vst3::kOutput}) {
      // Starts at 0 so that a call reporting success without writing the arrangement fails the
      // comparison.
      vst3::SpeakerArrangement now = 0;
      ASSERT_EQ(processor->getBusArrangement(dir, 0, &now), vst3::kResultOk);
      EXPECT_EQ(now, vst3::kArrangementStereo) << "the buses stay stereo";
    }
  }
  vst3::SpeakerArrangement stereo = vst3::kArrangementStereo, stereoOut = vst3::kArrangementStereo;
  EXPECT_EQ(processor->setBusArrangements(&stereo, 1, &stereoOut, 1), vst3::kResultTrue);
  EXPECT_EQ(processor->canProcessSampleSize(vst3::kSample32), vst3::kResultTrue);
  EXPECT_EQ(processor->canProcessSampleSize(vst3::kSample64), vst3::kResultFalse);
  EXPECT_EQ(processor->getLatencySamples(), 0u);
  EXPECT_EQ(processor->getTailSamples(), vst3::kInfiniteTail) << "feedback with limiters does not end by itself";
}

// A host may skip further work on a channel flagged silent, which would cut off a tail. The input
// starts as zeros, and as the buffers are shared, later blocks take in what the effect wrote
// before.
TEST_F(Vst3Test, OutputNeverClaimsSilence) {
  auto vst3 = runningVst3();
  ASSERT_TRUE(vst3);
  std::vector<float> l(256, 0.0f), r(256, 0.0f);
  float* io[2] = {l.data(), r.data()};
  for (int block = 0; block < 4; ++block) {
    ASSERT_EQ(vst3->process(io, io, 256), vst3::kResultOk);
    EXPECT_EQ(vst3->outputSilenceFlags(), 0u);
  }
}

// Bypass passes the input to the outputs after a cross-fade from the
// effect's sound: every frame lies between the two, none jumps to the input.
TEST_F(Vst3Test, BypassCrossFadesToTheInput) {
  // Two instances with the same history: one is bypassed, while the other keeps running to show
  // what the effect would have sounded like at every frame.
  const Stereo in = musicalSignal(8192, 16);
  auto bypassed = runningVst3();
  auto wet = runningVst3();
  ASSERT_TRUE(bypassed && wet);
  const vst3::ParameterInfo bypass = bypassParameter(*bypassed);
  EXPECT_EQ(bypass.flags, vst3::kParamCanAutomate | vst3::kParamIsBypass);
  EXPECT_EQ(bypass.stepCount, 1);
  EXPECT_EQ(bypass.defaultNormalizedValue, 0.0);
  Vst3Processor b{*bypassed};
  Vst3Processor w{*wet};
  // Both the same until the switch.
  const Stereo lead = musicalSignal(1024, 17);
  // The lead-in also gives the effect a running tail, so the fade starts from real sound and not
  // from a new instance.
  ASSERT_TRUE(sameBits(render(w, lead, {512}), render(b, lead, {512})));
  auto on = changes();
  on->add(bypass.id, 0, 1.0);
  bypassed->setValue(bypass.id, 1.0);
  // The processor holds a plain pointer; on keeps ownership and must outlive the rendering.
  b.pending = on.get();
  const Stereo out = render(b, in, {512});
  const Stereo effect = render(w, in, {512});
  int32_t fadeEnd = -1;
  for (int32_t i = 0; i < in.frames(); ++i) {
    for (const auto& [o, e, d] : {std::tuple{out.left[i], effect.left[i], in.left[i]},
                                  std::tuple{out.right[i], effect.right[i], in.right[i]}}) {
      // Rounding in the mix can land just outside the two ends. The allowance grows with the
      // level: 1e-6 when both are 0, 3e-6 when both are at full scale.
      const float margin = 1e-6f * (1.0f + std::fabs(e) + std::fabs(d));
      ASSERT_GE(o, std::min(e, d) - margin) << "frame " << i;
      ASSERT_LE(o, std::max(e, d) + margin) << "frame " << i;
    }
    // The effect may match the input on a single frame by chance. The fade counts as over at the
    // first frame from which both channels equal the input exactly through to the end.
    if (fadeEnd < 0 && out.left[i] == in.left[i] && out.right[i] == in.right[i] &&
        std::equal(out.left.begin() + i, out.left.end(), in.left.begin() + i) &&
        std::equal(out.right.begin() + i, out.right.end(), in.right.begin() + i))
      fadeEnd = i;
  }
  ASSERT_GE(fadeEnd, 0) << "the bypassed output never became the input";
  EXPECT_GT(fadeEnd, 16) << "a switch within " << fadeEnd << " frames clicks";
  EXPECT_LT(fadeEnd, 4096);
  // Puts the measured length into the test report, where a change inside the accepted range can
  // still be noticed.
  RecordProperty("bypass_fade_frames_at_44100", fadeEnd);
}

// Bypassed, the input goes out as it came, save what the engine would not
// take either: a NaN or an infinity from the host leaves as silence.
TEST_F(Vst3Test, BypassedPassesEveryFiniteSampleAndSilencesTheRest) {
  auto vst3 = runningVst3();
  ASSERT_TRUE(vst3);
  const vst3::ParameterInfo bypass = bypassParameter(*vst3);
  Vst3Processor p{*vst3};
  auto on = changes();
  on->add(bypass.id, 0, 1.0);
  vst3->setValue(bypass.id, 1.0);
  p.pending = on.get();
  // The cross-fade test above requires the fade to end before frame 4096, so this lead-in covers
  // it.
  render(p, musicalSignal(4096, 18), {512});  // past the fade
  Stereo in = musicalSignal(512, 19);
  // The finite values are extreme on purpose: 1e30 must not be clipped, and 1e-40 is subnormal and
  // must not be flushed to zero.
  const float odd[] = {NAN, INFINITY, -INFINITY, 1e30f, -3.0f, 1e-40f};
  // They land on frames 0, 10, 20, 30, 40 and 50 of the left channel; the right one stays ordinary
  // and must come through unaffected.
  for (size_t i = 0; i < std::size(odd); ++i) in.left[static_cast<int32_t>(10 * i)] = odd[i];
  const Stereo out = render(p, in, {512});
  for (int32_t i = 0; i < in.frames(); ++i) {
    const float expected = std::isfinite(in.left[i]) ? in.left[i] : 0.0f;
    // Comparing bits tells 0.0 from -0.0, which compare equal as floats, so silence must be
    // positive zero.
    ASSERT_EQ(std::bit_cast<uint32_t>(out.left[i]), std::bit_cast<uint32_t>(expected)) << "frame " << i;
    ASSERT_EQ(out.right[i], in.right[i]) << "frame " << i;
  }
}

}  // namespace
}  // namespace torvix::test

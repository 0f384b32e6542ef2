// Sweeps that follow the host's song through the CLAP build: the process
// call's transport and transport events inside a block, against the VST 2
// build told the same song by audioMasterGetTime; and the endless tail.
#include <cstring>

#include "formats/clap/abi/ext/Tail.h"
#include "model/Parameters.h"
#include "tests/clap/ClapFixture.h"
#include "tests/clap/Processors.h"
#include "tests/support/BlockRender.h"

namespace torvix::test {
namespace {

constexpr int32_t kSecond = 44100;
// Sweep Sync's CLAP values and the VST 2 values they stand for.
constexpr double kClapSong = 1.0;
constexpr double kClapTempo = 2.0;

class SongSyncClapTest : public ClapBesideVst2Test {
 protected:
  std::unique_ptr<host::ClapInstance> clapIn(double mode) {
    auto clap = runningClap();
    host::InputEvents events;
    events.addParamValue(0, ParamSweepSync, mode);
    float silence[2][1]{};
    float* io[2] = {silence[0], silence[1]};
    // A block of no frames carries the values without a sound.
    clap->process(io, io, 0, &events);
    return clap;
  }
};

TEST_F(SongSyncClapTest, InstancesThatHeardDifferentThingsStartASongPositionAlike) {
  for (const double mode : {0.0, kClapSong, kClapTempo}) {
    SCOPED_TRACE(mode);
    auto fresh = clapIn(mode);
    auto used = clapIn(mode);
    host::SongTransport stopped = host::SongTransport::at(90.0, 140.0, kSecond);
    stopped.playing = false;
    used->setSong(stopped);
    PortableSignal before, a, b;
    ClapProcessor usedProcessor{*used};
    renderBlocks(before, 10 * kSecond, 480,
                 [&](float** in, float** out, int32_t n) { usedProcessor.processReplacing(in, out, n); });
    for (host::ClapInstance* c : {fresh.get(), used.get()}) c->setSong(host::SongTransport::at(7.25, 140.0, kSecond));
    ClapProcessor freshProcessor{*fresh};
    const Stereo freshOut = renderBlocks(
        a, 2 * kSecond, 480, [&](float** in, float** out, int32_t n) { freshProcessor.processReplacing(in, out, n); });
    const Stereo usedOut = renderBlocks(
        b, 2 * kSecond, 480, [&](float** in, float** out, int32_t n) { usedProcessor.processReplacing(in, out, n); });
    EXPECT_EQ(freshOut.left == usedOut.left, mode != 0.0);
  }
}

// A transport event inside a block (a loop back, a new tempo) takes effect
// at its frame: the VST 2 build, its blocks cut there and told the new
// position by the host, gives the same bits.
TEST_F(SongSyncClapTest, ATransportEventTakesEffectAtItsFrame) {
  for (const double mode : {kClapSong, kClapTempo}) {
    SCOPED_TRACE(mode);
    auto clap = clapIn(mode);
    auto vst2 = newVst2();
    vst2->setParameter(ParamSweepSync, static_cast<float>(mode / 2.0));
    host::SongTransport song = host::SongTransport::at(3.0, 100.0, kSecond);
    clap->setSong(song);
    vst2->setSong(song);
    const host::SongTransport loop{true, kSecond, 1.5, true, 2.5, true, 132.0};
    PortableSignal a, b;
    Stereo in(4096), clapOut(4096), vst2Out(4096);
    a.fill(in.left.data(), in.right.data(), 4096);
    constexpr uint32_t kJump = 1500;
    for (int32_t at = 0; at < 4096; at += 2048) {
      float* inputs[2] = {in.left.data() + at, in.right.data() + at};
      float* clapOutputs[2] = {clapOut.left.data() + at, clapOut.right.data() + at};
      host::InputEvents events;
      if (at == 2048) events.addTransport(kJump, loop);
      clap->process(inputs, clapOutputs, 2048, &events);
      float* vst2Outputs[2] = {vst2Out.left.data() + at, vst2Out.right.data() + at};
      if (at != 2048) {
        vst2->processReplacing(inputs, vst2Outputs, 2048);
        continue;
      }
      vst2->processReplacing(inputs, vst2Outputs, kJump);
      vst2->setSong(loop);
      float* restIn[2] = {inputs[0] + kJump, inputs[1] + kJump};
      float* restOut[2] = {vst2Outputs[0] + kJump, vst2Outputs[1] + kJump};
      vst2->processReplacing(restIn, restOut, 2048 - kJump);
    }
    EXPECT_EQ(clapOut.left, vst2Out.left);
    EXPECT_EQ(clapOut.right, vst2Out.right);
  }
}

// Limiters in the feedback keep a ringing chain going: a host that waits for
// the tail to end before it stops processing must wait for ever.
TEST_F(ClapTest, TheTailHasNoEnd) {
  auto clap = runningClap();
  ASSERT_TRUE(clap);
  const auto* tail = clap->extension<clap_plugin_tail_t>(CLAP_EXT_TAIL);
  ASSERT_TRUE(tail && tail->get);
  EXPECT_GE(tail->get(clap->plugin()), static_cast<uint32_t>(INT32_MAX));
}

}  // namespace
}  // namespace torvix::test

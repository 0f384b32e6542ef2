// Sweeps that follow the host's song through the VST 3 bundle: the process
// context of every block, against the VST 2 build told the same song.
#include "model/Parameters.h"
#include "tests/support/BlockRender.h"
#include "tests/vst3/Vst3Fixture.h"

namespace torvix::test {
namespace {

constexpr int32_t kSecond = 44100;

// Instances that heard different things start a song position with the same
// bits in Song and Tempo, and those of the VST 2 build told the same song.
TEST_F(Vst3BesideVst2Test, InstancesThatHeardDifferentThingsStartASongPositionAlike) {
  for (const double mode : {0.0, 0.5, 1.0}) {
    SCOPED_TRACE(mode);
    auto fresh = runningVst3();
    auto used = runningVst3();
    auto vst2 = newVst2();
    ASSERT_TRUE(fresh && used && vst2);
    auto pending = changes();
    const auto play = [&](host::Vst3Instance& vst3, PortableSignal& signal, int32_t frames) {
      Vst3Processor processor{vst3, pending.get()};
      return renderBlocks(signal, frames, 512,
                          [&](float** in, float** out, int32_t n) { processor.processReplacing(in, out, n); });
    };
    host::SongTransport stopped = host::SongTransport::at(90.0, 96.0, kSecond);
    stopped.playing = false;
    used->setSong(stopped);
    pending->add(ParamSweepSync, 0, mode);
    PortableSignal before;
    play(*used, before, 10 * kSecond);
    pending->add(ParamSweepSync, 0, mode);
    vst2->setParameter(ParamSweepSync, static_cast<float>(mode));
    const host::SongTransport song = host::SongTransport::at(5.5, 96.0, kSecond);
    for (host::Vst3Instance* v : {fresh.get(), used.get()}) v->setSong(song);
    vst2->setSong(song);
    PortableSignal a, b, c;
    const Stereo freshOut = play(*fresh, a, 2 * kSecond);
    const Stereo usedOut = play(*used, b, 2 * kSecond);
    const Stereo vst2Out = renderBlocks(
        c, 2 * kSecond, 512, [&](float** in, float** out, int32_t n) { vst2->processReplacing(in, out, n); });
    EXPECT_EQ(freshOut.left == usedOut.left, mode != 0.0);
    EXPECT_EQ(freshOut.left, vst2Out.left);
  }
}

}  // namespace
}  // namespace torvix::test

// Sweeps that follow the host's song, through the VST 2 build and the
// project's host answering audioMasterGetTime: instances that heard
// different things start a song position with the same bits, a host without
// a usable transport gets Free, and nonsense neither traps nor reaches the
// output.
#include <cmath>
#include <limits>

#include "model/Parameters.h"
#include "model/SweepSync.h"
#include "tests/support/BlockRender.h"
#include "tests/vst2/PluginFixture.h"

namespace torvix::test {
namespace {

constexpr int32_t kSecond = 44100;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class SongSyncTest : public PluginTest {
 protected:
  std::unique_ptr<host::Plugin> instance(SweepSync mode) {
    auto p = newInstance();
    p->setProgram(3);
    p->setParameter(ParamSweepSync, sweepSyncValue(mode));
    return p;
  }
  static Stereo play(host::Plugin& p, PortableSignal& signal, int32_t frames) {
    return renderBlocks(signal, frames, 512,
                        [&p](float** in, float** out, int32_t n) { p.processReplacing(in, out, n); });
  }
};

TEST_F(SongSyncTest, InstancesThatHeardDifferentThingsStartASongPositionAlike) {
  const struct {
    SweepSync mode;
    bool same;
  } cases[] = {{SweepSync::Free, false}, {SweepSync::Song, true}, {SweepSync::Tempo, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    auto fresh = instance(c.mode);
    auto used = instance(c.mode);
    // Ten seconds with the transport stopped somewhere else.
    host::SongTransport stopped = host::SongTransport::at(90.0, 128.0, kSecond);
    stopped.playing = false;
    used->setSong(stopped);
    PortableSignal before;
    play(*used, before, 10 * kSecond);
    for (host::Plugin* p : {fresh.get(), used.get()}) p->setSong(host::SongTransport::at(12.5, 128.0, kSecond));
    PortableSignal a, b;
    const Stereo freshOut = play(*fresh, a, 2 * kSecond);
    const Stereo usedOut = play(*used, b, 2 * kSecond);
    EXPECT_EQ(freshOut.left == usedOut.left && freshOut.right == usedOut.right, c.same);
  }
}

// No transport, a stopped one or positions that are no song's: the sweeps run
// as in Free, and a tempo of 0 leaves Tempo running as Song.
TEST_F(SongSyncTest, AHostWithoutAUsableTransportGetsFreeSweeps) {
  const auto song = [](double seconds, double beats, double tempo, double rate, bool playing) {
    return host::SongTransport{playing, rate, seconds, true, beats, true, tempo};
  };
  const struct {
    const char* what;
    SweepSync mode;
    std::optional<host::SongTransport> given;
    SweepSync sameAs;
    std::optional<host::SongTransport> reference;
  } cases[] = {
      {"none", SweepSync::Tempo, std::nullopt, SweepSync::Free, std::nullopt},
      {"stopped", SweepSync::Song, song(3.0, 6.0, 120.0, kSecond, false), SweepSync::Free, std::nullopt},
      {"NaN", SweepSync::Tempo, song(kNaN, kNaN, kNaN, kSecond, true), SweepSync::Free, std::nullopt},
      {"rate 0", SweepSync::Song, song(3.0, kNaN, 120.0, 0.0, true), SweepSync::Free, std::nullopt},
      {"huge", SweepSync::Tempo, song(1e300, -1e300, 1e300, kSecond, true), SweepSync::Free, std::nullopt},
      {"tempo 0", SweepSync::Tempo, song(3.0, 6.0, 0.0, kSecond, true), SweepSync::Song,
       song(3.0, 6.0, 120.0, kSecond, true)},
      {"negative", SweepSync::Tempo, song(-2.5, -5.0, 120.0, kSecond, true), SweepSync::Tempo,
       song(-2.5, -5.0, 120.0, kSecond, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto given = instance(c.mode);
    given->setSong(c.given);
    auto expected = instance(c.sameAs);
    expected->setSong(c.reference);
    PortableSignal a, b;
    const Stereo out = play(*given, a, 3 * kSecond);
    EXPECT_EQ(out.left, play(*expected, b, 3 * kSecond).left);
    for (const float x : out.left) ASSERT_TRUE(std::isfinite(x));
  }
}

// What a host shows and reads back follows the mode: Sweep Sync by name, the
// speeds in Tempo as note lengths.
TEST_F(SongSyncTest, TextsFollowTheMode) {
  EXPECT_EQ(plugin->getParameterName(ParamSweepSync), "Sweep Sync");
  EXPECT_EQ(plugin->getParameterDisplay(ParamSweepSync), "Free");
  plugin->setParameter(ParamInitialPhaseSpeed, 0.5f);
  EXPECT_EQ(plugin->getParameterDisplay(ParamInitialPhaseSpeed), "0.85Hz");
  ASSERT_TRUE(plugin->string2Parameter(ParamSweepSync, "tempo"));
  EXPECT_EQ(plugin->getParameter(ParamSweepSync), 1.0f);
  EXPECT_EQ(plugin->getParameterDisplay(ParamSweepSync), "Tempo");
  EXPECT_EQ(plugin->getParameterDisplay(ParamInitialPhaseSpeed), "1/2T");
  ASSERT_TRUE(plugin->string2Parameter(ParamInitialPhaseSpeed, "1/16D"));
  EXPECT_EQ(plugin->getParameterDisplay(ParamInitialPhaseSpeed), "1/16D");
  EXPECT_FALSE(plugin->string2Parameter(ParamSweepSync, "Always"));
  ASSERT_TRUE(plugin->string2Parameter(ParamSweepSync, "Song"));
  EXPECT_EQ(plugin->getParameter(ParamSweepSync), 0.5f);
  EXPECT_NE(plugin->getParameterDisplay(ParamInitialPhaseSpeed), "1/16D") << "back to a rate";
}

}  // namespace
}  // namespace torvix::test

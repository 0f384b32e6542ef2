// Sweeps that follow the host's song: the fast engine against the reference
// in Song and Tempo sync, a jump, a tempo change on the beat grid, and hosts
// whose transport is stopped, missing or nonsense.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "model/NoteLength.h"
#include "model/Parameters.h"
#include "model/SweepSync.h"
#include "tests/engine/signals.h"
#include "tests/engine/twin.h"

namespace torvix::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A host's song: where each block starts, reported as a playing transport.
struct Song {
  double rate = 44100.0;
  double seconds = 0.0;
  double beats = 0.0;
  double tempo = 120.0;

  Transport transport() const { return {true, true, seconds, true, beats, true, tempo, rate}; }
  void advance(int32_t frames) {
    seconds += frames / rate;
    beats += frames * tempo / 60.0 / rate;
  }
};

// Renders `input` in blocks cycling through `blocks`, each announced by the
// song's transport; `change(at)` may move the song before the block at frame
// `at`.
template <class E, class Change>
Stereo play(E& engine, Song& song, const Stereo& input, const std::vector<int32_t>& blocks, Change change) {
  Stereo output(input.frames());
  size_t next = 0;
  for (int32_t at = 0; at < input.frames();) {
    const int32_t frames = std::min(blocks[next++ % blocks.size()], input.frames() - at);
    change(at, song);
    engine.followTransport(song.transport());
    const float* in[2] = {input.left.data() + at, input.right.data() + at};
    float* out[2] = {output.left.data() + at, output.right.data() + at};
    engine.processReplacing(in, out, frames);
    song.advance(frames);
    at += frames;
  }
  return output;
}
template <class E>
Stereo play(E& engine, Song& song, const Stereo& input, const std::vector<int32_t>& blocks) {
  return play(engine, song, input, blocks, [](int32_t, Song&) {});
}

void setSync(Twin& twin, SweepSync mode) { twin.set(ParamSweepSync, sweepSyncValue(mode)); }

TEST(SongSync, FastEngineMatchesTheReference) {
  const Stereo input = musicalSignal(2 * 44100, 7);
  // Half way, a loop jumps back and the tempo changes.
  const auto loop = [](int32_t at, Song& song) {
    if (at >= 44100 && song.seconds > 1.5) {
      song.seconds = 0.25;
      song.beats = 0.5;
      song.tempo = 97.0;
    }
  };
  for (const SweepSync mode : {SweepSync::Song, SweepSync::Tempo}) {
    for (const double rate : {44100.0, 96000.0}) {
      for (const int32_t block : {1, 31, 512, 4096}) {
        SCOPED_TRACE(::testing::Message()
                     << "mode " << static_cast<int>(mode) << ", rate " << rate << ", block " << block);
        Twin twin;
        twin.applyProgram(3);
        twin.set(ParamBands, 1.0f);
        setSync(twin, mode);
        Song a{rate, 1.25, 3.0, 133.0};
        Song b = a;
        const Stereo expected = play(*twin.reference, a, input, {block}, loop);
        EXPECT_TRUE(sameBits(expected, play(*twin.engine, b, input, {block}, loop)));
        EXPECT_TRUE(sameState(*twin.reference, *twin.engine));
      }
    }
  }
}

// With nothing to follow, Song and Tempo sweep exactly as Free; a tempo the
// host does not give leaves Tempo sweeping as Song.
TEST(SongSync, WithoutAUsableTransportTheSweepsRunAsWithout) {
  const Stereo input = musicalSignal(20000, 3);
  const Transport song{true, true, 3.0, true, 6.0, true, 120.0, 44100.0};
  const struct {
    const char* what;
    SweepSync mode;
    Transport given;
    bool asFree;  // else as Song at `song`
  } cases[] = {
      {"stopped", SweepSync::Song, {false, true, 3.0, true, 6.0, true, 120.0, 44100.0}, true},
      {"stopped", SweepSync::Tempo, {false, true, 3.0, true, 6.0, true, 120.0, 44100.0}, true},
      {"no positions", SweepSync::Tempo, {true, false, 0.0, false, 0.0, false, 0.0, 44100.0}, true},
      {"NaN", SweepSync::Tempo, {true, true, kNaN, true, kNaN, true, kNaN, kNaN}, true},
      {"infinite", SweepSync::Song, {true, true, kInf, true, -kInf, true, kInf, kInf}, true},
      {"huge", SweepSync::Song, {true, true, 1e300, true, -1e300, true, 120.0, 44100.0}, true},
      {"tempo 0", SweepSync::Tempo, {true, true, 3.0, true, 6.0, true, 0.0, 44100.0}, false},
      {"negative tempo", SweepSync::Tempo, {true, true, 3.0, true, 6.0, true, -120.0, 44100.0}, false},
      {"NaN tempo", SweepSync::Tempo, {true, true, 3.0, true, 6.0, true, kNaN, 44100.0}, false},
      {"beats without tempo", SweepSync::Tempo, {true, true, 3.0, true, 6.0, false, 120.0, 44100.0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Twin twin;
    twin.applyProgram(5);
    setSync(twin, c.mode);
    Twin expected;
    expected.applyProgram(5);
    setSync(expected, c.asFree ? SweepSync::Free : SweepSync::Song);
    Stereo actualOut(input.frames()), expectedOut(input.frames());
    for (int32_t at = 0; at < input.frames(); at += 500) {
      const float* in[2] = {input.left.data() + at, input.right.data() + at};
      float* out[2] = {actualOut.left.data() + at, actualOut.right.data() + at};
      float* ref[2] = {expectedOut.left.data() + at, expectedOut.right.data() + at};
      // Only the first block carries a position, so that Song's runs on.
      twin.engine->followTransport(at == 0 ? c.given : Transport{});
      twin.engine->processReplacing(in, out, 500);
      expected.engine->followTransport(at == 0 && !c.asFree ? song : Transport{});
      expected.engine->processReplacing(in, ref, 500);
    }
    EXPECT_TRUE(sameBits(expectedOut, actualOut));
    for (float x : actualOut.left) ASSERT_TRUE(std::isfinite(x));
  }
}

// A jump while playing puts the sweeps where a fresh instance starting there
// has them, and keeps what the lines hold.
TEST(SongSync, AJumpMovesTheSweepsAndKeepsTheTails) {
  for (const SweepSync mode : {SweepSync::Song, SweepSync::Tempo}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Twin looped, fresh;
    for (Twin* twin : {&looped, &fresh}) {
      twin->applyProgram(2);
      twin->set(ParamBands, 1.0f);
      setSync(*twin, mode);
    }
    // A whole number of control periods before the jump, so both update on
    // the same frames after it.
    Song song{44100.0, 0.0, 0.0, 120.0};
    play(*looped.engine, song, whiteNoise(1376 * 32, 1, 0.5f), {1024});
    Song there{44100.0, 10.0, 20.0, 120.0};
    Song again = there;
    const Stereo after = whiteNoise(3 * 32, 2, 0.5f);
    play(*looped.engine, there, after, {96});
    play(*fresh.engine, again, after, {96});
    for (int32_t s = 0; s < kMaxStages; ++s) {
      EXPECT_EQ(looped.engine->stageCoef[s], fresh.engine->stageCoef[s]) << "stage " << s;
      EXPECT_EQ(looped.engine->stageInDelay[s], fresh.engine->stageInDelay[s]) << "stage " << s;
      EXPECT_EQ(looped.engine->stageOutDelay[s], fresh.engine->stageOutDelay[s]) << "stage " << s;
    }
    EXPECT_NE(0, std::memcmp(looped.engine->stageOut[kMaxStages - 1], fresh.engine->stageOut[kMaxStages - 1],
                             sizeof fresh.engine->stageOut[0]));
  }
}

// In Tempo sync a quarter-note sweep is at its Final end on every beat and
// at its Initial end half way between, before and after a tempo change and
// millions of bars into a song.
TEST(SongSync, TempoSweepsStayOnTheBeatGrid) {
  // At 48 kHz a beat at 90 BPM is 1000 control periods and at 120 BPM 750.
  const double finalCoefficient = -0.156371;
  const double initialCoefficient = -0.997154;
  for (const double startBeat : {0.0, 16.0e6}) {
    SCOPED_TRACE(startBeat);
    auto engine = std::make_unique<Engine>();
    engine->initialise(44100.0f);
    engine->setParameter(ParamSweepSync, sweepSyncValue(SweepSync::Tempo));
    engine->setParameter(ParamBands, 0.0f);
    engine->setParameter(ParamInitialPhaseMin, 0.0f);
    engine->setParameter(ParamFinalPhaseMin, 1.0f);
    ASSERT_STREQ(kNoteLengths[11].text, "1/4");
    engine->setParameter(ParamInitialPhaseSpeed, noteLengthValue(11));
    Song song{48000.0, 0.0, startBeat, 90.0};
    for (int beat = 0; beat < 8; ++beat) {
      if (beat == 4) song.tempo = 120.0;
      // The last update of each half beat falls on its last frame.
      for (const double expected : {initialCoefficient, finalCoefficient}) {
        // 90 BPM: 16000 frames a half beat; 120 BPM: 12000.
        const int32_t frames = song.tempo == 90.0 ? 16000 : 12000;
        play(*engine, song, Stereo(frames), {frames});
        EXPECT_NEAR(engine->stageCoef[0], expected, 1e-5) << "beat " << beat;
      }
    }
  }
}

// The same song time gives the same sweep whatever the host's rate: blocks
// at 48 kHz and at 44.1 kHz whose last updates fall on the same song time.
TEST(SongSync, SongTimeNotHostFramesMovesTheSweeps) {
  const auto settingsAt = [](double rate, int32_t frames, double when) {
    auto engine = std::make_unique<Engine>();
    engine->initialise(44100.0f);
    engine->setParameter(ParamSweepSync, sweepSyncValue(SweepSync::Song));
    engine->setParameter(ParamInitialPhaseMin, 0.0f);
    engine->setParameter(ParamFinalPhaseMin, 1.0f);
    engine->setParameter(ParamInitialPhaseSpeed, 0.6f);
    // The update of the block's last frame, frames - 1 after its first.
    Song song{rate, when - (frames - 1) / rate, 0.0, 120.0};
    play(*engine, song, Stereo(frames), {frames});
    return engine->stageCoef[0];
  };
  for (const double when : {20.0, 33.3, 71.9})
    EXPECT_NEAR(settingsAt(48000.0, 5120, when), settingsAt(44100.0, 4704, when), 1e-6) << when;
}

}  // namespace
}  // namespace torvix::test

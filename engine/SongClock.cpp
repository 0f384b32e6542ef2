#include "engine/SongClock.h"

#include <cmath>

namespace torvix {
namespace {

// 2^31 seconds and quarter notes: far beyond any song, and small enough that
// the sweep's angle stays an ordinary double.
constexpr double kLongestSong = 2147483648.0;
constexpr double kFastestTempo = 100000.0;
constexpr double kHighestRate = 100000000.0;

bool plausible(double position) { return std::isfinite(position) && std::fabs(position) <= kLongestSong; }

}  // namespace

void SongClock::follow(const Transport& transport, float timingRate) {
  if (!transport.playing) return;
  const double rate = transport.frameRate;
  const bool rateKnown = rate >= 1.0 && rate <= kHighestRate;
  const double timing = timingRate;
  const bool framesGiven = transport.hasSeconds && plausible(transport.seconds);
  const bool beatsGiven = transport.hasBeats && plausible(transport.beats) && transport.hasTempo &&
                          transport.tempo > 0.0 && transport.tempo <= kFastestTempo && rateKnown;
  if (!framesGiven && !beatsGiven) return;
  // Positions not given this time run on from the last ones.
  const double frames = framesGiven ? transport.seconds * timing : framesAt(0);
  const double beats = beatsGiven ? transport.beats : beatsAt(0);
  if (framesGiven) {
    knowsFrames = true;
    framesPerFrame = rateKnown ? timing / rate : 1.0;
  }
  if (beatsGiven) {
    knowsBeats = true;
    beatsPerFrame = transport.tempo / 60.0 / rate;
  }
  framesBase = frames;
  beatsBase = beats;
  sinceBase = 0;
}

}  // namespace torvix

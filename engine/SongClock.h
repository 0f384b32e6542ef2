// Where the song is at each frame of a block, kept from the transport the
// host last reported: in frames at the engine's timing base (seconds times
// 44,100, whatever the host's rate) and in quarter notes. Between reports, and
// after the transport stops, it runs on from the last report at the rate that
// report gave, so the sweeps move on from where they are.
#pragma once

#include <cstdint>

#include "engine/Transport.h"

namespace torvix {

struct SongClock {
  // Whether a playing transport has given a position (in seconds) and a
  // position in beats with a tempo since the instance was made or forgot
  // what it heard.
  bool knowsFrames = false;
  bool knowsBeats = false;
  // Positions are doubles: a float cannot count the frames of a song.
  double framesBase = 0.0;
  double framesPerFrame = 1.0;
  double beatsBase = 0.0;
  double beatsPerFrame = 0.0;
  // Host frames since the bases were taken.
  int64_t sinceBase = 0;

  // Takes the positions of a playing transport; a stopped one changes
  // nothing. A value outside what a song can hold (not finite, beyond about
  // 68 years, a tempo that is not above 0) counts as not given. [audio-thread]
  void follow(const Transport& transport, float timingRate);
  // The host has processed `frames` more frames. [audio-thread]
  void advance(int32_t frames) { sinceBase += frames; }

  // The song's frame, at the timing base, and its quarter note at frame
  // `frame` (0 = the first frame not yet processed). [audio-thread]
  double framesAt(int32_t frame) const { return framesBase + static_cast<double>(sinceBase + frame) * framesPerFrame; }
  double beatsAt(int32_t frame) const { return beatsBase + static_cast<double>(sinceBase + frame) * beatsPerFrame; }
};

}  // namespace torvix

// The transport a test host plays: a song position at the next block's first
// frame, which every block moves on while it plays. Fields a host leaves out
// of its report are marked as not given; any value may be nonsense, as a
// careless host's are.
#pragma once

#include <cstdint>

namespace torvix::host {

struct SongTransport {
  bool playing = true;
  double rate = 44100.0;  // the host's frames per second
  double seconds = 0.0;
  bool hasBeats = true;
  double beats = 0.0;  // quarter notes
  bool hasTempo = true;
  double tempo = 120.0;  // quarter notes per minute

  // From the song's start at `seconds` and the tempo, with beats to match.
  static SongTransport at(double seconds, double tempo, double rate) {
    return {true, rate, seconds, true, seconds * tempo / 60.0, true, tempo};
  }
  void advance(int64_t frames) {
    if (!playing) return;
    seconds += static_cast<double>(frames) / rate;
    beats += static_cast<double>(frames) * tempo / 60.0 / rate;
  }
};

}  // namespace torvix::host

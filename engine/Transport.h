// The host's transport at the first frame of a block, in one form for every
// plug-in format: each adapter fills in what its host tells and marks the
// rest as unknown. Values come as the host gave them, nonsense included;
// SongClock decides what to trust.
#pragma once

namespace torvix {

struct Transport {
  bool playing = false;
  bool hasSeconds = false;
  double seconds = 0.0;  // the song position
  bool hasBeats = false;
  double beats = 0.0;  // the song position in quarter notes
  bool hasTempo = false;
  double tempo = 0.0;      // quarter notes per minute
  double frameRate = 0.0;  // the host's frames per second; 0 when unknown
};

}  // namespace torvix

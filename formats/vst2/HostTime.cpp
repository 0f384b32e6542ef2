#include "formats/vst2/HostTime.h"

namespace torvix {

Transport transportOf(const vst2::VstTimeInfo& time) {
  Transport transport;
  transport.playing = (time.flags & vst2::kVstTransportPlaying) != 0;
  transport.frameRate = time.sampleRate;
  // A rate of 0 gives a position that is no number; the core takes none.
  transport.hasSeconds = true;
  transport.seconds = time.samplePos / time.sampleRate;
  transport.hasBeats = (time.flags & vst2::kVstPpqPosValid) != 0;
  transport.beats = time.ppqPos;
  transport.hasTempo = (time.flags & vst2::kVstTempoValid) != 0;
  transport.tempo = time.tempo;
  return transport;
}

}  // namespace torvix

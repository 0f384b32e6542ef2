/*
 * Turns a CLAP transport event into the core's Transport, each flag bit becoming a bool and each
 * fixed-point position a double.
 */
#include "formats/clap/HostTransport.h"

namespace torvix::clap {
namespace {

// Beat and second times are fixed point with 31 fraction bits.
constexpr double kFixedPointFactor = 2147483648.0;

}  // namespace

Transport transportOf(const clap_event_transport_t& transport, double sampleRate) {
  Transport result;
  result.playing = (transport.flags & CLAP_TRANSPORT_IS_PLAYING) != 0;
  result.frameRate = sampleRate;
  result.hasSeconds = (transport.flags & CLAP_TRANSPORT_HAS_SECONDS_TIMELINE) != 0;
  // Copied whether or not the flag is set, so it counts only together with hasSeconds. A raw
  // 3221225472 divided by 2147483648 gives 1.5 seconds.
  result.seconds = static_cast<double>(transport.song_pos_seconds) / kFixedPointFactor;
  result.hasBeats = (transport.flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE) != 0;
  result.beats = static_cast<double>(transport.song_pos_beats) / kFixedPointFactor;
  result.hasTempo = (transport.flags & CLAP_TRANSPORT_HAS_TEMPO) != 0;
  result.tempo = transport.tempo;
  return result;
}

}  // namespace torvix::clap

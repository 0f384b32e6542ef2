// The small pictures: the track, the knob, the readout plate and its
// backdrop, and the strip of three tracks.
#pragma once

#include "tools/artgen/Shapes.h"

namespace torvix::artgen {

// An image-list image: its colours and its see-through mask (white).
struct Sprite {
  Bitmap image;
  Bitmap mask;
};

struct TrackColours {
  Colour outline;
  Colour face;
  Colour topRow;      // the row under the outline
  Colour bandTop;     // the lighter band, its upper row
  Colour bandBottom;  // and its lower row
};

// The strip's printed tracks and the bar image were drawn apart and differ a
// little in their greys.
inline constexpr TrackColours kStripTrack{0x3F4040, 0x8F989F, 0x7F808F, 0xC0C8CF, 0xDFE0E0};
inline constexpr TrackColours kBarTrack{0x394141, 0x8B9C9C, 0x7B838B, 0xC5CDCD, 0xDEE6E6};

inline constexpr Colour kStripGap = 0x608090;
inline constexpr Colour kBackdropField = 0x62808E;

// Each painted for the scale's size.
Sprite bar(ArtScale scale);
Sprite knob(ArtScale scale);
Sprite readoutPlate(ArtScale scale);
// Three tracks with the knob printed at the value-0 position.
Bitmap strip(ArtScale scale);
Bitmap readoutBackdrop(ArtScale scale);

}  // namespace torvix::artgen

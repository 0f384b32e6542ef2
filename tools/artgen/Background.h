// The background picture: the field, the caption plates with their
// captions, the track art beneath the slider rows and the title.
#pragma once

#include "platform/Text.h"
#include "tools/artgen/Shapes.h"

namespace torvix::artgen {

inline constexpr Colour kField = 0x668494;

Bitmap background(platform::TextRasterizer& text, ArtScale scale);

// The product name along the bottom, painted over what `target` holds.
void paintTitle(Bitmap& target, platform::TextRasterizer& text, ArtScale scale);

}  // namespace torvix::artgen

/*
 * Reduces a picture to a palette of at most 256 colours and one index per pixel. If its distinct
 * colours fit, they are all kept; otherwise the 96 most frequent stay exact and median cut
 * condenses the rest into the other 160 entries. Each distinct colour is then matched once to its
 * nearest entry, and the pixels go through that table.
 */
#include "tools/artgen/Quantise.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <map>
#include <unordered_map>

namespace torvix::artgen {
namespace {

using ui::Colour;

constexpr size_t kPaletteSize = 256;
constexpr size_t kExact = 96;

struct Weighted {
  Colour colour;
  uint64_t count;
};

// `which` is 0 for red, 1 for green and 2 for blue.
uint32_t channel(Colour c, int which) { return (c >> (16 - 8 * which)) & 0xFF; }

// Median cut: split the box whose widest channel spans most, at the
// weighted median of that channel, until there are `boxes` boxes.
std::vector<Colour> medianCut(std::vector<Weighted> colours, size_t boxes) {
  struct Box {
    size_t begin, end;
  };
  // Boxes are half-open ranges that together cover `colours` without overlap, so sorting inside
  // one leaves the others intact. None may become empty, as the averaging below divides by a box's
  // count.
  std::vector<Box> parts{{0, colours.size()}};
  const auto widest = [&](const Box& box, int& which) {
    uint32_t best = 0;
    which = 0;
    for (int c = 0; c < 3; ++c) {
      uint32_t lo = 255, hi = 0;
      for (size_t i = box.begin; i < box.end; ++i) {
        lo = std::min(lo, channel(colours[i].colour, c));
        hi = std::max(hi, channel(colours[i].colour, c));
      }
      if (hi - lo >= best) {
        best = hi - lo;
        which = c;
      }
    }
    return best;
  };
  while (parts.size() < boxes) {
    size_t chosen = parts.size();
    uint32_t span = 0;
    int which = 0;
    for (size_t p = 0; p < parts.size(); ++p) {
      int c = 0;
      const uint32_t s = widest(parts[p], c);
      // A box of one colour cannot be split. On equal spans the earliest box wins, which keeps the
      // result repeatable.
      if (parts[p].end - parts[p].begin > 1 && s > span) {
        span = s;
        chosen = p;
        which = c;
      }
    }
    // Nothing left to split, so the palette comes out shorter than asked.
    if (chosen == parts.size()) break;
    Box& box = parts[chosen];
    std::sort(colours.begin() + static_cast<std::ptrdiff_t>(box.begin),
              colours.begin() + static_cast<std::ptrdiff_t>(box.end), [which](const Weighted& a, const Weighted& b) {
                return channel(a.colour, which) < channel(b.colour, which);
              });
    uint64_t total = 0;
    for (size_t i = box.begin; i < box.end; ++i) total += colours[i].count;
    uint64_t running = 0;
    size_t split = box.begin + 1;
    // Stops before the last colour so that both halves keep at least one. Counts 5, 1, 1 split
    // after the first, as 2 * 5 >= 7; counts 1, 1, 6 split before the last.
    for (size_t i = box.begin; i < box.end - 1; ++i) {
      running += colours[i].count;
      split = i + 1;
      if (2 * running >= total) break;
    }
    // Taken before box.end is overwritten. The push_back comes last because it may reallocate
    // `parts` and leave `box` dangling.
    const Box upper{split, box.end};
    box.end = split;
    parts.push_back(upper);
  }
  std::vector<Colour> palette;
  for (const Box& box : parts) {
    std::array<uint64_t, 3> sum{};
    uint64_t total = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
      for (int c = 0; c < 3; ++c) sum[static_cast<size_t>(c)] += channel(colours[i].colour, c) * colours[i].count;
      total += colours[i].count;
    }
    // The mean weighted by pixel count, rounded to nearest: a sum of 7 over 2 pixels gives 4.
    const auto mean = [&](size_t c) { return static_cast<uint32_t>((sum[c] + total / 2) / total); };
    palette.push_back(ui::rgb(mean(0), mean(1), mean(2)));
  }
  return palette;
}

uint32_t distance(Colour a, Colour b) {
  uint32_t d = 0;
  for (int c = 0; c < 3; ++c) {
    const int delta = static_cast<int>(channel(a, c)) - static_cast<int>(channel(b, c));
    d += static_cast<uint32_t>(delta * delta);
  }
  return d;
}

}  // namespace

Indexed quantise(const ui::Bitmap& picture) {
  std::map<Colour, uint64_t> histogram;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) ++histogram[picture.pixel(x, y)];
  std::vector<Weighted> colours;
  for (const auto& [colour, count] : histogram) colours.push_back({colour, count});
  // The map yields colours in ascending order and the stable sort keeps that order among equal
  // counts, so the same picture gives the same palette.
  std::stable_sort(colours.begin(), colours.end(),
                   [](const Weighted& a, const Weighted& b) { return a.count > b.count; });

  Indexed out;
  out.width = picture.width();
  out.height = picture.height();
  if (colours.size() <= kPaletteSize) {
    for (const Weighted& w : colours) out.palette.push_back(w.colour);
  } else {
    for (size_t i = 0; i < kExact; ++i) out.palette.push_back(colours[i].colour);
    const std::vector<Colour> rest = medianCut({colours.begin() + kExact, colours.end()}, kPaletteSize - kExact);
    out.palette.insert(out.palette.end(), rest.begin(), rest.end());
  }

  std::unordered_map<Colour, uint8_t> lookup;
  // With every colour in the palette, each finds itself at distance 0 and nothing is lost. Ties go
  // to the lowest index, and 256 entries keep the index within a byte.
  for (const Weighted& w : colours) {
    size_t best = 0;
    for (size_t i = 1; i < out.palette.size(); ++i)
      if (distance(w.colour, out.palette[i]) < distance(w.colour, out.palette[best])) best = i;
    lookup[w.colour] = static_cast<uint8_t>(best);
  }
  // Indices are stored row by row from the top, so pixel (x, y) is at y * width + x.
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) out.indices.push_back(lookup[picture.pixel(x, y)]);
  return out;
}

}  // namespace torvix::artgen

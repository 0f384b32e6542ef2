// The title: wide bold capitals, a blue stroke with white inside and a soft
// white glow, painted at four times the resolution from a distance field and
// averaged down, so every edge is smooth.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tools/artgen/Background.h"

namespace torvix::artgen {
namespace {

// Samples per pixel along each axis, so 16 samples make up one pixel.
constexpr int kScale = 4;
constexpr const char* kTitle = "TORVIX";
constexpr int kEmPixels = 48;  // capitals about 33 pixels high
// Where the title lies at 100 %.
constexpr int kDesignedInkLeft = 5;
constexpr int kDesignedInkRight = 338;
constexpr int kDesignedBaseline = 384;
constexpr int kDesignedAreaLeft = 2;
constexpr int kDesignedAreaTop = 344;
constexpr int kDesignedAreaRight = 342;
constexpr int kDesignedAreaBottom = 388;
constexpr double kDesignedStroke = 1.6;      // pixels of blue inside the outline
constexpr double kDesignedGlowRadius = 1.7;  // pixels; the glow fades over about twice that
constexpr double kGlowStrength = 0.85;
constexpr Colour kStrokeColour = 0x5070AF;
constexpr Colour kInside = 0xFFFFFF;
constexpr Colour kGlow = 0xFFFFFF;

// Two-pass chamfer distance, in grid steps, from every cell to the nearest
// cell where `target` is set.
std::vector<double> distanceTo(const std::vector<bool>& target, int w, int h) {
  // Far above any real distance, yet small enough that adding step costs cannot overflow.
  const double inf = std::numeric_limits<double>::max() / 4;
  std::vector<double> d(target.size());
  for (size_t i = 0; i < target.size(); ++i) d[i] = target[i] ? 0.0 : inf;
  const auto at = [&](int x, int y) -> double& { return d[static_cast<size_t>(y * w + x)]; };
  const double diagonal = std::sqrt(2.0);
  // Lowers a cell to its neighbour's distance plus the step; neighbours off the grid are skipped.
  const auto relax = [&](int x, int y, int dx, int dy, double cost) {
    const int nx = x + dx;
    const int ny = y + dy;
    if (nx >= 0 && nx < w && ny >= 0 && ny < h) at(x, y) = std::min(at(x, y), at(nx, ny) + cost);
  };
  // Going down and to the right, the left neighbour and the three above are already updated in
  // this pass. A cell two columns right of and one row below a set cell gets 1 + 1.41 = 2.41,
  // slightly over the true 2.24.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      relax(x, y, -1, 0, 1);
      relax(x, y, -1, -1, diagonal);
      relax(x, y, 0, -1, 1);
      relax(x, y, 1, -1, diagonal);
    }
  }
  // The reverse order brings in distances from the right and from below, which the first pass
  // could not carry.
  for (int y = h - 1; y >= 0; --y) {
    for (int x = w - 1; x >= 0; --x) {
      relax(x, y, 1, 0, 1);
      relax(x, y, 1, 1, diagonal);
      relax(x, y, 0, 1, 1);
      relax(x, y, -1, 1, diagonal);
    }
  }
  return d;
}

}  // namespace

// Thresholds the enlarged text into a grid of inside and outside samples, measures each sample's
// distance to the other side, and picks stroke, fill or glow from it. The result is mixed with the
// pixels already in `target`, so whatever lies beneath must be painted first, and a second call
// would strengthen the glow.
void paintTitle(Bitmap& target, platform::TextRasterizer& text, ArtScale s) {
  const int titleLeft = s.px(kDesignedInkLeft);
  const int titleRight = s.px(kDesignedInkRight);
  const int baseline = s.px(kDesignedBaseline);
  const int areaLeft = s.px(kDesignedAreaLeft);
  const int areaTop = s.px(kDesignedAreaTop);
  const int areaRight = s.px(kDesignedAreaRight);
  const int areaBottom = s.px(kDesignedAreaBottom);
  const double stroke = kDesignedStroke * s.factor();
  const double glowRadius = kDesignedGlowRadius * s.factor();
  // Scaled to whole pixels first, then enlarged: at 100 % the text is rendered at 48 * 4 = 192.
  const platform::TextMask mask = text.render(kTitle, {"Arial", s.px(kEmPixels) * kScale, true});
  // Starting values are reversed so that the first ink pixel sets both; inkRight is one past the
  // last ink column.
  int inkLeft = mask.width;
  int inkRight = 0;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      // The same threshold decides below which samples are inside, so the measured width matches
      // the painted letters.
      if (mask.at(x, y) < 128) continue;
      inkLeft = std::min(inkLeft, x);
      inkRight = std::max(inkRight, x + 1);
    }
  }
  // Stretched sideways to run from titleLeft to titleRight.
  const double stretch = static_cast<double>((titleRight - titleLeft) * kScale) / (inkRight - inkLeft);
  // The area reaches past the letters to leave room for the glow. At 100 % the grid is 340 * 4 =
  // 1360 by 44 * 4 = 176 samples.
  const int w = (areaRight - areaLeft) * kScale;
  const int h = (areaBottom - areaTop) * kScale;
  const auto sample = [&](int hx, int hy) {
    // Maps the centre of a grid column back to a mask column. At 100 % the area begins (2 - 5) * 4
    // = -12 columns from the title, so hx = 12 is the first column of the letters.
    const double u = inkLeft + ((areaLeft - titleLeft) * kScale + hx + 0.5) / stretch - 0.5;
    // Rows are not stretched: at 100 % the offset is (344 - 384) * 4 = -160, so hy = 160 reads
    // mask row `ascent`.
    const int v = hy + (areaTop - baseline) * kScale + mask.ascent;
    // The last mask column is excluded because the interpolation also reads u0 + 1.
    if (v < 0 || v >= mask.height || u < 0 || u >= mask.width - 1) return 0.0;
    const int u0 = static_cast<int>(u);
    const double f = u - u0;
    return mask.at(u0, v) * (1 - f) + mask.at(u0 + 1, v) * f;
  };
  std::vector<bool> inside(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) inside[static_cast<size_t>(y * w + x)] = sample(x, y) >= 128;
  std::vector<bool> outside(inside.size());
  for (size_t i = 0; i < inside.size(); ++i) outside[i] = !inside[i];
  // Outside samples use the first field for the glow, inside samples the second for the stroke.
  const std::vector<double> toInside = distanceTo(inside, w, h);
  const std::vector<double> toOutside = distanceTo(outside, w, h);

  for (int py = areaTop; py < areaBottom; ++py) {
    for (int px = areaLeft; px < areaRight; ++px) {
      double r = 0, g = 0, b = 0, alpha = 0;
      for (int sy = 0; sy < kScale; ++sy) {
        for (int sx = 0; sx < kScale; ++sx) {
          const size_t i = static_cast<size_t>(((py - areaTop) * kScale + sy) * w + (px - areaLeft) * kScale + sx);
          Colour c;
          double a;
          if (inside[i]) {
            // Distances run between cell centres and the outline lies half a step nearer, hence
            // the 0.5. Along a straight edge at 100 %, distances 1 to 6 give depths up to 1.375
            // and are blue; 7 gives 1.625 and is white.
            const double depth = (toOutside[i] - 0.5) / kScale;
            c = depth < stroke ? kStrokeColour : kInside;
            a = 1.0;
          } else {
            const double away = (toInside[i] - 0.5) / kScale;
            c = kGlow;
            // Gaussian falloff: the opacity is about 0.52 at one glowRadius from the letters and
            // 0.12 at two.
            a = kGlowStrength * std::exp(-(away * away) / (2 * glowRadius * glowRadius));
          }
          // Colours are summed already weighted by their opacity, so the mix below divides by the
          // sample count and not by alpha.
          r += a * ui::red(c);
          g += a * ui::green(c);
          b += a * ui::blue(c);
          alpha += a;
        }
      }
      constexpr double n = kScale * kScale;
      const Colour under = target.pixel(px, py);
      // The share of the old pixel that shows through: an alpha sum of 12 over 16 samples keeps
      // 0.25 of it.
      const double keep = 1 - alpha / n;
      const auto channel = [&](double over, uint32_t u) {
        // Clamped before the conversion, so rounding errors cannot push a channel out of its 8
        // bits.
        return static_cast<uint32_t>(std::lround(std::clamp(over / n + keep * u, 0.0, 255.0)));
      };
      target.setPixel(px, py,
                      ui::rgb(channel(r, ui::red(under)), channel(g, ui::green(under)), channel(b, ui::blue(under))));
    }
  }
}

}  // namespace torvix::artgen

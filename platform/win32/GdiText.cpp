// Text on Windows: GDI draws the line white on black into a DIB section with
// grey-scale anti-aliasing, and the green channel is the coverage.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/Text.h"

namespace torvix::platform {
namespace {

// The first conversion call only counts UTF-16 units, the second fills the string. The explicit
// size matters because a string_view need not end in a null, and a size of 0 is an error to the
// API, hence the early return.
std::wstring widen(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(count), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), count);
  return wide;
}

// Restores what was selected into the device context when it goes.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~Selection() { SelectObject(dc_, previous_); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Owns one GDI object, possibly null. It must outlive any Selection of that object, because GDI
// cannot properly delete an object still selected into a device context.
class GdiObject {
 public:
  explicit GdiObject(HGDIOBJ object) : object_(object) {}
  ~GdiObject() {
    if (object_) DeleteObject(object_);
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  HGDIOBJ get() const { return object_; }

 private:
  HGDIOBJ object_;
};

// Keeps one memory device context for its lifetime; every render selects its font and bitmap into
// it, so calls must not overlap.
class GdiText final : public TextRasterizer {
 public:
  GdiText() : dc_(CreateCompatibleDC(nullptr)) {
    if (!dc_) throw std::runtime_error("GDI gave no device context");
  }
  ~GdiText() override { DeleteDC(dc_); }
  GdiText(const GdiText&) = delete;
  GdiText& operator=(const GdiText&) = delete;

  TextMask render(std::string_view text, const FontSpec& font) override {
    const std::wstring face = widen(font.face);
    // A negative height asks GDI for the em height, as FontSpec means it; a positive one would set
    // the cell height.
    GdiObject hfont(CreateFontW(-font.pixelHeight, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                DEFAULT_PITCH | FF_SWISS, face.c_str()));
    if (!hfont.get()) return {};
    // Declared after hfont so that it is destroyed first: the old font is back in dc_ before hfont
    // is deleted. The bitmap below relies on the same order.
    const Selection fontSelection(dc_, hfont.get());

    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    const std::wstring wide = widen(text);
    const int length = static_cast<int>(wide.size());
    SIZE extent{0, 0};
    GetTextExtentPoint32W(dc_, wide.c_str(), length, &extent);
    // The extent counts advances only; a last glyph may reach past its own.
    int overhang = 0;
    ABC abc{};
    // A negative abcC is how far the glyph reaches past its advance: -2 widens the mask by 2. If
    // the call fails, the overhang stays 0.
    if (length > 0 && GetCharABCWidthsW(dc_, wide.back(), wide.back(), &abc)) overhang = std::max(0, -abc.abcC);

    TextMask mask;
    mask.width = static_cast<int>(extent.cx) + overhang;
    mask.height = static_cast<int>(metrics.tmHeight);
    mask.ascent = static_cast<int>(metrics.tmAscent);
    // Empty text ends here with no coverage but with the font's height and ascent, before a bitmap
    // of zero width is requested.
    if (mask.width <= 0 || mask.height <= 0) {
      mask.width = 0;
      return mask;
    }

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = mask.width;
    info.bmiHeader.biHeight = -mask.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The pixel memory belongs to the bitmap and goes with it, so the coverage is copied out
    // before returning.
    GdiObject dib(CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib.get() || !bits) throw std::runtime_error("GDI gave no drawing surface");
    const Selection dibSelection(dc_, dib.get());
    const size_t count = static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height);
    std::memset(bits, 0, count * 4);
    SetTextColor(dc_, RGB(255, 255, 255));
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    TextOutW(dc_, 0, 0, wide.c_str(), length);
    // GDI may batch drawing calls; the flush completes them before the pixels are read directly.
    GdiFlush();

    const auto* pixels = static_cast<const uint32_t*>(bits);
    mask.coverage.resize(count);
    // At 32 bits a pixel rows have no padding, so one index serves both buffers. A half-covered
    // pixel 0x00808080 gives 0x80, or 128.
    for (size_t i = 0; i < count; ++i) mask.coverage[i] = static_cast<uint8_t>(pixels[i] >> 8);
    return mask;
  }

 private:
  HDC dc_;
};

}  // namespace

std::unique_ptr<TextRasterizer> TextRasterizer::create() { return std::make_unique<GdiText>(); }

}  // namespace torvix::platform

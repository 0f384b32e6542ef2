/*
 * Converts between UTF-8 and UTF-16 one code point at a time, keeping no state between calls.
 * Towards UTF-16, each sequence is decoded, split into a surrogate pair where needed and written
 * to a fixed buffer until a character does not fit. The way back joins pairs and encodes each code
 * point onto a growing string.
 */
#include "formats/vst3/Utf16.h"

#include <algorithm>
#include <cstdint>

namespace torvix::vst3 {
namespace {

// The code point at text[at] and its byte length; a byte that begins no
// well-formed sequence counts alone as Latin-1.
char32_t decodeUtf8(const unsigned char* text, size_t& length) {
  const unsigned char lead = text[0];
  int more = 0;
  char32_t code = lead;
  // Leads 0xF5 to 0xFF fail this test and land in the next branch, where more stays 0, so they
  // count as single bytes.
  if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    code = lead & 0x07u;
  } else if (lead >= 0xE0) {
    more = lead <= 0xEF ? 2 : 0;
    code = lead & 0x0Fu;
  } else if (lead >= 0xC2) {
    more = lead <= 0xDF ? 1 : 0;
    code = lead & 0x1Fu;
  }
  if (more == 0) {
    length = 1;
    return lead;
  }
  for (int i = 1; i <= more; ++i) {
    // Stops at the terminator too, which is no continuation byte.
    if ((text[i] & 0xC0u) != 0x80u) {
      // Only the lead is consumed, so the next byte is decoded afresh: 0xE2 0x41 gives U+00E2,
      // then 'A'.
      length = 1;
      return lead;
    }
    code = (code << 6) | (text[i] & 0x3Fu);
  }
  // Two-byte forms need no check here, as leads 0xC0 and 0xC1 were never accepted.
  const bool overlong = (more == 2 && code < 0x800) || (more == 3 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    length = 1;
    return lead;
  }
  length = static_cast<size_t>(more) + 1;
  return code;
}

void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

void toUtf16(const char* text, char16_t* out, size_t capacity) {
  if (capacity == 0) return;
  size_t used = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text ? text : "");
  while (*bytes) {
    size_t length = 1;
    const char32_t code = decodeUtf8(bytes, length);
    const size_t units = code >= 0x10000 ? 2 : 1;
    // One unit stays reserved for the terminator, so the fill below writes at least one zero.
    if (used + units > capacity - 1) break;
    if (units == 2) {
      // U+1F600 less 0x10000 is 0xF600: the top ten bits give 0xD83D, the low ten 0xDE00.
      out[used++] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out[used++] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out[used++] = static_cast<char16_t>(code);
    }
    bytes += length;
  }
  std::fill(out + used, out + capacity, u'\0');
}

std::string fromUtf16(const char16_t* text, size_t capacity) {
  std::string out;
  if (!text) return out;
  for (size_t i = 0; i < capacity && text[i]; ++i) {
    const char16_t unit = text[i];
    char32_t code = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < capacity && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      code = 0xFFFD;
    }
    appendUtf8(out, code);
  }
  return out;
}

}  // namespace torvix::vst3

#include "host/vst3/Text16.h"

#include "formats/vst3/Utf16.h"

namespace torvix::host {

// The plug-in's own conversions: the host reads and writes the same texts.
std::string toUtf8(const ::vst3::TChar* text, size_t capacity) { return vst3::fromUtf16(text, capacity); }

std::u16string toUtf16(const std::string& text) {
  // No byte gives more than one unit (a four-byte character gives two).
  std::u16string wide(text.size() + 1, u'\0');
  vst3::toUtf16(text.c_str(), wide.data(), wide.size());
  wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
  return wide;
}

void copyToString128(const std::string& text, ::vst3::String128 out) {
  vst3::toUtf16(text.c_str(), out, ::vst3::kString128Units);
}

}  // namespace torvix::host

// The UTF-16 texts of the VST 3 interface as the host's UTF-8 strings.
#pragma once

#include <string>

#include "formats/vst3/abi/Base.h"

namespace torvix::host {

// Up to the terminator or `capacity` units, whichever comes first; unpaired
// surrogates become U+FFFD, bytes that are no UTF-8 are taken as Latin-1.
std::string toUtf8(const vst3::TChar* text, size_t capacity);
std::u16string toUtf16(const std::string& text);
// Truncated to fit String128 with its terminator.
void copyToString128(const std::string& text, vst3::String128 out);

}  // namespace torvix::host

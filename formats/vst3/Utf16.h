// Texts between the plug-in's UTF-8 and the UTF-16 of VST 3's strings.
#pragma once

#include <cstddef>
#include <string>

namespace torvix::vst3 {

// Writes text as UTF-16 into out, at most capacity - 1 units and always
// terminated (nothing for capacity 0); stops before a character that would
// not fit whole. Bytes that are not UTF-8 are taken as Latin-1. Zeros the
// rest of out.
void toUtf16(const char* text, char16_t* out, size_t capacity);
// The UTF-8 of a terminated UTF-16 text, reading at most capacity units;
// unpaired surrogates become U+FFFD.
std::string fromUtf16(const char16_t* text, size_t capacity);

}  // namespace torvix::vst3

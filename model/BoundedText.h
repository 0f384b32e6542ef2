// Every text the plug-in writes into someone else's buffer goes through
// copyText, bounded by the room the caller says it has.
#pragma once

#include <cstddef>

namespace torvix {

// Copies at most capacity - 1 characters of source and always terminates
// (nothing is written when capacity is 0). Reads source no further than that
// either, so an unterminated text is safe. Returns the length written.
size_t copyText(char* destination, const char* source, size_t capacity);

// Appends source to the terminated text in destination, within the same
// capacity; returns the new length.
size_t appendText(char* destination, const char* source, size_t capacity);

}  // namespace torvix

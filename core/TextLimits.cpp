/*
 * Copies text into a bounded buffer, cutting it where needed.
 */
#include "core/TextLimits.h"

namespace torvix {

void copyText(char* destination, const char* source, size_t capacity) {
  // Without this test the terminator would be written past an empty buffer.
  if (capacity == 0) return;
  size_t i = 0;
  // With capacity 4, "Torvix" becomes "Tor".
  for (; i + 1 < capacity && source[i] != '\0'; ++i) destination[i] = source[i];
  destination[i] = '\0';
}

}  // namespace torvix

/*
 * Bounded copying of C strings; appending finds the end of the text, then copies into the room
 * left.
 */
#include "model/BoundedText.h"

namespace torvix {

size_t copyText(char* destination, const char* source, size_t capacity) {
  if (capacity == 0) return 0;
  size_t i = 0;
  for (; i + 1 < capacity && source[i] != '\0'; ++i) destination[i] = source[i];
  destination[i] = '\0';
  return i;
}

size_t appendText(char* destination, const char* source, size_t capacity) {
  size_t used = 0;
  while (used < capacity && destination[used] != '\0') ++used;
  // No terminator within capacity: destination stays untouched and capacity itself comes back.
  if (used == capacity) return used;
  return used + copyText(destination + used, source, capacity - used);
}

}  // namespace torvix

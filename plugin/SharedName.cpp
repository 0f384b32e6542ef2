#include "plugin/SharedName.h"

#include <cstring>
#include <thread>

#include "model/BoundedText.h"

namespace torvix {

void SharedName::assign(const char* text) {
  char bytes[kCapacity] = {};
  copyText(bytes, text, kCapacity);
  uint64_t words[kWords];
  std::memcpy(words, bytes, kCapacity);

  while (writing_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
  const uint32_t next = 1 - current_.load(std::memory_order_relaxed);
  Copy& copy = copies_[next];
  const uint32_t version = copy.version.load(std::memory_order_relaxed);
  copy.version.store(version + 1, std::memory_order_relaxed);
  // Released word by word: a reader that sees any new word also sees the
  // odd version stored before it.
  for (size_t k = 0; k < kWords; ++k) copy.words[k].store(words[k], std::memory_order_release);
  copy.version.store(version + 2, std::memory_order_release);
  current_.store(next, std::memory_order_release);
  writing_.clear(std::memory_order_release);
}

void SharedName::copyTo(char* destination, size_t capacity) const {
  uint64_t words[kWords];
  for (;;) {
    const Copy& copy = copies_[current_.load(std::memory_order_acquire)];
    const uint32_t before = copy.version.load(std::memory_order_acquire);
    // Odd: a writer has moved on to this copy after pointing readers at the
    // other one, which is complete.
    if (before % 2 != 0) continue;
    // Acquired word by word, so the second look at the version comes after
    // them all.
    for (size_t k = 0; k < kWords; ++k) words[k] = copy.words[k].load(std::memory_order_acquire);
    if (copy.version.load(std::memory_order_relaxed) == before) break;
  }
  char bytes[kCapacity];
  std::memcpy(bytes, words, kCapacity);
  bytes[kCapacity - 1] = '\0';
  copyText(destination, bytes, capacity);
}

}  // namespace torvix

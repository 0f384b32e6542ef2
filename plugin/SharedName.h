// A name that is renamed on one thread while any other thread reads it, as
// hosts read program names on worker threads while the user renames one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace torvix {

class SharedName {
 public:
  // 63 characters and the terminator.
  static constexpr size_t kCapacity = 64;

  // [main-thread] Reads at most kCapacity - 1 characters of text, so an
  // unterminated text is safe. Renames on several threads at once are taken
  // one after the other.
  void assign(const char* text);
  // [any-thread] Copies the whole name as it was before or after a rename
  // under way, never a mix of the two, bounded by capacity and terminated.
  // Waits for no writer, takes no lock and allocates nothing.
  void copyTo(char* destination, size_t capacity) const;

 private:
  static constexpr size_t kWords = kCapacity / sizeof(uint64_t);

  // A writer fills the copy readers are not pointed at, then points them at
  // it; a reader checks that the copy it read was not rewritten meanwhile
  // (which takes two renames during one read) and reads again if it was.
  struct Copy {
    std::atomic<uint32_t> version{0};  // odd while a writer fills the copy
    std::atomic<uint64_t> words[kWords]{};
  };

  Copy copies_[2];
  std::atomic<uint32_t> current_{0};
  std::atomic_flag writing_;
};

}  // namespace torvix

// A host buffer of exactly the size a host promises, followed by a guard
// zone; every byte starts as the sentinel. AddressSanitizer catches writes
// beyond the whole allocation, the guard shows writes beyond the promise that
// stay inside it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace torvix::fuzz {

class GuardedBuffer {
 public:
  static constexpr uint8_t kSentinel = 0xA5;
  static constexpr size_t kGuard = 64;

  explicit GuardedBuffer(size_t bound) : bound_(bound), bytes_(std::make_unique<uint8_t[]>(bound + kGuard)) {
    std::fill_n(bytes_.get(), bound + kGuard, kSentinel);
  }

  void* data() { return bytes_.get(); }
  char* text() { return reinterpret_cast<char*>(bytes_.get()); }
  size_t bound() const { return bound_; }

  bool guardIntact() const {
    return std::all_of(bytes_.get() + bound_, bytes_.get() + bound_ + kGuard, [](uint8_t b) { return b == kSentinel; });
  }
  bool untouched() const {
    return std::all_of(bytes_.get(), bytes_.get() + bound_ + kGuard, [](uint8_t b) { return b == kSentinel; });
  }
  // A text written into the first `within` bytes must end inside them.
  bool terminatedIfWritten(size_t within) const {
    const uint8_t* begin = bytes_.get();
    const uint8_t* end = begin + std::min(within, bound_);
    const bool written = std::any_of(begin, end, [](uint8_t b) { return b != kSentinel; });
    return !written || std::find(begin, end, uint8_t{0}) != end;
  }

 private:
  size_t bound_;
  std::unique_ptr<uint8_t[]> bytes_;
};

}  // namespace torvix::fuzz

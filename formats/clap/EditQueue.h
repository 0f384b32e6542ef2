// The editor's gestures on their way to the host: written on the main
// thread, drained into the host's output events by the next process or
// flush, whichever thread that runs on. Single producer, single consumer,
// no lock and no allocation.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace torvix::clap {

struct Edit {
  enum class Kind : uint8_t { Begin, Value, End };
  Kind kind;
  uint32_t param;
  float value;  // Value only
};

class EditQueue {
 public:
  // [main-thread] False when full: the drain has not run for a long while.
  bool push(const Edit& edit) {
    const uint32_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == kCapacity) return false;
    slots_[head % kCapacity] = edit;
    // Sequentially consistent: see ClapPlugin::queueEdit.
    head_.store(head + 1, std::memory_order_seq_cst);
    return true;
  }

  // [any-thread] Whether edits wait to be drained.
  bool pending() const { return head_.load(std::memory_order_seq_cst) != tail_.load(std::memory_order_acquire); }

  // [audio-thread or main-thread, never both at once] The oldest edit, if
  // any, given to `take`; it stays queued when take answers false.
  template <typename Take>
  bool drainOne(Take take) {
    const uint32_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    if (!take(slots_[tail % kCapacity])) return false;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

 private:
  // Room for a long drag between two blocks: a move event per pixel.
  static constexpr uint32_t kCapacity = 1024;
  std::array<Edit, kCapacity> slots_{};
  std::atomic<uint32_t> head_{0};
  std::atomic<uint32_t> tail_{0};
};

}  // namespace torvix::clap

// The editor's gestures on their way to the host: written on the main
// thread, drained into the host's output events by the next process or
// flush, whichever thread that runs on. No lock and no allocation.
//
// Kept per parameter as the latest value and counts of the gestures begun
// and ended, not as a list of every move: however long the host waits
// before it drains, nothing overflows, and the last value and the end of a
// gesture are never lost; a drag between two drains reaches the host as its
// begin, its last value and its end. What the host's try_push refuses of a
// gesture is given up (a host may take no gesture events at all), and an
// end goes only to a host that took the begin; a refused value stays for
// the next drain, and its gesture's end waits behind it.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>

namespace torvix::clap {

struct Edit {
  enum class Kind : uint8_t { Begin, Value, End };
  Kind kind;
  uint32_t param;
  float value;  // Value only
};

template <uint32_t kParams>
class EditQueue {
 public:
  // [main-thread] Every store is sequentially consistent: see
  // ClapPlugin::queueEdit. A parameter out of range is ignored.
  void begin(uint32_t param) {
    if (param < kParams) increment(written_[param].begins);
  }
  void change(uint32_t param, float value) {
    if (param >= kParams) return;
    Written& written = written_[param];
    written.value.store(std::bit_cast<uint32_t>(value), std::memory_order_relaxed);
    increment(written.changes);
  }
  void end(uint32_t param) {
    if (param < kParams) increment(written_[param].ends);
  }

  // [any-thread] Whether edits wait to be drained.
  bool pending() const {
    for (uint32_t param = 0; param < kParams; ++param) {
      const Written& written = written_[param];
      const Sent& sent = sent_[param];
      if (written.begins.load() != sent.begins.load(std::memory_order_relaxed) ||
          written.ends.load() != sent.ends.load(std::memory_order_relaxed) ||
          written.changes.load() != sent.changes.load(std::memory_order_relaxed))
        return true;
    }
    return false;
  }

  // [audio-thread or main-thread, never both at once] Each parameter's
  // edits since the last drain, in their order, given to `send`, which
  // answers whether the host took the edit.
  template <typename Send>
  void drain(Send send) {
    for (uint32_t param = 0; param < kParams; ++param) drainParam(param, send);
  }

 private:
  // Written by the main thread.
  struct Written {
    std::atomic<uint32_t> begins{0};
    std::atomic<uint32_t> ends{0};
    std::atomic<uint32_t> changes{0};
    std::atomic<uint32_t> value{0};
  };
  // Written by the drain; atomic only for pending().
  struct Sent {
    std::atomic<uint32_t> begins{0};
    std::atomic<uint32_t> ends{0};
    std::atomic<uint32_t> changes{0};
    bool hostInGesture = false;  // took a begin whose end it has not had
  };

  static void increment(std::atomic<uint32_t>& count) { count.store(count.load(std::memory_order_relaxed) + 1); }

  // The main thread writes a gesture's begin, then its values, then its
  // end; read here in the reverse order, an end seen has its last value
  // seen, and a value seen has its begin seen.
  template <typename Send>
  void drainParam(uint32_t param, Send& send) {
    const Written& written = written_[param];
    Sent& sent = sent_[param];
    const uint32_t ends = written.ends.load(std::memory_order_acquire);
    const uint32_t changes = written.changes.load(std::memory_order_acquire);
    const float value = std::bit_cast<float>(written.value.load(std::memory_order_relaxed));
    const uint32_t begins = written.begins.load(std::memory_order_acquire);
    const uint32_t sentBegins = sent.begins.load(std::memory_order_relaxed);
    const uint32_t sentEnds = sent.ends.load(std::memory_order_relaxed);
    const bool wasInGesture = sentBegins != sentEnds;
    auto tell = [&](Edit::Kind kind) { return send(Edit{kind, param, value}); };

    if (begins != sentBegins && !wasInGesture) sent.hostInGesture = tell(Edit::Kind::Begin);
    sent.begins.store(begins, std::memory_order_relaxed);
    if (changes != sent.changes.load(std::memory_order_relaxed)) {
      if (!tell(Edit::Kind::Value)) return;
      sent.changes.store(changes, std::memory_order_relaxed);
    }
    if (ends == sentEnds) return;
    if (sent.hostInGesture) tell(Edit::Kind::End);
    sent.hostInGesture = false;
    sent.ends.store(ends, std::memory_order_relaxed);
    // Begun again after the end just told: a gesture in progress.
    if (begins != ends) sent.hostInGesture = tell(Edit::Kind::Begin);
  }

  std::array<Written, kParams> written_{};
  std::array<Sent, kParams> sent_{};
};

}  // namespace torvix::clap

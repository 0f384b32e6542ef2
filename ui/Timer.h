// A message-driven timer: whoever owns the window's event source calls tick
// every interval milliseconds, from the window's creation to its release.
#pragma once

#include <functional>

namespace torvix::ui {

class Timer {
 public:
  explicit Timer(int intervalMs) : interval_(intervalMs) {}

  int interval() const { return interval_; }
  void tick() {
    if (OnTimer) OnTimer(*this);
  }

  std::function<void(Timer& sender)> OnTimer;

 private:
  int interval_;
};

}  // namespace torvix::ui

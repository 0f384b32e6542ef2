/*
 * Keeps the plug-in's descriptor handlers and timers and calls them when the host runs service().
 * Nothing here starts a thread or waits, so handlers run on the thread that calls service(), and a
 * timer fires no sooner than the next round after it falls due.
 */
#include "host/vst3/RunLoop.h"

#include <algorithm>

#if !defined(_WIN32)
#include <poll.h>
#endif

namespace torvix::host {

vst3::tresult VST3_API RunLoop::registerEventHandler(vst3::IEventHandler* handler, vst3::FileDescriptor fd) {
  if (!handler || fd < 0) return vst3::kInvalidArgument;
  // Only the descriptor must be unique; one handler may watch several.
  for (const Handler& known : handlers_)
    if (known.fd == fd) return vst3::kInvalidArgument;
  handlers_.push_back({ComPtr<vst3::IEventHandler>::share(handler), fd});
  return vst3::kResultOk;
}

// Drops every descriptor the handler watches, and fails when it has none.
vst3::tresult VST3_API RunLoop::unregisterEventHandler(vst3::IEventHandler* handler) {
  const auto gone = std::remove_if(handlers_.begin(), handlers_.end(),
                                   [&](const Handler& known) { return known.handler.get() == handler; });
  if (gone == handlers_.end()) return vst3::kInvalidArgument;
  handlers_.erase(gone, handlers_.end());
  return vst3::kResultOk;
}

vst3::tresult VST3_API RunLoop::registerTimer(vst3::ITimerHandler* handler, vst3::TimerInterval milliseconds) {
  if (!handler || milliseconds == 0) return vst3::kInvalidArgument;
  const auto interval = std::chrono::milliseconds(milliseconds);
  timers_.push_back(
      {ComPtr<vst3::ITimerHandler>::share(handler), milliseconds, std::chrono::steady_clock::now() + interval});
  return vst3::kResultOk;
}

vst3::tresult VST3_API RunLoop::unregisterTimer(vst3::ITimerHandler* handler) {
  const auto gone = std::remove_if(timers_.begin(), timers_.end(),
                                   [&](const Timer& known) { return known.handler.get() == handler; });
  if (gone == timers_.end()) return vst3::kInvalidArgument;
  timers_.erase(gone, timers_.end());
  return vst3::kResultOk;
}

void RunLoop::service(bool fireAllTimers) {
  // Copies: a handler may unregister anything, itself included, while it
  // runs, and the copy keeps it alive until its call returns.
#if !defined(_WIN32)
  const std::vector<Handler> handlers = handlers_;
  for (const Handler& known : handlers) {
    // Checked against the live list, since a handler called earlier in this round may have removed
    // this one. The descriptor is compared too, as the same handler can be registered for another.
    const bool stillRegistered = std::any_of(handlers_.begin(), handlers_.end(), [&](const Handler& h) {
      return h.handler.get() == known.handler.get() && h.fd == known.fd;
    });
    if (!stillRegistered) continue;
    pollfd watched{known.fd, POLLIN, 0};
    // A timeout of 0 makes poll return at once, so an idle descriptor never holds up the round.
    if (poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN)) known.handler->onFDIsSet(known.fd);
  }
#endif
  const auto now = std::chrono::steady_clock::now();
  const std::vector<Timer> timers = timers_;
  for (const Timer& timer : timers) {
    if (!fireAllTimers && timer.due > now) continue;
    const auto registered = std::find_if(timers_.begin(), timers_.end(),
                                         [&](const Timer& t) { return t.handler.get() == timer.handler.get(); });
    if (registered == timers_.end()) continue;
    // Set before onTimer, which may change timers_ and leave this iterator invalid. The next due
    // time counts from now, so missed intervals do not pile up: a 10 ms timer served 35 ms late
    // fires once, then is due 10 ms after this round.
    registered->due = now + std::chrono::milliseconds(timer.milliseconds);
    timer.handler->onTimer();
  }
}

std::vector<vst3::TimerInterval> RunLoop::timerIntervals() const {
  std::vector<vst3::TimerInterval> intervals;
  for (const Timer& timer : timers_) intervals.push_back(timer.milliseconds);
  return intervals;
}

}  // namespace torvix::host

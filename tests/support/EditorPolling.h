// Waiting for what an editor's window shows, as a host that keeps servicing
// it would: the same for every format's editor host.
#pragma once

#include <chrono>
#include <thread>

namespace torvix::test {

// Services the open editor through `editorHost` (idleOnce, then a capture
// of its parent window) every `interval` until `shows` holds for what the
// window shows; false after a generous time.
template <typename EditorHost, typename Shows>
bool eventuallyShows(EditorHost& editorHost, std::chrono::milliseconds interval, Shows shows) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    editorHost.idleOnce();
    if (shows(editorHost.parent()->capture())) return true;
    std::this_thread::sleep_for(interval);
  }
  return false;
}

}  // namespace torvix::test

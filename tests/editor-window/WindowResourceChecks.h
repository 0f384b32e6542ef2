// What the editor-window tests expect of the window system's count: opening
// and closing an editor again and again leaves nothing behind.
#pragma once

#include <gtest/gtest.h>

#include <iostream>

#include "tests/editor-window/WindowResources.h"

namespace torvix::test {

// What this process holds now; a test failure where it cannot be counted.
inline WindowResources countedWindowResources() {
  WindowResources counted;
  EXPECT_TRUE(countWindowResources(counted)) << "the window system cannot count its resources";
  return counted;
}

// Allocator and font caches settle during a warm-up; what remains is noise:
// a few pages, or once a megabyte when a loaded X server lets replies pile up
// in the connection's buffers. A window or a layout left behind per cycle
// costs over 500 kB each, hundreds of megabytes over the cycles.
inline constexpr size_t kMemoryNoiseKb = 4096;

// After `cycles` opens and closes the process holds what it held before.
inline void expectNoGrowth(const WindowResources& before, const WindowResources& after, int cycles) {
  std::cout << "after " << cycles << " cycles: before " << before << "; after " << after << '\n';
  EXPECT_TRUE(after.sameWindowSystemShare(before)) << "before: " << before << "; after: " << after;
  EXPECT_LE(after.memoryKb, before.memoryKb + kMemoryNoiseKb) << "before: " << before << "; after: " << after;
}

}  // namespace torvix::test

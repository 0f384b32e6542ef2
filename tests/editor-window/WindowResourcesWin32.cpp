// The windows of this thread, top-level and inside them, and the memory the
// process has committed.
// psapi.h needs the declarations of windows.h before it.
#include <windows.h>

#include <psapi.h>

#include "tests/editor-window/WindowResources.h"

namespace torvix::test {
namespace {

BOOL CALLBACK countChild(HWND, LPARAM total) {
  ++*reinterpret_cast<long*>(total);
  return TRUE;
}

BOOL CALLBACK countTopLevel(HWND window, LPARAM total) {
  ++*reinterpret_cast<long*>(total);
  EnumChildWindows(window, countChild, total);
  return TRUE;
}

}  // namespace

bool countWindowResources(WindowResources& counted) {
  long windows = 0;
  EnumThreadWindows(GetCurrentThreadId(), countTopLevel, reinterpret_cast<LPARAM>(&windows));
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory)) return false;
  counted.connections = 0;
  counted.objects = windows;
  counted.memoryKb = memory.PagefileUsage / 1024;
  return true;
}

}  // namespace torvix::test

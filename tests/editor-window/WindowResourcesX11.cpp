// The X server's own count of what this process's connections hold, through
// the X-Resource extension.
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/editor-window/WindowResources.h"

namespace torvix::test {
namespace {

size_t residentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  size_t value = 0;
  while (status >> key) {
    if (key == "VmRSS:" && status >> value) return value;
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

}  // namespace

bool countWindowResources(WindowResources& counted) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  int event = 0, error = 0;
  bool ok = XResQueryExtension(display, &event, &error) != 0;
  long connections = 0, objects = 0;
  XResClientIdSpec everyPid{0, XRES_CLIENT_ID_PID_MASK};
  long found = 0;
  XResClientIdValue* ids = nullptr;
  if (ok) ok = XResQueryClientIds(display, 1, &everyPid, &found, &ids) == Success;
  for (long i = 0; ok && i < found; ++i) {
    if (XResGetClientPid(&ids[i]) != getpid()) continue;
    // The asking connection is among them, alike in every count.
    ++connections;
    int types = 0;
    XResType* counts = nullptr;
    // Unlike the query above, this one answers non-zero on success.
    if (XResQueryClientResources(display, ids[i].spec.client, &types, &counts) == 0) {
      ok = false;
      break;
    }
    for (int t = 0; t < types; ++t) objects += static_cast<long>(counts[t].count);
    XFree(counts);
  }
  if (ids) XResClientIdsDestroy(found, ids);
  XCloseDisplay(display);
  if (!ok) return false;
  counted.connections = connections;
  counted.objects = objects;
  counted.memoryKb = residentKb();
  return true;
}

}  // namespace torvix::test

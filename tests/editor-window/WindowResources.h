// What this process holds of the window system, to show that opening and
// closing the editor leaves nothing behind.
#pragma once

#include <cstddef>
#include <ostream>

namespace torvix::test {

struct WindowResources {
  long connections = 0;  // X11: this process's clients of the server; Windows: 0
  long objects = 0;      // X11: their windows, pixmaps, GCs, ...; Windows: this thread's windows
  size_t memoryKb = 0;   // resident (X11) or committed (Windows) memory

  bool sameWindowSystemShare(const WindowResources& other) const {
    return connections == other.connections && objects == other.objects;
  }
};

inline std::ostream& operator<<(std::ostream& out, const WindowResources& r) {
  return out << r.connections << " connections, " << r.objects << " objects, " << r.memoryKb << " kB";
}

// Counted by the server (X-Resource extension) or by the window manager of
// the system; false when this window system cannot tell.
bool countWindowResources(WindowResources& counted);

}  // namespace torvix::test

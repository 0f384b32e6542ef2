#include "engine/ZeroPages.h"

#include <new>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace torvix {

#ifdef _WIN32

// Committed pages are charged against the page file at once but enter the
// working set, zeroed, only when first touched.
ZeroPages::ZeroPages(size_t bytes)
    : data_(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)), bytes_(bytes) {
  if (!data_) throw std::bad_alloc();
}

ZeroPages::~ZeroPages() { VirtualFree(data_, 0, MEM_RELEASE); }

#else

ZeroPages::ZeroPages(size_t bytes)
    : data_(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)),
      bytes_(bytes) {
  if (data_ == MAP_FAILED) throw std::bad_alloc();
  // A huge page would bring in 2 MB at the first touch of any of it: the
  // lines of stages that never run, and a pause on the audio thread while
  // the system zeroes it. Advice only: where it is refused nothing changes.
  madvise(data_, bytes, MADV_NOHUGEPAGE);
}

ZeroPages::~ZeroPages() { munmap(data_, bytes_); }

#endif

}  // namespace torvix

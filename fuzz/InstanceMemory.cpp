// Every input makes a new instance, about 10 MB since the delay lines live
// inside it. The address sanitizer maps and unmaps a block that large for
// every allocation, which costs milliseconds per input. These replacements
// keep the last large block when it is freed, poisoned so that any use after
// effClose is still reported, and hand it out again for the next instance:
// the fuzzer then runs tens of times faster. The fuzzer is single-threaded.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kLarge = std::size_t{1} << 20;
constexpr int kTracked = 4;

struct Block {
  void* at = nullptr;
  std::size_t size = 0;
};

Block live[kTracked];
Block spare;

void* allocate(std::size_t size) {
  if (size >= kLarge && spare.at && spare.size == size) {
    for (Block& slot : live) {
      if (slot.at) continue;
      slot = spare;
      spare = {};
      ASAN_UNPOISON_MEMORY_REGION(slot.at, size);
      return slot.at;
    }
  }
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  if (size >= kLarge) {
    for (Block& slot : live) {
      if (slot.at) continue;
      slot = {p, size};
      break;
    }
  }
  return p;
}

void release(void* p) {
  if (!p) return;
  for (Block& slot : live) {
    if (slot.at != p) continue;
    if (spare.at) std::free(spare.at);
    spare = slot;
    slot = {};
    ASAN_POISON_MEMORY_REGION(spare.at, spare.size);
    return;
  }
  std::free(p);
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
  const auto a = static_cast<std::size_t>(align);
  void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }

void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

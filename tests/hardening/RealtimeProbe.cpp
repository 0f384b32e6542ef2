/*
 * Counts the allocations, releases and lock calls a thread makes while a RealtimeProbe exists on
 * it. The linker-wrapped C functions and the replaced operators new and delete note each call in
 * thread-local counters and then go on to the real function, so the program behaves as before. The
 * constructor clears the counters and arms them, the destructor disarms them, and counts() reads
 * them in between.
 */
#include "tests/hardening/RealtimeProbe.h"

#include <pthread.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace torvix::test {
namespace {

// Per thread, so work done by other threads is not counted.
thread_local bool armed = false;
thread_local RealtimeCounts seen;

void noteAllocation() {
  if (armed) ++seen.allocations;
}
void noteRelease() {
  if (armed) ++seen.releases;
}
void noteLock() {
  if (armed) ++seen.locks;
}

}  // namespace

RealtimeProbe::RealtimeProbe() {
  // Cleared before arming, so each probe starts from zero. Use one probe per thread at a time: a
  // second would wipe the first one's counts, and its end would disarm both.
  seen = {};
  armed = true;
}

RealtimeProbe::~RealtimeProbe() { armed = false; }

// A copy of the calling thread's counters, so it has to be called on the thread that made the
// probe.
RealtimeCounts RealtimeProbe::counts() const { return seen; }

}  // namespace torvix::test

// The linker sends every call of these from the program's own objects and
// static libraries here (--wrap); __real_ is the C library's function.
extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* p, size_t size);
void* __real_aligned_alloc(size_t align, size_t size);
int __real_posix_memalign(void** p, size_t align, size_t size);
void __real_free(void* p);
int __real_pthread_mutex_lock(pthread_mutex_t* mutex);
int __real_pthread_mutex_trylock(pthread_mutex_t* mutex);
int __real_pthread_rwlock_rdlock(pthread_rwlock_t* lock);
int __real_pthread_rwlock_wrlock(pthread_rwlock_t* lock);
int __real_pthread_spin_lock(pthread_spinlock_t* lock);

void* __wrap_malloc(size_t size) {
  torvix::test::noteAllocation();
  return __real_malloc(size);
}
void* __wrap_calloc(size_t count, size_t size) {
  torvix::test::noteAllocation();
  return __real_calloc(count, size);
}
void* __wrap_realloc(void* p, size_t size) {
  // Counts as one allocation whether the block grows, shrinks or moves.
  torvix::test::noteAllocation();
  return __real_realloc(p, size);
}
void* __wrap_aligned_alloc(size_t align, size_t size) {
  torvix::test::noteAllocation();
  return __real_aligned_alloc(align, size);
}
int __wrap_posix_memalign(void** p, size_t align, size_t size) {
  torvix::test::noteAllocation();
  return __real_posix_memalign(p, align, size);
}
void __wrap_free(void* p) {
  // Freeing null does nothing, so it is not counted as a release.
  if (p) torvix::test::noteRelease();
  __real_free(p);
}
int __wrap_pthread_mutex_lock(pthread_mutex_t* mutex) {
  torvix::test::noteLock();
  return __real_pthread_mutex_lock(mutex);
}
int __wrap_pthread_mutex_trylock(pthread_mutex_t* mutex) {
  // An attempt counts even when the lock is not obtained.
  torvix::test::noteLock();
  return __real_pthread_mutex_trylock(mutex);
}
int __wrap_pthread_rwlock_rdlock(pthread_rwlock_t* lock) {
  torvix::test::noteLock();
  return __real_pthread_rwlock_rdlock(lock);
}
int __wrap_pthread_rwlock_wrlock(pthread_rwlock_t* lock) {
  torvix::test::noteLock();
  return __real_pthread_rwlock_wrlock(lock);
}
int __wrap_pthread_spin_lock(pthread_spinlock_t* lock) {
  torvix::test::noteLock();
  return __real_pthread_spin_lock(lock);
}
}

// The replaced global operators: the standard library's own allocations
// (containers, strings, function objects) come through these, also from
// inside the shared C++ library.
namespace {

void* allocate(size_t size) {
  torvix::test::noteAllocation();
  // Calls the real malloc directly; going through the wrapper would count the allocation twice.
  // operator new must return a non-null pointer even for size 0, hence the 1.
  if (void* p = __real_malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* allocateAligned(size_t size, std::align_val_t align) {
  torvix::test::noteAllocation();
  void* p = nullptr;
  // Memory from posix_memalign is given back with plain free, so release() serves both kinds of
  // allocation.
  if (__real_posix_memalign(&p, static_cast<size_t>(align), size == 0 ? 1 : size) == 0) return p;
  throw std::bad_alloc();
}

void release(void* p) {
  if (p) torvix::test::noteRelease();
  __real_free(p);
}

}  // namespace

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
// Turns the exception from allocate() into the null pointer that nothrow callers expect.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
// Forwards to the single-object form, which does the counting, so the call is counted once.
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
// The sized and aligned forms ignore their extra arguments, since free needs only the pointer.
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { release(p); }

// The floating-point control registers of the calling thread, and the
// states hosts are known to leave them in.
#pragma once

#include <xmmintrin.h>

#include <cstdint>

namespace torvix::test {

struct FloatRegisters {
  unsigned int mxcsr;  // without its sticky exception flags
  uint16_t x87;

  static FloatRegisters current() {
    FloatRegisters r{_mm_getcsr() & ~0x3Fu, 0};
    __asm__ volatile("fnstcw %0" : "=m"(r.x87));
    return r;
  }
  void load() const {
    _mm_setcsr(mxcsr);
    __asm__ volatile("fldcw %0" : : "m"(x87) : "memory");
  }
  bool operator==(const FloatRegisters&) const = default;
};

struct HostFloatState {
  const char* name;
  FloatRegisters registers;
};

inline constexpr HostFloatState kHostFloatStates[] = {
    // Invalid operation, divide by zero and overflow unmasked on both units.
    {"exceptions unmasked", {0x1900, 0x1332}},
    {"flush to zero, denormals are zero", {0x1F80 | 0x8000 | 0x0040, 0x037F}},
    {"round down", {0x1F80 | 0x2000, 0x077F}},
    {"round toward zero", {0x1F80 | 0x6000, 0x0F7F}},
};

// Runs call in `state`; true when it left the registers as it found them
// (as the processor holds them: x87 reads back its reserved bit set). The
// caller's own registers are back on return.
template <typename Call>
bool leavesAsFound(const FloatRegisters& state, Call call) {
  const FloatRegisters saved = FloatRegisters::current();
  state.load();
  const FloatRegisters found = FloatRegisters::current();
  call();
  const FloatRegisters left = FloatRegisters::current();
  saved.load();
  return left == found;
}

}  // namespace torvix::test

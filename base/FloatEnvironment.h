// The floating-point environment the plug-in computes in, whatever the host's
// thread was left in: round to nearest, every exception masked, results below
// the normal range flushed to zero (the engine's audio routines always did).
// Hosts run with exceptions unmasked, with the rounding mode changed or, on
// Windows, with the x87 unit at 24-bit precision; the runtime's exp and cos
// run on the x87 unit there, so its control word is set too. Every entry
// from the host holds one of these; the host's MXCSR and x87 control word
// are given back on return.
#pragma once

#include <xmmintrin.h>

#include <cstdint>

#if defined(_WIN32) || defined(__i386__)
#define TORVIX_X87_RUNTIME 1
#endif

namespace torvix {

class FloatEnvironment {
 public:
  // All six exception masks, round to nearest, flush to zero; subnormal
  // inputs stay as they are.
  static constexpr unsigned int kMxcsr = _MM_MASK_MASK | _MM_ROUND_NEAREST | _MM_FLUSH_ZERO_ON;
#if TORVIX_X87_RUNTIME
  // All six exception masks, 64-bit precision, round to nearest: what the
  // runtime starts a program with, and what its exp and cos give the same
  // bits under as every other target's.
  static constexpr uint16_t kX87 = 0x037F;
#endif

  // Reads each register once and writes only one that differs.
  FloatEnvironment() : mxcsr_(_mm_getcsr()) {
    if (mxcsr_ != kMxcsr) _mm_setcsr(kMxcsr);
#if TORVIX_X87_RUNTIME
    __asm__ volatile("fnstcw %0" : "=m"(x87_));
    if (x87_ != kX87) loadX87(kX87);
#endif
  }

  // The host's own registers, its sticky exception flags included.
  ~FloatEnvironment() {
    if (_mm_getcsr() != mxcsr_) _mm_setcsr(mxcsr_);
#if TORVIX_X87_RUNTIME
    if (x87_ != kX87) loadX87(x87_);
#endif
  }

  FloatEnvironment(const FloatEnvironment&) = delete;
  FloatEnvironment& operator=(const FloatEnvironment&) = delete;

 private:
#if TORVIX_X87_RUNTIME
  static void loadX87(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word) : "memory"); }
  uint16_t x87_ = 0;
#endif
  unsigned int mxcsr_;
};

}  // namespace torvix

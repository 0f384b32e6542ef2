// The audio routines run with results too small for a normal float flushed
// to zero, whatever mode the calling thread is in. A recursion decaying
// towards silence, or a chain of stages held at their gain floor, otherwise
// fills the lines and the output with subnormal numbers, each of which costs
// the host's audio thread a hundred cycles or more on x86. Only such results
// change; the caller's own setting is restored on return. Inside the
// plug-in's floating-point environment (FloatEnvironment.h) the mode is on
// already and this costs one read.
#pragma once

#include <xmmintrin.h>

namespace torvix {

class FlushToZero {
 public:
  FlushToZero() : saved_(_mm_getcsr()) {
    if (!on()) _mm_setcsr(saved_ | _MM_FLUSH_ZERO_ON);
  }
  ~FlushToZero() {
    if (!on()) _mm_setcsr(saved_);
  }
  FlushToZero(const FlushToZero&) = delete;
  FlushToZero& operator=(const FlushToZero&) = delete;

 private:
  bool on() const { return (saved_ & _MM_FLUSH_ZERO_ON) != 0; }
  unsigned int saved_;
};

}  // namespace torvix

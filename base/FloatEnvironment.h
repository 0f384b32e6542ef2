// The floating-point environment the plug-in computes in, whatever the host's
// thread was left in: round to nearest, every exception masked, results below
// the normal range flushed to zero (the engine's audio routines always did).
// Hosts run with exceptions unmasked, with the rounding mode changed or, on
// Windows, with the x87 unit at 24-bit precision; the runtime's exp and cos
// run on the x87 unit there, so its control word is set too. Every entry
// from the host holds one of these; the host's MXCSR and x87 control word
// are given back on return.
//
// The x87 unit raises an unmasked exception at the next x87 instruction
// after its flag was set, not at the one that set it: a host that unmasks
// the precision or the denormal exception, given its control word back over
// the flags the plug-in's own arithmetic set, traps in its own code. Where
// the plug-in set a flag the host's word unmasks, the host gets its own
// flags back with its word.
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
    if (x87_ != kX87) {
      x87Status_ = x87Status();
      loadX87(kX87);
    }
#endif
  }

  // The host's own registers, its sticky exception flags included.
  ~FloatEnvironment() {
    if (_mm_getcsr() != mxcsr_) _mm_setcsr(mxcsr_);
#if TORVIX_X87_RUNTIME
    if (x87_ != kX87) giveBackX87();
#endif
  }

  FloatEnvironment(const FloatEnvironment&) = delete;
  FloatEnvironment& operator=(const FloatEnvironment&) = delete;

 private:
#if TORVIX_X87_RUNTIME
  static constexpr uint16_t kX87Flags = 0x003F;
  // The exception flags, the stack fault, the error summary and its busy
  // copy; the condition codes and the stack top are the unit's present
  // state, not the host's.
  static constexpr uint16_t kX87ExceptionState = 0x80FF;

  // What fnstenv stores and fldenv loads in 32-bit protected mode, the
  // format both targets' compilers use.
  struct X87Environment {
    uint16_t control, reserved0;
    uint16_t status, reserved1;
    uint16_t tags, reserved2;
    uint32_t instruction, instructionSelector, operand, operandSelector;
  };
  static_assert(sizeof(X87Environment) == 28);

  static void loadX87(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word) : "memory"); }
  static uint16_t x87Status() {
    uint16_t status;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    return status;
  }

  // Only the plug-in's flags that the host's word unmasks need the slower
  // way; the rest stay set, as sticky flags of masked exceptions do. The
  // stack's tags and top go back as they are now: on win32 a float result
  // may already be on the stack.
  void giveBackX87() const {
    const uint16_t added = x87Status() & ~x87Status_ & kX87Flags;
    if (!(added & ~x87_)) {
      loadX87(x87_);
      return;
    }
    X87Environment environment;
    __asm__ volatile("fnstenv %0" : "=m"(environment));
    environment.control = x87_;
    environment.status =
        static_cast<uint16_t>((environment.status & ~kX87ExceptionState) | (x87Status_ & kX87ExceptionState));
    __asm__ volatile("fldenv %0" : : "m"(environment) : "memory");
  }

  uint16_t x87_ = 0;
  uint16_t x87Status_ = 0;
#endif
  unsigned int mxcsr_;
};

}  // namespace torvix

// CPU identification and the operating system's saved register state, the
// same on Linux, win32 and win64: a width is usable only when the processor
// has its instructions and the OS saves and restores its registers on every
// thread switch (XCR0, read with XGETBV once CPUID says the OS enabled it).
#include <cpuid.h>

#include <cstdint>

#include "engine/VectorWidth.h"

namespace torvix {

namespace {

struct Features {
  bool avx2 = false;
  bool avx512f = false;
};

uint64_t savedRegisterState() {
  uint32_t low = 0;
  uint32_t high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (static_cast<uint64_t>(high) << 32) | low;
}

Features detect() {
  Features f;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid_max(0, nullptr) < 7) return f;
  __cpuid(1, eax, ebx, ecx, edx);
  const bool osSaves = (ecx & bit_OSXSAVE) != 0;
  const bool avx = (ecx & bit_AVX) != 0;
  if (!osSaves || !avx) return f;
  const uint64_t xcr0 = savedRegisterState();
  constexpr uint64_t kXmmYmm = 0x6;      // SSE and AVX state
  constexpr uint64_t kOpmaskZmm = 0xE0;  // AVX-512 opmask and upper ZMM state
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  const bool ymmSaved = (xcr0 & kXmmYmm) == kXmmYmm;
  f.avx2 = ymmSaved && (ebx & bit_AVX2) != 0;
  f.avx512f = f.avx2 && (xcr0 & kOpmaskZmm) == kOpmaskZmm && (ebx & bit_AVX512F) != 0;
  return f;
}

}  // namespace

bool processorRuns(VectorWidth width) {
  static const Features features = detect();
  switch (width) {
    case VectorWidth::Avx2:
      return features.avx2;
    case VectorWidth::Avx512:
      return features.avx512f;
    case VectorWidth::Sse2:
      break;
  }
  return true;
}

}  // namespace torvix

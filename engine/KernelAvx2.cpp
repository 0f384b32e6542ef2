// The stage chain at AVX2 width, compiled with -mavx2.
#include "engine/Schedule.h"

#if !XSIMD_WITH_AVX2
#error "this unit must be compiled for AVX2"
#endif

namespace torvix::detail {

void runChainAvx2(const ChainJob& job) { runChain<xsimd::avx2>(job); }

}  // namespace torvix::detail

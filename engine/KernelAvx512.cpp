// The stage chain at AVX-512 width (AVX-512F), compiled with -mavx512f.
#include "engine/Schedule.h"

#if !XSIMD_WITH_AVX512F
#error "this unit must be compiled for AVX-512F"
#endif

namespace torvix::detail {

void runChainAvx512(const ChainJob& job) { runChain<xsimd::avx512f>(job); }

}  // namespace torvix::detail

// The stage chain at AVX-512 width (AVX-512F) in the pipelined schedule,
// compiled with -mavx512f.
#include "engine/Schedule.h"

#if !XSIMD_WITH_AVX512F
#error "this unit must be compiled for AVX-512F"
#endif

namespace torvix::detail {

void runPipelinedChainAvx512(const ChainJob& job) { runChain<xsimd::avx512f, true>(job); }

}  // namespace torvix::detail

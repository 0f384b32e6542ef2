// The stage chain at AVX2 width in the pipelined schedule, compiled with
// -mavx2.
#include "engine/Schedule.h"

#if !XSIMD_WITH_AVX2
#error "this unit must be compiled for AVX2"
#endif

namespace torvix::detail {

void runPipelinedChainAvx2(const ChainJob& job) { runChain<xsimd::avx2, true>(job); }

}  // namespace torvix::detail

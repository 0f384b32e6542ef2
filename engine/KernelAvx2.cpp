// The stage chain compiled with -mavx2: at AVX2 width in the pipelined
// schedule, and two stages to a register in the plain one, whose steps each
// wait on a stage's chain, shorter in the narrower registers.
#include "engine/Schedule.h"

#if !XSIMD_WITH_AVX2
#error "this unit must be compiled for AVX2"
#endif

namespace torvix::detail {

void runPipelinedChainAvx2(const ChainJob& job) { runChain<xsimd::avx2, true>(job); }

void runPlainChainAvx2(const ChainJob& job) { runChain<xsimd::sse4_1, false>(job); }

}  // namespace torvix::detail

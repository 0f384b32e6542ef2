// The stage chain at SSE2 width, the baseline every target runs.
#include "engine/schedule.h"

#if !XSIMD_WITH_SSE2
#error "this unit must be compiled for SSE2"
#endif

namespace torvix::detail {

void runChainSse2(const ChainJob& job) { runChain<xsimd::sse2>(job); }

}  // namespace torvix::detail

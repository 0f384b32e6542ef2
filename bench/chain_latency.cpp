#include "bench/chain_latency.h"

#include <cstdint>

#include "base/FlushToZero.h"
#include "bench/measure.h"
#include "engine/Chain.h"

namespace torvix::bench {
namespace {

using A = xsimd::sse2;
using S = detail::Simd<A>;
using D = S::Doubles;

// Program Chaotic's gain law; the latencies do not depend on the values as
// long as they stay normal numbers.
detail::Law<A> chaoticLaw() {
  detail::Law<A> law;
  const double floor = 0.0127, threshold = 0.8;
  law.reduction = D((1.0 - floor) * threshold);
  law.floor = D(floor);
  law.inWeight = D(0.5);
  law.scale = D(1.0 / 1.5);
  law.threshold = D(threshold);
  return law;
}

// Cycles per application of `next` to its own result, the fastest of a few
// runs: the machine's load only ever slows one.
template <class Next>
double cyclesPerLink(double gigahertz, D start, Next next) {
  constexpr int kLinks = 1 << 18;
  const FlushToZero flush;
  double fastest = 1e30;
  for (int run = 0; run < 5; ++run) {
    D value = start;
    const auto begin = Clock::now();
    for (int i = 0; i < kLinks; ++i) value = next(value);
    const double ns = nanosecondsSince(begin) / kLinks;
    // Keeps the chain's result alive, so that none of it is left out.
    if (S::first(value) == 12345.0) fastest = 0.0;
    fastest = ns < fastest ? ns : fastest;
  }
  return fastest * gigahertz;
}

}  // namespace

ChainLatencies measureChainLatencies(double gigahertz) {
  const detail::Law<A> law = chaoticLaw();
  const D coef(-0.83), tap(0.31), env(0.42), smooth(0.37), gain(0.91), gainNow(0.97), y(0.26);
  // The stored output of a stage whose filter takes x as input and yd as out tap.
  const auto stageOutput = [&](D x, D yd) {
    const D filtered = detail::allPass<A>(coef, x, tap, yd);
    const D envNext = detail::followPeak<A>(env, xsimd::abs(filtered));
    const D level = detail::levelOf<A>(detail::smoothEnvelope<A>(smooth, envNext));
    const D gainNext = detail::smoothGain<A>(gain, detail::instantGain<A>(level, law), law);
    return S::single(gainNext * filtered);
  };
  ChainLatencies c{};
  c.filter = cyclesPerLink(gigahertz, y, [&](D x) { return detail::allPass<A>(coef, x, tap, y); });
  c.envelope = cyclesPerLink(gigahertz, y, [&](D v) { return detail::followPeak<A>(env, xsimd::abs(v)); });
  c.smoothing =
      cyclesPerLink(gigahertz, env, [&](D e) { return detail::levelOf<A>(detail::smoothEnvelope<A>(smooth, e)); });
  c.gainLaw = cyclesPerLink(gigahertz, D(0.9), [&](D level) { return detail::instantGain<A>(level, law); });
  c.output =
      cyclesPerLink(gigahertz, gainNow, [&](D now) { return S::single(detail::smoothGain<A>(gain, now, law) * y); });
  c.stage = cyclesPerLink(gigahertz, y, [&](D x) { return stageOutput(x, y); });
  c.feedback = cyclesPerLink(gigahertz, y, [&](D yd) { return stageOutput(y, yd); });
  c.envelopeRecursion = cyclesPerLink(gigahertz, env, [&](D e) { return detail::followPeak<A>(e, y); });
  c.smoothingRecursion = cyclesPerLink(gigahertz, smooth, [&](D s) { return detail::smoothEnvelope<A>(s, env); });
  c.gainRecursion = cyclesPerLink(gigahertz, gain, [&](D g) { return detail::smoothGain<A>(g, gainNow, law); });
  return c;
}

}  // namespace torvix::bench

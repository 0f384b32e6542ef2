// The latency of a stage's chain of dependent operations, in cycles of the
// measured clock: what bounds a schedule that cannot overlap it.
#pragma once

namespace torvix::bench {

// Each is the cycles from one value to the next that depends on it, with
// every operand in registers (no load, store or address on the way), the
// operations the engine performs in their order, at SSE2 width: two stages
// to a register, the width whose conversions between double and single
// precision are the quickest (AVX2's and AVX-512's take longer on the
// processors measured), so the least any width can do.
struct ChainLatencies {
  // The five steps of a stage and frame, each from its input to the value
  // the next step takes: the filter from the stage's input to its result,
  // the envelope from that result, the smoothing from the envelope to the
  // level, the gain law from the level to the instantaneous gain, the
  // output from that to the stored (single-precision) output.
  double filter, envelope, smoothing, gainLaw, output;
  // The whole chain: from the input to the stored output (a stage's
  // output is the next stage's input), and from the out tap to the stored
  // output (a tap of 1 frame feeds the next frame's filter).
  double stage, feedback;
  // The recursions from one frame to the next within a stage.
  double envelopeRecursion, smoothingRecursion, gainRecursion;
};

ChainLatencies measureChainLatencies(double gigahertz);

}  // namespace torvix::bench

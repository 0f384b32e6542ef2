#include "model/SweepSync.h"

#include "model/Numeric.h"

namespace torvix {

SweepSync sweepSyncOf(float value) {
  const double v = clampParameter(value);
  // Thirds of the range: below 1/3 Free, from 2/3 on Tempo.
  if (v < 1.0 / 3.0) return SweepSync::Free;
  if (v < 2.0 / 3.0) return SweepSync::Song;
  return SweepSync::Tempo;
}

}  // namespace torvix

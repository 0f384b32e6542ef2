/*
 * Picks a new instance's vector width: the widest the processor runs, lowered if the environment
 * names a narrower one.
 */
#include "engine/VectorWidth.h"

#include <cstdlib>
#include <cstring>

namespace torvix {

const char* widthName(VectorWidth width) {
  switch (width) {
    case VectorWidth::Avx2:
      return "avx2";
    case VectorWidth::Avx512:
      return "avx512";
    case VectorWidth::Sse2:
      break;
  }
  return "sse2";
}

VectorWidth runnableWidth(const char* limit) {
  VectorWidth widest = VectorWidth::Sse2;
  for (const VectorWidth width : kVectorWidths) {
    // kVectorWidths ascends, so the last match is the widest.
    if (processorRuns(width)) widest = width;
  }
  // An unset variable arrives as null, which strcmp cannot take.
  if (limit == nullptr) return widest;
  for (const VectorWidth width : kVectorWidths) {
    if (std::strcmp(limit, widthName(width)) == 0 && width < widest) return width;
  }
  return widest;
}

VectorWidth widthForNewInstance() { return runnableWidth(std::getenv(kWidthLimitVariable)); }

}  // namespace torvix

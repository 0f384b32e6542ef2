// The vector widths the stage chain is built for, and the one a new instance
// runs. Every width computes the same bits; a wider one only runs faster.
#pragma once

#include <cstdint>

namespace torvix {

// Ordered from narrowest to widest. SSE2 is the baseline of every target.
enum class VectorWidth : int32_t { Sse2, Avx2, Avx512 };

inline constexpr VectorWidth kVectorWidths[] = {VectorWidth::Sse2, VectorWidth::Avx2, VectorWidth::Avx512};

// "sse2", "avx2", "avx512".
const char* widthName(VectorWidth width);

// Whether this processor and operating system run the width: the instructions
// (CPU identification) and the saved register state (the OS's XCR0).
bool processorRuns(VectorWidth width);

// The widest width the processor runs, narrowed to `limit` when that names a
// width ("sse2", "avx2" or "avx512"). Never a width the processor cannot run:
// an unknown, empty or too wide limit changes nothing.
VectorWidth runnableWidth(const char* limit);

// The environment variable that narrows the width of instances created
// afterwards, so that the same library can be checked at every width.
inline constexpr const char* kWidthLimitVariable = "TORVIX_VECTOR_WIDTH";

// What a new instance runs: runnableWidth of the environment's limit.
VectorWidth widthForNewInstance();

}  // namespace torvix

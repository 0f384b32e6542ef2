// Which vector width an instance runs: the widest the processor and the OS
// run, narrowed (never widened) by the environment's limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/Engine.h"
#include "tests/support/WidthLimit.h"

namespace torvix::test {
namespace {

// The last width that runs wins, which relies on kVectorWidths going from narrow to wide. Sse2 is
// the starting point and needs no check.
VectorWidth widest() {
  VectorWidth w = VectorWidth::Sse2;
  for (const VectorWidth width : kVectorWidths) {
    if (processorRuns(width)) w = width;
  }
  return w;
}

// The compiler's runtime reads CPUID and XCR0 on its own: a second opinion.
TEST(VectorWidth, DetectionAgreesWithTheCompilerRuntime) {
  __builtin_cpu_init();
  EXPECT_TRUE(processorRuns(VectorWidth::Sse2));
  EXPECT_EQ(processorRuns(VectorWidth::Avx2), __builtin_cpu_supports("avx2") != 0);
  EXPECT_EQ(processorRuns(VectorWidth::Avx512), __builtin_cpu_supports("avx512f") != 0);
  for (const VectorWidth width : kVectorWidths) {
    // Leaves a record in the log of which widths this machine could run.
    std::printf("%s: %s\n", widthName(width), processorRuns(width) ? "runs" : "cannot run");
  }
}

TEST(VectorWidth, LimitOnlyNarrows) {
  EXPECT_EQ(runnableWidth(nullptr), widest());
  // A limit has to match a name exactly. Wrong case, a trailing space or an unknown name counts as
  // no limit.
  for (const char* ignored : {"", "avx", "AVX2", "avx1024", "sse2 "}) {
    EXPECT_EQ(runnableWidth(ignored), widest()) << '"' << ignored << '"';
  }
  for (const VectorWidth width : kVectorWidths) {
    const VectorWidth chosen = runnableWidth(widthName(width));
    // The narrower of the limit and what the processor runs, so asking for more than it has gives
    // its widest.
    EXPECT_EQ(chosen, width < widest() ? width : widest()) << widthName(width);
    EXPECT_TRUE(processorRuns(chosen));
  }
}

TEST(VectorWidth, NewInstanceReadsTheLimit) {
  // Builds a new engine on every call, as the limit is taken up when an instance is set up.
  const auto created = [] {
    auto engine = std::make_unique<Engine>();
    engine->initialise(44100.0f);
    return engine->vectorWidth();
  };
  // Holds only if the environment sets no narrower limit before the test starts.
  EXPECT_EQ(created(), widest());
  for (const VectorWidth width : kVectorWidths) {
    const WidthLimit limit(width);
    EXPECT_EQ(created(), width < widest() ? width : widest()) << widthName(width);
  }
  EXPECT_EQ(created(), widest()) << "the limit is gone with its scope";
}

TEST(VectorWidth, EngineNeverWidens) {
  auto engine = std::make_unique<Engine>();
  engine->initialise(44100.0f);
  engine->limitWidth(VectorWidth::Sse2);
  // The second call asks for more and must be ignored, whatever the processor runs.
  engine->limitWidth(VectorWidth::Avx512);
  EXPECT_EQ(engine->vectorWidth(), VectorWidth::Sse2);
}

}  // namespace
}  // namespace torvix::test

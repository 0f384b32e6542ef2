// The same workloads timed with the standard clock, for the Windows builds
// (run under Wine), where Google Benchmark is not available, and for runs
// pinned to one core: the reference engine and the engine at every width the
// processor runs take turns, run after run, so that a change in the machine's
// load meets all of them alike. Prints the same table as the Google
// Benchmark program.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/measure.h"
#include "bench/workload.h"

namespace torvix::bench {
namespace {

// The time per frame of a whole run of a fresh instance.
double runNanoseconds(Kind kind, int stages, VectorWidth width) {
  Workload workload(kind, stages, width);
  const auto start = Clock::now();
  for (int b = 0; b < kBlocksPerRun; ++b) workload.block();
  return nanosecondsSince(start) / (static_cast<double>(kBlocksPerRun) * kHostBlock);
}

double setParameterNanoseconds() {
  constexpr int kWrites = 1000000;
  ParameterWrite write;
  const auto start = Clock::now();
  for (int i = 0; i < kWrites; ++i) write.write();
  return nanosecondsSince(start) / kWrites;
}

}  // namespace
}  // namespace torvix::bench

int main() {
  using namespace torvix;
  using namespace torvix::bench;
  std::vector<VectorWidth> widths;
  for (const VectorWidth width : kVectorWidths) {
    if (processorRuns(width)) {
      widths.push_back(width);
    } else {
      std::printf("%s: this processor or operating system cannot run it; not measured\n", widthName(width));
    }
  }
  std::vector<Row> rows;
  for (const int stages : kStageCounts) {
    std::vector<double> reference;
    std::vector<std::vector<double>> engine(widths.size());
    for (int r = 0; r < kRepetitions; ++r) {
      reference.push_back(runNanoseconds(Kind::Reference, stages, VectorWidth::Sse2));
      for (size_t w = 0; w < widths.size(); ++w) engine[w].push_back(runNanoseconds(Kind::Engine, stages, widths[w]));
    }
    for (size_t w = 0; w < widths.size(); ++w) {
      rows.push_back({widths[w], stages, spreadOf(reference).median, spreadOf(engine[w]).median});
    }
  }
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return a.width != b.width ? a.width < b.width : a.stages < b.stages; });
  printSummary(stdout, rows, setParameterNanoseconds(), measuredGigahertz());
  return 0;
}

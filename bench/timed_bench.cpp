// The same workloads timed with the standard clock, for the Windows builds
// (run under Wine), where Google Benchmark is not available. Prints the same
// table as the Google Benchmark program.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/workload.h"

namespace torvix::bench {
namespace {

using Clock = std::chrono::steady_clock;

double nanosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Median over fresh instances of the time per frame of a whole run.
double frameNanoseconds(Kind kind, int stages) {
  std::vector<double> runs;
  for (int r = 0; r < kRepetitions; ++r) {
    Workload workload(kind, stages);
    const auto start = Clock::now();
    for (int b = 0; b < kBlocksPerRun; ++b) workload.block();
    runs.push_back(nanosecondsSince(start) / (static_cast<double>(kBlocksPerRun) * kHostBlock));
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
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
  using namespace torvix::bench;
  std::vector<Row> rows;
  for (const int stages : kStageCounts) {
    rows.push_back({stages, frameNanoseconds(Kind::Reference, stages), frameNanoseconds(Kind::Engine, stages)});
  }
  printSummary(stdout, rows, setParameterNanoseconds());
  return 0;
}

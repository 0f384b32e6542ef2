// The same workloads timed with the standard clock, for the Windows builds
// (run under Wine), where Google Benchmark is not available. Prints the same
// table as the Google Benchmark program.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench/workload.h"

namespace torvix::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Best of several timed rounds of `call`, in nanoseconds per call.
template <class Call>
double bestNanoseconds(Call&& call, int callsPerRound) {
  for (int i = 0; i < callsPerRound; ++i) call();  // warm up
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    const auto start = Clock::now();
    for (int i = 0; i < callsPerRound; ++i) call();
    const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
    best = std::min(best, elapsed.count() / callsPerRound);
  }
  return best;
}

double blockNanoseconds(Kind kind, int stages) {
  Workload workload(kind, stages);
  // About half a second of audio per round.
  return bestNanoseconds([&workload] { workload.block(); }, 44);
}

}  // namespace
}  // namespace torvix::bench

int main() {
  using namespace torvix::bench;
  std::vector<Row> rows;
  for (const int stages : kStageCounts) {
    const double oracle = blockNanoseconds(Kind::Oracle, stages) / kHostBlock;
    const double engine = blockNanoseconds(Kind::Engine, stages) / kHostBlock;
    rows.push_back({stages, oracle, engine});
  }
  ParameterWrite write;
  const double setParameter = bestNanoseconds([&write] { write.write(); }, 100000);
  printSummary(stdout, rows, setParameter);
  return 0;
}

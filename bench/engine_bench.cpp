// Google Benchmark of the engine alone: the plain reference engine and the fast
// engine at every width the processor runs in the same run, then a table of
// both with real-time factors.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/measure.h"
#include "bench/workload.h"

namespace torvix::bench {
namespace {

void runBlocks(benchmark::State& state, Kind kind, VectorWidth width) {
  Workload workload(kind, static_cast<int>(state.range(0)), width);
  for (auto _ : state) {
    workload.block();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kHostBlock);
}

void runParameterWrites(benchmark::State& state) {
  ParameterWrite write;
  for (auto _ : state) {
    write.write();
    benchmark::ClobberMemory();
  }
}

// Prints the usual console output, then the side-by-side table of medians.
class Summary : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" || run.error_occurred) continue;
      const double ns = run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                        benchmark::GetTimeUnitMultiplier(run.time_unit);
      const auto& name = run.run_name;
      nanoseconds_[name.args.empty() ? name.function_name : name.function_name + "/" + name.args] = ns;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::vector<Row> rows;
    for (const VectorWidth width : kVectorWidths) {
      for (const int stages : kStageCounts) {
        const std::string suffix = "/stages:" + std::to_string(stages);
        const auto reference = nanoseconds_.find("reference" + suffix);
        const auto engine = nanoseconds_.find(std::string("engine_") + widthName(width) + suffix);
        // A filtered run may leave out either side, and a width the processor cannot run is not registered.
        if (reference == nanoseconds_.end() || engine == nanoseconds_.end()) continue;
        rows.push_back({width, stages, reference->second / kHostBlock, engine->second / kHostBlock});
      }
    }
    const auto setParameter = nanoseconds_.find("setParameter");
    printSummary(stdout, rows, setParameter == nanoseconds_.end() ? 0.0 : setParameter->second, measuredGigahertz());
  }

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace
}  // namespace torvix::bench

int main(int argc, char** argv) {
  using namespace torvix::bench;
  const auto add = [](const std::string& name, Kind kind, torvix::VectorWidth width) {
    auto* b = benchmark::RegisterBenchmark(name.c_str(), runBlocks, kind, width)->ArgName("stages");
    b->Iterations(kBlocksPerRun)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
    for (const int stages : kStageCounts) b->Arg(stages);
  };
  add("reference", Kind::Reference, torvix::VectorWidth::Sse2);
  for (const torvix::VectorWidth width : torvix::kVectorWidths) {
    if (torvix::processorRuns(width)) add(std::string("engine_") + torvix::widthName(width), Kind::Engine, width);
  }
  benchmark::RegisterBenchmark("setParameter", runParameterWrites)
      ->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Summary summary;
  benchmark::RunSpecifiedBenchmarks(&summary);
  benchmark::Shutdown();
  return 0;
}

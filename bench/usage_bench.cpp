// The engine as users run it, each case beside the plain reference engine in
// the same run: host blocks from 16 to 4096 frames, taps of 1 frame, a
// session of 100 instances taking turns on one core with its resident
// memory, and what a stage's first use costs the audio thread. Runs that are
// compared alternate, so that a change in the machine's load meets both
// alike; every figure is the median of repeated runs with their lowest and
// highest. Pin it to one core (taskset) for figures worth comparing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/chain_latency.h"
#include "bench/measure.h"
#include "bench/workload.h"

namespace torvix::bench {
namespace {

constexpr int kSweepStages = 16;
constexpr int32_t kBlockSizes[] = {16, 32, 64, 128, 256, 512, 1024, 2048, 4096};
constexpr double kSweepSeconds = 5.0;
constexpr int kSessionInstances = 100;
constexpr double kSessionSeconds = 2.0;
constexpr int kSecondsOfTaps = 30;

VectorWidth widestWidth() { return widthForNewInstance(); }

int blocksFor(double seconds, int32_t blockFrames) { return static_cast<int>(seconds * kRealTimeRate) / blockFrames; }

std::unique_ptr<Workload> instance(Kind kind, int stages, int32_t blockFrames) {
  return std::make_unique<Workload>(kind, stages, widestWidth(), blockFrames);
}

// ns per instance and frame of `count` fresh instances over `seconds` of
// audio, taking turns block by block, after a second untimed: by then every
// line has been written through once, so that the system's first handing
// over of its pages (measured on its own below) counts in no run.
double runNsPerFrame(Kind kind, int stages, int32_t blockFrames, double seconds, int count = 1) {
  return turnsNsPerFrame([&] { return instance(kind, stages, blockFrames); }, count, blocksFor(1.0, blockFrames),
                         blocksFor(seconds, blockFrames), blockFrames);
}

void blockSweep() {
  std::printf("\n## Host blocks, %d stages (%.0f s of audio a run after 1 s untimed, %d runs)\n\n", kSweepStages,
              kSweepSeconds, kRepetitions);
  std::vector<std::vector<double>> engine(std::size(kBlockSizes)), reference(std::size(kBlockSizes));
  for (int r = 0; r < kRepetitions; ++r) {
    for (size_t b = 0; b < std::size(kBlockSizes); ++b) {
      reference[b].push_back(runNsPerFrame(Kind::Reference, kSweepStages, kBlockSizes[b], kSweepSeconds));
      engine[b].push_back(runNsPerFrame(Kind::Engine, kSweepStages, kBlockSizes[b], kSweepSeconds));
    }
  }
  size_t at512 = 0;
  while (kBlockSizes[at512] != 512) ++at512;
  std::printf(
      "| block | engine per frame / at 512 | speed-up over reference | engine ns/frame | reference ns/frame |\n");
  std::printf("|---:|---:|---:|---:|---:|\n");
  for (size_t b = 0; b < std::size(kBlockSizes); ++b) {
    std::printf("| %d | %s | %s | %s | %s |\n", kBlockSizes[b],
                shown(spreadOf(ratios(engine[b], engine[at512])), "%.2f").c_str(),
                shown(spreadOf(ratios(reference[b], engine[b])), "%.2f").c_str(),
                shown(spreadOf(engine[b]), "%.1f").c_str(), shown(spreadOf(reference[b]), "%.1f").c_str());
  }
}

// ns per frame of every second of a fresh instance's run.
std::vector<double> secondsOf(Kind kind, Taps taps) {
  Workload workload(kind, kSweepStages, widestWidth(), kHostBlock, taps);
  const int blocksPerSecond = blocksFor(1.0, kHostBlock);
  // A second untimed, as runNsPerFrame's.
  for (int b = 0; b < blocksPerSecond; ++b) workload.block();
  std::vector<double> seconds;
  for (int second = 0; second < kSecondsOfTaps; ++second) {
    const auto start = Clock::now();
    for (int b = 0; b < blocksPerSecond; ++b) workload.block();
    seconds.push_back(nanosecondsSince(start) / (static_cast<double>(blocksPerSecond) * kHostBlock));
  }
  return seconds;
}

void secondBySecond() {
  constexpr int kRuns = 3;
  std::printf("\n## Every second of %d s after the first, %d stages, blocks of %d (%d runs)\n\n", kSecondsOfTaps,
              kSweepStages, kHostBlock, kRuns);
  std::printf("Each second's speed-up is the median of the runs; then the slowest, median and fastest second.\n\n");
  std::printf(
      "| taps | slowest second's speed-up | median second | fastest second | engine ns/frame | reference ns/frame |\n");
  std::printf("|---|---:|---:|---:|---:|---:|\n");
  for (const Taps taps : {Taps::Program, Taps::OneFrame}) {
    std::vector<std::vector<double>> engine, reference;
    for (int r = 0; r < kRuns; ++r) {
      reference.push_back(secondsOf(Kind::Reference, taps));
      engine.push_back(secondsOf(Kind::Engine, taps));
    }
    std::vector<double> perSecond, engineAll, referenceAll;
    for (int second = 0; second < kSecondsOfTaps; ++second) {
      std::vector<double> speedUps;
      for (int r = 0; r < kRuns; ++r) {
        speedUps.push_back(reference[r][second] / engine[r][second]);
        engineAll.push_back(engine[r][second]);
        referenceAll.push_back(reference[r][second]);
      }
      perSecond.push_back(spreadOf(speedUps).median);
    }
    const Spread s = spreadOf(perSecond);
    std::printf("| %s | %.2f | %.2f | %.2f | %s | %s |\n", taps == Taps::Program ? "Chaotic's own" : "all at 1 frame",
                s.low, s.median, s.high, shown(spreadOf(engineAll), "%.1f").c_str(),
                shown(spreadOf(referenceAll), "%.1f").c_str());
  }
}

void session() {
  constexpr int kRuns = 3;
  std::printf("\n## %d instances taking turns on one core, %d stages (%.0f s of audio each, %d runs)\n\n",
              kSessionInstances, kSweepStages, kSessionSeconds, kRuns);
  std::printf(
      "| block | engine: per instance / alone | reference: per instance / alone | engine ns/frame alone | engine "
      "ns/frame in the session | speed-up over reference in the session |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|\n");
  for (const int32_t blockFrames : {64, 512}) {
    std::vector<double> alone, together, referenceAlone, referenceTogether;
    for (int r = 0; r < kRuns; ++r) {
      alone.push_back(runNsPerFrame(Kind::Engine, kSweepStages, blockFrames, kSessionSeconds));
      together.push_back(runNsPerFrame(Kind::Engine, kSweepStages, blockFrames, kSessionSeconds, kSessionInstances));
      referenceAlone.push_back(runNsPerFrame(Kind::Reference, kSweepStages, blockFrames, kSessionSeconds));
      referenceTogether.push_back(
          runNsPerFrame(Kind::Reference, kSweepStages, blockFrames, kSessionSeconds, kSessionInstances));
    }
    std::printf("| %d | %s | %s | %s | %s | %s |\n", blockFrames,
                shown(spreadOf(ratios(together, alone)), "%.2f").c_str(),
                shown(spreadOf(ratios(referenceTogether, referenceAlone)), "%.2f").c_str(),
                shown(spreadOf(alone), "%.1f").c_str(), shown(spreadOf(together), "%.1f").c_str(),
                shown(spreadOf(ratios(referenceTogether, together)), "%.2f").c_str());
  }
}

void residentMemory() {
  std::printf("\n## Resident memory of %d engine instances (one process)\n\n", kSessionInstances);
  std::printf("| stages | per instance once created | per instance after %.0f s of audio each |\n", kSessionSeconds);
  std::printf("|---:|---:|---:|\n");
  for (const int stages : {1, 16}) {
    const size_t before = residentBytes();
    std::vector<std::unique_ptr<Workload>> instances;
    for (int i = 0; i < kSessionInstances; ++i) instances.push_back(instance(Kind::Engine, stages, kHostBlock));
    const size_t created = residentBytes();
    for (int b = 0; b < blocksFor(kSessionSeconds, kHostBlock); ++b) {
      for (auto& instance : instances) instance->block();
    }
    const size_t ran = residentBytes();
    const auto perInstance = [before](size_t now) {
      return static_cast<double>(now - before) / kSessionInstances / 1024.0;
    };
    std::printf("| %d | %.0f KiB | %.0f KiB |\n", stages, perInstance(created), perInstance(ran));
  }
}

// Two fresh instances in turns: one at 16 stages from the start, one at 1
// stage that changes to 16 after a second, whose new stages bring in their
// lines' memory as they first write them. The difference of their block
// times after the change is what the first use costs.
void firstUse() {
  constexpr int kRuns = 5;
  const int blocksBefore = blocksFor(1.0, kHostBlock);
  // A line fills in 32768 frames; the stage's pages are in by then.
  const int blocksAfter = blocksFor(1.5, kHostBlock);
  std::vector<double> total, worst;
  for (int r = 0; r < kRuns; ++r) {
    Workload changing(Kind::Engine, 1, widestWidth());
    Workload steady(Kind::Engine, kSweepStages, widestWidth());
    for (int b = 0; b < blocksBefore; ++b) {
      changing.block();
      steady.block();
    }
    changing.setStages(kSweepStages);
    double sum = 0.0, most = 0.0;
    for (int b = 0; b < blocksAfter; ++b) {
      const auto start = Clock::now();
      changing.block();
      const double changingNs = nanosecondsSince(start);
      const auto steadyStart = Clock::now();
      steady.block();
      const double extra = changingNs - nanosecondsSince(steadyStart);
      sum += extra;
      most = extra > most ? extra : most;
    }
    total.push_back(sum / 1e3);
    worst.push_back(most / 1e3);
  }
  std::printf("\n## First use of 15 stages: a change from 1 to %d stages (%d runs)\n\n", kSweepStages, kRuns);
  std::printf("| extra time on the audio thread over the next %.1f s, in all | in the worst block of %d frames |\n",
              1.5, kHostBlock);
  std::printf("|---:|---:|\n");
  std::printf("| %s us | %s us |\n", shown(spreadOf(total), "%.0f").c_str(), shown(spreadOf(worst), "%.0f").c_str());
}

// The least a frame can cost at 16 stages, from the latencies of the stage
// chain alone: what no schedule of the same operations can beat, and what
// each of the engine's two schedules cannot beat however wide the processor.
void bound() {
  const double gigahertz = measuredGigahertz();
  const ChainLatencies c = measureChainLatencies(gigahertz);
  std::printf("\n## The bound: latency of the stage chain (clock %.2f GHz, measured)\n\n", gigahertz);
  std::printf("| chain | cycles | ns |\n|---|---:|---:|\n");
  const auto row = [gigahertz](const char* name, double cycles) {
    std::printf("| %s | %.1f | %.2f |\n", name, cycles, cycles / gigahertz);
  };
  row("filter: input to result", c.filter);
  row("envelope: result to envelope", c.envelope);
  row("smoothing: envelope to level", c.smoothing);
  row("gain law: level to instantaneous gain", c.gainLaw);
  row("output: instantaneous gain to stored output", c.output);
  row("a stage: input to stored output", c.stage);
  row("a 1-frame out tap: tap to stored output", c.feedback);
  row("envelope, frame to frame", c.envelopeRecursion);
  row("smoothing, frame to frame", c.smoothingRecursion);
  row("smoothed gain, frame to frame", c.gainRecursion);

  // A block's last stage has its last frame no sooner than the chain
  // through every stage at one frame and every frame at one stage allows;
  // with a tap of 1 frame every frame of that stage waits on the whole
  // feedback loop. The plain schedule's steps each wait on a whole stage
  // (stage s works one frame behind stage s - 1, in one register with it);
  // the pipelined one's on its slowest step, over 4 frames a stage.
  const double recursion = std::max({c.envelopeRecursion, c.smoothingRecursion, c.gainRecursion});
  const double slowestStep = std::max({c.filter, c.envelope, c.smoothing, c.gainLaw, c.output});
  const int stages = kSweepStages;
  std::printf(
      "\nLeast ns a frame at %d stages from the latencies alone (the work itself comes on top where it "
      "cannot overlap):\n\n",
      stages);
  std::printf("| block | any schedule | plain schedule | pipelined schedule |\n|---:|---:|---:|---:|\n");
  for (const int32_t block : {16, 32, 64, 128, 512}) {
    const double any = (stages * c.stage + (block - 1) * recursion) / block;
    const double plain = (block + stages - 1) * c.stage / block;
    const double pipelined = (block + 4 * (stages - 1) + 4) * slowestStep / block;
    std::printf("| %d | %.1f | %.1f | %.1f |\n", block, any / gigahertz, plain / gigahertz, pipelined / gigahertz);
  }
  std::printf("| every tap at 1 frame, blocks of %d | %.1f | %.1f | cannot run |\n", kHostBlock, c.feedback / gigahertz,
              (kHostBlock + stages - 1) * c.stage / kHostBlock / gigahertz);
}

struct Section {
  const char* name;
  void (*run)();
};
constexpr Section kSections[] = {{"bound", bound},       {"memory", residentMemory}, {"first-use", firstUse},
                                 {"blocks", blockSweep}, {"taps", secondBySecond},   {"session", session}};

}  // namespace
}  // namespace torvix::bench

// Every section, or those named on the command line.
int main(int argc, char** argv) {
  using namespace torvix::bench;
  std::printf("# Torvix engine as users run it\n\nprocessor: %s; engine width: %s\n", processorName().c_str(),
              torvix::widthName(widestWidth()));
  for (const Section& section : kSections) {
    bool chosen = argc < 2;
    for (int i = 1; i < argc; ++i) chosen = chosen || std::strcmp(argv[i], section.name) == 0;
    if (chosen) section.run();
  }
  return 0;
}

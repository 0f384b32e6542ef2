// What every timed benchmark shares: the clock, the median and spread of
// repeated runs, the process's resident memory and the processor's name.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace torvix::bench {

using Clock = std::chrono::steady_clock;

inline double nanosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// The median of repeated runs and their lowest and highest.
struct Spread {
  double median;
  double low;
  double high;
};
Spread spreadOf(std::vector<double> runs);
// The runs' ratios, run by run: a / b of the same repetition.
std::vector<double> ratios(const std::vector<double>& a, const std::vector<double>& b);

// ns per instance and frame of `count` fresh instances from `make` (a
// unique_ptr to anything with block()) taking turns block by block, `blocks`
// blocks of `frames` frames each, after `warmUp` blocks untimed.
template <class Make>
double turnsNsPerFrame(Make make, int count, int warmUp, int blocks, int32_t frames) {
  std::vector<decltype(make())> instances;
  for (int i = 0; i < count; ++i) instances.push_back(make());
  for (int b = 0; b < warmUp; ++b) {
    for (auto& instance : instances) instance->block();
  }
  const auto start = Clock::now();
  for (int b = 0; b < blocks; ++b) {
    for (auto& instance : instances) instance->block();
  }
  return nanosecondsSince(start) / (static_cast<double>(blocks) * frames * count);
}

// Formats a spread as "median (low to high)" with `format` for each.
std::string shown(const Spread& s, const char* format);

// The bytes of this process in physical memory now (0 where the system does
// not say).
size_t residentBytes();

// The processor's own name, from its identification.
std::string processorName();

// The clock the processor runs at now, in GHz: the fastest of a few runs of a
// chain of dependent integer additions, each of which takes one cycle on
// every x86 processor. A run the machine's load interrupts is only slower.
double measuredGigahertz();

}  // namespace torvix::bench

/*
 * Condenses repeated timings into printable figures and reads memory use, processor name and clock
 * speed from the machine. Figures of two contenders pass through ratios() first, then spreadOf()
 * and shown() turn any list into text. No function keeps state between calls, so they can be
 * called in any order.
 */
#include "bench/measure.h"

#include <cpuid.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
// windows.h first: psapi.h uses its types.
#include <psapi.h>
#else
#include <unistd.h>
#endif

namespace torvix::bench {

Spread spreadOf(std::vector<double> runs) {
  std::sort(runs.begin(), runs.end());
  if (runs.empty()) return {0.0, 0.0, 0.0};
  const size_t n = runs.size();
  // Runs 4, 1, 3 sort to 1, 3, 4 and give 3; an even count takes the mean of the middle two, so 1,
  // 2, 4, 9 give 3.
  const double median = n % 2 != 0 ? runs[n / 2] : (runs[n / 2 - 1] + runs[n / 2]) / 2.0;
  return {median, runs.front(), runs.back()};
}

std::vector<double> ratios(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> r;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) r.push_back(a[i] / b[i]);
  return r;
}

std::string shown(const Spread& s, const char* format) {
  char text[96];
  // The format lands in the text three times, so it must take exactly one double: "%.2f" becomes
  // "%.2f (%.2f to %.2f)".
  const std::string f = std::string(format) + " (" + format + " to " + format + ")";
  std::snprintf(text, sizeof text, f.c_str(), s.median, s.low, s.high);
  return text;
}

size_t residentBytes() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.WorkingSetSize;
#else
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long size = 0, resident = 0;
  const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
  std::fclose(statm);
  return read == 2 ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
#endif
}

std::string processorName() {
  unsigned int words[12] = {};
  for (unsigned int leaf = 0; leaf < 3; ++leaf) {
    // Each leaf yields 16 of the name's 48 bytes, in the order EAX, EBX, ECX, EDX.
    if (!__get_cpuid(0x80000002u + leaf, &words[4 * leaf], &words[4 * leaf + 1], &words[4 * leaf + 2],
                     &words[4 * leaf + 3]))
      return "unknown processor";
  }
  char name[sizeof words + 1] = {};
  std::memcpy(name, words, sizeof words);
  std::string text(name);
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

double measuredGigahertz() {
  constexpr int kRounds = 1 << 18;
  constexpr double kAddsPerRound = 64.0;
  double fastest = 0.0;
  for (int run = 0; run < 7; ++run) {
    uintptr_t value = 0;
    const auto start = Clock::now();
    for (int round = 0; round < kRounds; ++round) {
#define TORVIX_ADD4 "add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\t"
#define TORVIX_ADD16 TORVIX_ADD4 TORVIX_ADD4 TORVIX_ADD4 TORVIX_ADD4
      asm volatile(TORVIX_ADD16 TORVIX_ADD16 TORVIX_ADD16 TORVIX_ADD16 : "+r"(value));
#undef TORVIX_ADD16
#undef TORVIX_ADD4
    }
    // Each addition waits for the one before, so additions per nanosecond are GHz: 2^18 rounds of
    // 64 are 16,777,216, which in 4,194,304 ns make 4 GHz.
    const double gigahertz = kRounds * kAddsPerRound / nanosecondsSince(start);
    fastest = gigahertz > fastest ? gigahertz : fastest;
  }
  return fastest;
}

}  // namespace torvix::bench

// Whatever the settings, finite input at most full scale must come out
// finite and without subnormal numbers (which stall the host's audio thread
// on x86), and the shipped programs must stay within a sane bound, over runs
// of tens of seconds: the lines, envelopes and gains are never reset. Random
// settings promise no bound: with Limit near 1 the gain law hardly acts and a
// resonant setting can carry a full-scale input up to the float range.
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "model/Parameters.h"
#include "tests/vst2/PluginFixture.h"

namespace torvix::test {
namespace {

constexpr int32_t kRate = 44100;
constexpr int32_t kBlock = 512;
constexpr int32_t kSegment = kRate / 2;

// Full-scale material that provokes the recursions: noise, the alternating
// pattern at the Nyquist frequency, a constant, a sine sweep, clicks, and
// silence, in which the lines decay towards the engine's floor.
class TestSignal {
 public:
  explicit TestSignal(uint32_t seed) : random_(seed) {}

  float next(int32_t n) {
    const int32_t kind = (n / kSegment) % 6;
    const double t = static_cast<double>(n % kSegment) / kRate;
    switch (kind) {
      case 0:
        return noise_(random_);
      case 1:
        return n % 2 == 0 ? 1.0f : -1.0f;
      case 2:
        return 1.0f;
      case 3:
        return static_cast<float>(std::sin(2 * std::numbers::pi * (20.0 + 20000.0 * t) * t));
      case 4:
        return n % 4410 == 0 ? 1.0f : 0.0f;
      default:
        return 0.0f;
    }
  }

 private:
  std::mt19937 random_;
  std::uniform_real_distribution<float> noise_{-1.0f, 1.0f};
};

struct Finding {
  float peak = 0.0f;
  int64_t nonFinite = 0;
  int64_t subnormal = 0;
  int64_t firstBad = -1;
};

struct Case {
  std::string name;
  std::function<void(host::Plugin&)> setUp;
  double seconds;
  // Largest output magnitude allowed; 0 when only finiteness is promised.
  float bound;
};

void setAll(host::Plugin& plugin, float value) {
  for (int32_t i = 0; i < kNumParams; ++i) plugin.setParameter(i, value);
}

Finding run(host::Plugin& plugin, double seconds, uint32_t seed) {
  TestSignal signal(seed);
  std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
  float* inputs[2] = {inL.data(), inR.data()};
  float* outputs[2] = {outL.data(), outR.data()};
  Finding found;
  const auto frames = static_cast<int64_t>(seconds * kRate);
  int32_t n = 0;
  for (int64_t start = 0; start < frames; start += kBlock) {
    for (int32_t i = 0; i < kBlock; ++i, ++n) {
      inL[static_cast<size_t>(i)] = signal.next(n);
      inR[static_cast<size_t>(i)] = -inL[static_cast<size_t>(i)] * 0.5f;
    }
    plugin.processReplacing(inputs, outputs, kBlock);
    for (int32_t i = 0; i < kBlock; ++i) {
      for (const float x : {outL[static_cast<size_t>(i)], outR[static_cast<size_t>(i)]}) {
        const bool bad = !std::isfinite(x) || std::fpclassify(x) == FP_SUBNORMAL;
        if (!std::isfinite(x)) ++found.nonFinite;
        if (std::fpclassify(x) == FP_SUBNORMAL) ++found.subnormal;
        if (bad && found.firstBad < 0) found.firstBad = start + i;
        if (std::isfinite(x)) found.peak = std::max(found.peak, std::fabs(x));
      }
    }
  }
  return found;
}

// The gain law stops tracking levels above full scale, and its smoothing lets
// a short feedback tap ring up before it acts: on this full-scale material
// "MadPhas" peaks at about +66 dB within five minutes, the other programs
// below +18 dB. A runaway recursion goes on to the float range (+770 dB).
constexpr float kProgramBound = 1e4f;

std::vector<Case> cases() {
  std::vector<Case> all;
  for (int32_t p = 0; p < 8; ++p) {
    all.push_back(
        {"Program" + std::to_string(p), [p](host::Plugin& plugin) { plugin.setProgram(p); }, 60.0, kProgramBound});
  }
  all.push_back({"AllZero", [](host::Plugin& plugin) { setAll(plugin, 0.0f); }, 40.0, kProgramBound});
  all.push_back({"AllOne", [](host::Plugin& plugin) { setAll(plugin, 1.0f); }, 40.0, kProgramBound});
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    all.push_back({"Random" + std::to_string(seed),
                   [seed](host::Plugin& plugin) {
                     std::mt19937 random(seed);
                     std::uniform_real_distribution<float> unit(0.0f, 1.0f);
                     for (int32_t i = 0; i < kNumParams; ++i) plugin.setParameter(i, unit(random));
                   },
                   20.0, 0.0f});
  }
  // Limit at 1 takes the gain law out of every stage, and a first stage at
  // its lowest phase with a feedback tap one frame longer than its input tap
  // resonates at the Nyquist frequency; sixteen of them in series carry a
  // full-scale input past the float range.
  all.push_back({"SixteenResonatingStages",
                 [](host::Plugin& plugin) {
                   setAll(plugin, 0.0f);
                   plugin.setParameter(ParamWet, 1.0f);
                   plugin.setParameter(ParamLimit, 1.0f);
                   plugin.setParameter(ParamBands, 1.0f);
                   for (int32_t i : {ParamInitialOutDelayMin, ParamFinalOutDelayMin, ParamInitialOutDelayMax,
                                     ParamFinalOutDelayMax})
                     plugin.setParameter(i, 0.01f);
                 },
                 10.0, 0.0f});
  // Limit at 0 holds every stage's gain at its floor, about 0.0127: sixteen
  // stages take the engine's 1e-12 floor of silence below the smallest
  // normal float.
  all.push_back({"SixteenStagesAtTheGainFloor",
                 [](host::Plugin& plugin) {
                   setAll(plugin, 0.0f);
                   plugin.setParameter(ParamWet, 1.0f);
                   plugin.setParameter(ParamBands, 1.0f);
                 },
                 10.0, 0.0f});
  return all;
}

class OutputSanity : public PluginTest, public ::testing::WithParamInterface<Case> {};

TEST_P(OutputSanity, FiniteBoundedAndNormal) {
  const Case& c = GetParam();
  c.setUp(*plugin);
  const Finding found = run(*plugin, c.seconds, 7);
  EXPECT_EQ(found.nonFinite, 0) << "first at frame " << found.firstBad;
  EXPECT_EQ(found.subnormal, 0) << "first at frame " << found.firstBad;
  if (c.bound > 0.0f) {
    EXPECT_LE(found.peak, c.bound);
  }
  RecordProperty("peak", std::to_string(found.peak));
}

INSTANTIATE_TEST_SUITE_P(Settings, OutputSanity, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

}  // namespace
}  // namespace torvix::test

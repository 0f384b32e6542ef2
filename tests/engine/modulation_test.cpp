// The control update: coefficients and tap lengths from the sweeps, and
// their interpolation from the first to the last stage.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/engine/signals.h"
#include "tests/engine/twin.h"

namespace torvix::test {
namespace {

constexpr double kPi = 3.141592653589793;

std::unique_ptr<Engine> newEngine() {
  auto engine = std::make_unique<Engine>();
  engine->initialise(44100.0f);
  return engine;
}

// Runs silence up to and including the control update at `counter`.
void updateAt(Engine& engine, int32_t counter) {
  engine.sampleCounter = counter - 1;
  render(engine, Stereo(1), {1});
}

class Modulation : public ::testing::Test {
 protected:
  void set(int32_t slot, float value) { engine->setParameter(slot, value); }
  // Both ends of a sweep at one value: its position no longer matters.
  void hold(int32_t initialSlot, float value) {
    set(initialSlot, value);
    set(initialSlot + 1, value);
  }
  void stages(int count) { set(ParamBands, count == 1 ? 0.0f : count == 2 ? 0.0626f : 1.0f); }
  void updateAt(int32_t counter) { test::updateAt(*engine, counter); }

  std::unique_ptr<Engine> engine = newEngine();
};

// The all-pass coefficient at the two ends of the phase range.
constexpr double kCoefficientAtPhase0 = -0.997154;
constexpr double kCoefficientAtPhase1 = -0.156371;

TEST_F(Modulation, PhaseSetsTheAllPassCoefficient) {
  const struct {
    float phase;
    double coefficient;
  } cases[] = {{0.0f, -0.997154}, {0.25f, -0.986535}, {0.5f, -0.937531}, {0.75f, -0.734051}, {1.0f, -0.156371}};
  for (const auto& c : cases) {
    hold(ParamInitialPhaseMin, c.phase);
    updateAt(32);
    EXPECT_NEAR(engine->stageCoef[0], c.coefficient, 1e-6) << "phase " << c.phase;
  }
}

TEST_F(Modulation, DelayParametersAreSquaredIntoFrames) {
  const struct {
    float p;
    int32_t frames;
  } cases[] = {{0.0f, 1}, {0.1f, 221}, {0.25f, 1379}, {0.5f, 5513}, {1.0f, 22051}};
  for (const auto& c : cases) {
    hold(ParamInitialInDelayMin, c.p);
    hold(ParamInitialOutDelayMin, c.p);
    updateAt(32);
    EXPECT_EQ(engine->stageInDelay[0], c.frames) << "p " << c.p;
    EXPECT_EQ(engine->stageOutDelay[0], c.frames) << "p " << c.p;
  }
}

// First stage: phase 0, in 221.5 frames, out 1379.125 frames. Last stage:
// phase 1, in 5513.5, out 22051.
class Interpolation : public Modulation, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    hold(ParamInitialPhaseMin, 0.0f);
    hold(ParamInitialPhaseMax, 1.0f);
    hold(ParamInitialInDelayMin, 0.1f);
    hold(ParamInitialInDelayMax, 0.5f);
    hold(ParamInitialOutDelayMin, 0.25f);
    hold(ParamInitialOutDelayMax, 1.0f);
  }
};

TEST_P(Interpolation, RunsLinearlyFromTheFirstToTheLastStage) {
  const int count = GetParam();
  stages(count);
  updateAt(32);
  const int last = count - 1;
  EXPECT_NEAR(engine->stageCoef[0], kCoefficientAtPhase0, 1e-6);
  if (last > 0) {
    EXPECT_NEAR(engine->stageCoef[last], kCoefficientAtPhase1, 1e-6);
  }
  for (int i = 0; i < count; ++i) {
    const double share = last == 0 ? 0.0 : static_cast<double>(i) / last;
    // The phase runs evenly, so the break frequency rises stage by stage.
    if (i > 0) {
      EXPECT_GT(engine->stageCoef[i], engine->stageCoef[i - 1]) << "stage " << i;
    }
    EXPECT_EQ(engine->stageInDelay[i], static_cast<int32_t>(std::floor(221.5 + share * (5513.5 - 221.5))))
        << "stage " << i;
    EXPECT_EQ(engine->stageOutDelay[i], static_cast<int32_t>(std::floor(1379.125 + share * (22051 - 1379.125))))
        << "stage " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(StageCounts, Interpolation, ::testing::Values(1, 2, 16));

TEST_F(Modulation, InactiveStagesKeepTheirSettings) {
  stages(16);
  hold(ParamInitialInDelayMax, 1.0f);
  updateAt(32);
  const int32_t held = engine->stageInDelay[15];
  stages(2);
  hold(ParamInitialInDelayMax, 0.5f);
  updateAt(64);
  EXPECT_EQ(engine->stageInDelay[1], 5513);
  EXPECT_EQ(engine->stageInDelay[15], held);
}

// Initial end 221.5 frames, Final end 5513.5.
class Sweep : public Modulation {
 protected:
  void SetUp() override {
    set(ParamInitialInDelayMin, 0.1f);
    set(ParamFinalInDelayMin, 0.5f);
  }
};

TEST_F(Sweep, DelaySpeedZeroHoldsTheFinalEnd) {
  for (const int32_t counter : {32, 65536, 820000, 1 << 29}) {
    updateAt(counter);
    EXPECT_EQ(engine->stageInDelay[0], 5513) << "counter " << counter;
  }
}

TEST_F(Sweep, PhaseSpeedZeroStillSweeps) {
  set(ParamInitialPhaseMin, 0.0f);
  set(ParamFinalPhaseMin, 1.0f);
  updateAt(32);
  EXPECT_NEAR(engine->stageCoef[0], kCoefficientAtPhase1, 1e-6);
  // Half a period of about 37.2 s later the sweep sits at its Initial end.
  const double halfPeriod = kPi / engine->sweepStep[0].load();
  EXPECT_NEAR(halfPeriod / 44100.0, 37.23 / 2, 0.01);
  updateAt(static_cast<int32_t>(std::lround(halfPeriod / 32)) * 32);
  EXPECT_NEAR(engine->stageCoef[0], kCoefficientAtPhase0, 1e-5);
}

TEST_F(Sweep, EqualEndsStandStillAtAnySpeed) {
  hold(ParamInitialInDelayMin, 0.25f);
  set(ParamInitialInDelaySpeed, 1.0f);
  for (const int32_t counter : {32, 64, 96, 4000, 123456}) {
    updateAt(counter);
    EXPECT_EQ(engine->stageInDelay[0], 1379) << "counter " << counter;
  }
}

TEST_F(Sweep, SpeedChangeJumpsToTheNewPosition) {
  // The in delay a sweep at `speed` gives at the update at `counter`, with no history.
  const auto delayAt = [this](float speed, int32_t counter) {
    const auto other = newEngine();
    for (int32_t slot = 0; slot < kSlotCount; ++slot) other->params[slot].store(engine->params[slot].load());
    other->setParameter(ParamInitialInDelaySpeed, speed);
    test::updateAt(*other, counter);
    return other->stageInDelay[0];
  };
  set(ParamInitialInDelaySpeed, 0.2f);
  for (int32_t counter = 32; counter <= 9600; counter += 32) updateAt(counter);
  set(ParamInitialInDelaySpeed, 0.8f);
  updateAt(9632);
  EXPECT_EQ(engine->stageInDelay[0], delayAt(0.8f, 9632));
  EXPECT_NE(engine->stageInDelay[0], delayAt(0.2f, 9632));
}

TEST_F(Sweep, CounterWrapReturnsEverySweepToItsFinalEnd) {
  set(ParamInitialInDelaySpeed, 0.7f);
  updateAt(1000000);
  EXPECT_NE(engine->stageInDelay[0], 5513);
  engine->sampleCounter = kCounterMask;
  render(*engine, Stereo(1), {1});
  EXPECT_EQ(engine->sampleCounter, 0);
  EXPECT_EQ(engine->stageInDelay[0], 5513);
}

}  // namespace
}  // namespace torvix::test

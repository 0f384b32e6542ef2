/*
 * Sets parameters on a freshly initialised engine and reads back the fields derived from them:
 * linear gains, the last active stage and the sweep steps. No audio is rendered, so the fields
 * must be up to date as soon as setParameter or recompute returns. The expected sweep rates hold
 * for 44100 Hz, which the fixture passes to initialise before each test. The last test takes a
 * snapshot of the derived fields to show that the reserved slots leave them alone.
 */
#include "engine/Engine.h"
#include "model/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace torvix {
namespace {

class EngineMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    engine->initialise(44100.0f);
  }

  void set(int32_t slot, float value) { engine->setParameter(slot, value); }

  std::unique_ptr<Engine> engine;
};

TEST_F(EngineMapping, InitialiseSetsTheGainLawConstants) {
  EXPECT_EQ(engine->engineRate, 44100.0f);
  EXPECT_EQ(engine->limitThreshold.load(), 0.8f);
  EXPECT_NEAR(engine->limitFloor, 0.012690172, 1e-9);
  EXPECT_NEAR(engine->gainInWeight, 0.50005001, 1e-8);
  EXPECT_NEAR(engine->gainScale, 0.66664445, 1e-8);
  EXPECT_EQ(engine->lastStage.load(), 0);
  EXPECT_EQ(engine->wetGain.load(), 0.0f);
  EXPECT_EQ(engine->sampleCounter, 0);
  // Holds only until the first recompute, which gives this phase sweep a step above zero even at
  // speed 0.
  EXPECT_EQ(engine->sweepStep[0].load(), 0.0f);
}

struct GainCase {
  int32_t slot;
  float value;
  double expected;  // linear gain
};

TEST_F(EngineMapping, LevelParametersBecomeLinearGains) {
  // Value 0 is a case of its own and not the end of the curve: just above it, at 0.001, wet and
  // dry stand near -40 dB and the limit near -10 dB.
  const GainCase cases[] = {
      {ParamWet, 0.0f, 0.0},   {ParamWet, 0.001f, 0.0100472},  {ParamWet, 1.0f, 1.0001},
      {ParamDry, 0.0f, 0.0},   {ParamDry, 0.001f, 0.0100472},  {ParamDry, 1.0f, 1.0001},
      {ParamLimit, 0.0f, 0.0}, {ParamLimit, 0.001f, 0.316624}, {ParamLimit, 1.0f, 1.0001},
  };
  const auto field = [this](int32_t slot) -> const SharedFloat& {
    if (slot == ParamWet) return engine->wetGain;
    if (slot == ParamDry) return engine->dryGain;
    return engine->limitThreshold;
  };
  for (const auto& c : cases) {
    set(c.slot, c.value);
    const float gain = field(c.slot).load();
    // Silence must be exactly 0, so the tolerance below is not used for it.
    if (c.expected == 0.0) {
      EXPECT_EQ(gain, 0.0f) << "slot " << c.slot;
    } else {
      EXPECT_NEAR(gain, c.expected, 1e-6) << "slot " << c.slot << ", value " << c.value;
    }
  }
}

TEST_F(EngineMapping, BandsSetTheStageCount) {
  const struct {
    // The cases fit ceil(16 * bands) - 1, held to 0..15: 0.0626 gives 1.0016, rounded up to 2, so
    // the last stage is 1.
    float bands;
    int32_t lastStage;
  } cases[] = {{0.0f, 0}, {0.0625f, 0}, {0.0626f, 1}, {0.5f, 7}, {0.9f, 14}, {1.0f, 15}, {1.5f, 15}};
  for (const auto& c : cases) {
    set(ParamBands, c.bands);
    EXPECT_EQ(engine->lastStage.load(), c.lastStage) << "bands " << c.bands;
  }
}

double sweepHz(const SharedFloat& step) { return step.load() * 44100.0 / (2.0 * 3.14159); }

TEST_F(EngineMapping, SpeedParametersSetTheSweepSteps) {
  // The order is that of sweepStep: phase at 0 and 1, in delay at 2 and 3, out delay at 4 and 5.
  const int32_t speedSlots[6] = {ParamInitialPhaseSpeed, ParamFinalPhaseSpeed,      ParamInitialInDelaySpeed,
                                 ParamFinalInDelaySpeed, ParamInitialOutDelaySpeed, ParamFinalOutDelaySpeed};
  for (int k = 0; k < 6; ++k) {
    set(speedSlots[k], 0.5f);
    // The rate grows by a factor of 1024 over the range: 0.026858 Hz * 2^(10 * 0.5) = 0.85946 Hz,
    // and * 2^10 = 27.503 Hz at full speed.
    EXPECT_NEAR(sweepHz(engine->sweepStep[k]), 0.85946, 1e-4) << "sweep " << k;
    set(speedSlots[k], 1.0f);
    EXPECT_NEAR(sweepHz(engine->sweepStep[k]), 27.5027, 1e-3) << "sweep " << k;
  }
}

TEST_F(EngineMapping, OnlyDelaySweepsStopAtSpeedZero) {
  // Needed because initialise leaves the step of the phase sweep at 0.
  engine->recompute();
  EXPECT_NEAR(sweepHz(engine->sweepStep[0]), 0.026858, 1e-5);
  EXPECT_NEAR(sweepHz(engine->sweepStep[1]), 0.026858, 1e-5);
  for (int k = 2; k < 6; ++k) {
    EXPECT_EQ(engine->sweepStep[k].load(), 0.0f) << "sweep " << k;
  }
}

// Every field that recompute writes, for comparing before and after.
struct Derived {
  float sweepStep[6];
  float wetGain, dryGain, limitThreshold;
  int32_t lastStage;

  explicit Derived(const Engine& e)
      : sweepStep{}, wetGain(e.wetGain), dryGain(e.dryGain), limitThreshold(e.limitThreshold), lastStage(e.lastStage) {
    for (int k = 0; k < 6; ++k) sweepStep[k] = e.sweepStep[k];
  }
  // Compares the floats exactly. A field that is missing from this struct escapes the test below.
  bool operator==(const Derived&) const = default;
};

TEST_F(EngineMapping, ReservedSlotsDriveNothing) {
  for (int32_t slot = 0; slot < ParamReserved22; ++slot) {
    set(slot, 0.0125f * static_cast<float>(slot + 3));
  }
  const Derived before(*engine);
  for (int32_t slot = ParamReserved22; slot <= ParamReserved24; ++slot) {
    set(slot, 1.0f);
    EXPECT_TRUE(Derived(*engine) == before) << "slot " << slot;
  }
}

}  // namespace
}  // namespace torvix

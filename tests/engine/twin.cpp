/*
 * Compares two engine states and returns a gtest result that lists their differences. sameState
 * hands pairs of members to one Comparison, scalars through field and arrays through array, and
 * both decide equality on the raw bytes through sameBits. A mismatch adds text and clears a flag
 * but does not end the comparison, so a single failure shows how far two states have drifted
 * apart. The result is built after the last pair.
 */
#include "tests/engine/twin.h"

#include <atomic>
#include <cstring>
#include <sstream>

namespace torvix::test {

namespace {

// Overload resolution prefers this one for atomics as the more specialised template, so array can
// walk the atomic params and the plain arrays with the same loop.
template <class T>
T value(const std::atomic<T>& x) {
  return x.load();
}
template <class T>
T value(const T& x) {
  return x;
}

// Unlike ==, this matches a NaN with a NaN of the same bits and tells 0.0f from -0.0f. T should
// have no padding, since its bytes would be compared too.
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class Comparison {
 public:
  template <class T>
  void field(const char* name, const std::atomic<T>& expected, const std::atomic<T>& actual) {
    field(name, expected.load(), actual.load());
  }
  template <class T>
  void field(const char* name, const T& expected, const T& actual) {
    if (!sameBits(expected, actual)) {
      // A stream prints six significant digits by default, so floats that differ in their last
      // bits can read the same here.
      result_ << name << ": expected " << expected << ", got " << actual << "\n";
      ok_ = false;
    }
  }
  template <class T, class U>
  void array(const char* name, const T* expected, const U* actual, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      const auto e = value(expected[i]);
      const auto a = value(actual[i]);
      if (!sameBits(e, a)) {
        result_ << name << "[" << i << "]: expected " << e << ", got " << a << "\n";
        ok_ = false;
        // Stopping at the first differing index keeps a diverged line to one entry instead of up
        // to kLineLength.
        return;
      }
    }
  }
  ::testing::AssertionResult result() {
    return ok_ ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << result_.str();
  }

 private:
  bool ok_ = true;
  std::ostringstream result_;
};

}  // namespace

::testing::AssertionResult sameState(const EngineState& e, const EngineState& a) {
  Comparison c;
  c.field("lastStage", e.lastStage, a.lastStage);
  c.array("stageIn", e.stageIn[0], a.stageIn[0], kLineLength);
  for (int32_t line = 0; line < kLineCount; ++line) {
    c.array("stageOut", e.stageOut[line], a.stageOut[line], kLineLength);
  }
  c.field("frameOutL", e.frameOutL, a.frameOutL);
  c.field("frameOutR", e.frameOutR, a.frameOutR);
  c.array("sweepStep", e.sweepStep, a.sweepStep, 6);
  c.array("levelEnv", e.levelEnv, a.levelEnv, kMaxStages);
  c.array("levelSmooth", e.levelSmooth, a.levelSmooth, kMaxStages);
  c.array("stageGain", e.stageGain, a.stageGain, kMaxStages);
  c.field("limitThreshold", e.limitThreshold, a.limitThreshold);
  c.field("limitFloor", e.limitFloor, a.limitFloor);
  c.field("gainInWeight", e.gainInWeight, a.gainInWeight);
  c.field("gainScale", e.gainScale, a.gainScale);
  c.field("gainNow", e.gainNow, a.gainNow);
  c.array("params", e.params, a.params, kSlotCount);
  c.field("sampleCounter", e.sampleCounter, a.sampleCounter);
  c.field("wetGain", e.wetGain, a.wetGain);
  c.field("dryGain", e.dryGain, a.dryGain);
  c.array("stageCoef", e.stageCoef, a.stageCoef, kMaxStages);
  c.array("stageInDelay", e.stageInDelay, a.stageInDelay, kMaxStages);
  c.array("stageOutDelay", e.stageOutDelay, a.stageOutDelay, kMaxStages);
  c.field("engineRate", e.engineRate, a.engineRate);
  c.field("sweepSync", e.sweepSync, a.sweepSync);
  c.array("sweepNote", e.sweepNote, a.sweepNote, 6);
  // Taken member by member, so padding cannot count as a difference and the message names the
  // member.
  const SongClock& ec = e.songClock;
  const SongClock& ac = a.songClock;
  c.field("songClock.knowsFrames", ec.knowsFrames, ac.knowsFrames);
  c.field("songClock.knowsBeats", ec.knowsBeats, ac.knowsBeats);
  c.field("songClock.framesBase", ec.framesBase, ac.framesBase);
  c.field("songClock.framesPerFrame", ec.framesPerFrame, ac.framesPerFrame);
  c.field("songClock.beatsBase", ec.beatsBase, ac.beatsBase);
  c.field("songClock.beatsPerFrame", ec.beatsPerFrame, ac.beatsPerFrame);
  c.field("songClock.sinceBase", ec.sinceBase, ac.sinceBase);
  return c.result();
}

}  // namespace torvix::test

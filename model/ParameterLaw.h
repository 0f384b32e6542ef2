// How a parameter's value (0..1) becomes what the engine computes with and
// the text the readout shows. Each row of the parameter model holds one law;
// the engine, the editor and the hosts' texts all ask it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/Numeric.h"
#include "model/SweepSync.h"

namespace torvix {

class ParameterLaw {
 public:
  enum class Kind : uint8_t {
    Decibels,    // a gain: 1 is 0 dB, towards 0 it nears -range dB, 0 is silence
    StageCount,  // 1 .. 16 stages
    Percent,     // an end of a phase sweep, 0% .. 100%
    SweepSpeed,  // Off at 0, else 55/2048 * 2^(10 v) Hz
    DelayTime,   // 0 ms .. 500 ms, square law
    SweepSync,   // Free, Song or Tempo, a third of the range each
  };

  static constexpr ParameterLaw decibels(float range) { return {Kind::Decibels, range, false}; }
  static constexpr ParameterLaw stageCount() { return {Kind::StageCount, 0.0f, false}; }
  static constexpr ParameterLaw percent() { return {Kind::Percent, 0.0f, false}; }
  // The readout says Off at 0 for every sweep, but only a delay sweep stands
  // still there; a phase sweep keeps its slowest speed.
  static constexpr ParameterLaw sweepSpeed(bool stillAtZero) { return {Kind::SweepSpeed, 0.0f, stillAtZero}; }
  static constexpr ParameterLaw delayTime() { return {Kind::DelayTime, 0.0f, false}; }
  static constexpr ParameterLaw sweepSync() { return {Kind::SweepSync, 0.0f, false}; }

  constexpr Kind kind() const { return kind_; }
  // What the text puts after the number; StageCount has none.
  constexpr const char* unit() const {
    switch (kind_) {
      case Kind::Decibels:
        return "dB";
      case Kind::Percent:
        return "%";
      case Kind::SweepSpeed:
        return "Hz";
      case Kind::DelayTime:
        return "ms";
      case Kind::StageCount:
      case Kind::SweepSync:
        break;
    }
    return "";
  }
  // The text of a sweep standing at value 0.
  static constexpr const char* kOff = "Off";

  // What the engine computes with, for a value already clamped to 0..1, at
  // the engine's timing base `rate` in frames per second: Decibels a linear
  // gain, StageCount the index of the last stage (0..15), Percent the value
  // itself, SweepSpeed radians per frame, DelayTime a tap length in frames
  // (1 at 0, just over half a second at 1), SweepSync the mode's number
  // (SweepSync). [any-thread]
  // Inline: the engine recomputes every mapped value at each parameter write.
  float engineValue(float value, float rate) const {
    switch (kind_) {
      case Kind::Decibels:
        return dbGain(value, range_, range_);
      case Kind::StageCount:
        return static_cast<float>(lastStageIndex(value));
      case Kind::Percent:
        return value;
      case Kind::SweepSpeed:
        return stillAtZero_ && value == 0.0f ? 0.0f : speedStep(value, rate);
      case Kind::DelayTime: {
        const double v = value;
        return static_cast<float>(v * v * (static_cast<double>(rate) * 0.5) + 1.0);
      }
      case Kind::SweepSync:
        return static_cast<float>(static_cast<int32_t>(sweepSyncOf(value)));
    }
    return 0.0f;
  }

  // The readout's text of a value ("-35.1dB", "8", "12.3%", "Off", "0.85Hz",
  // "31.2ms", "Tempo") into out, with `separator` as the decimal separator, cut to
  // capacity - 1 characters and terminated; returns the length written. The
  // longest text has 7 characters. Allocates nothing. [any-thread]
  size_t text(float value, char* out, size_t capacity, char separator = '.') const;
  // The number that text shows for a value, in unit(); 0 for "Off", the
  // mode's number for a SweepSync. Never falls as the value rises.
  // [any-thread]
  double shownNumber(float value) const;
  // The unrounded number in unit() a value stands for: the inverse of
  // valueOfNumber. A stage count is whole; a sweep at 0, which the readout
  // calls Off, gives the slowest speed. [any-thread]
  double unitNumber(float value) const;
  // The value (0..1) whose unrounded number in unit() is `number`; numbers
  // beyond the law's ends give its ends. For a stage count, the middle of
  // the values that show it. [any-thread]
  float valueOfNumber(double number) const;

 private:
  // The stage law spreads 0..1 over 16 stages and never reaches a 17th.
  static constexpr double kStageSpan = 15.99;
  static int32_t lastStageIndex(float value) {
    return roundIndex(static_cast<float>(kStageSpan * static_cast<double>(value)));
  }

  constexpr ParameterLaw(Kind kind, float range, bool stillAtZero)
      : kind_(kind), range_(range), stillAtZero_(stillAtZero) {}

  Kind kind_;
  float range_;
  bool stillAtZero_;
};

}  // namespace torvix

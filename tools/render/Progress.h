// How far a long render has come, on standard error, for a person watching.
#pragma once

#include <cstdint>
#include <string>

namespace torvix::render {

class Progress {
 public:
  // Inputs longer than this many frames (about 24 s at 44100 Hz) take long
  // enough to be worth watching.
  static constexpr int64_t kLongInput = int64_t{1} << 20;

  // Shows anything only when standard error is a terminal and `total` is
  // above kLongInput; a log or a pipe gets nothing.
  Progress(std::string label, int64_t total);
  void advance(int64_t done);
  void finish();

 private:
  std::string label_;
  int64_t total_;
  bool shown_;
  int lastPercent_ = -1;
};

}  // namespace torvix::render

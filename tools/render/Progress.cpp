/*
 * Rewrites a single line of standard error whenever the whole percentage changes; whether to show
 * anything is decided once, in the constructor.
 */
#include "tools/render/Progress.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace torvix::render {

Progress::Progress(std::string label, int64_t total)
    : label_(std::move(label)), total_(total), shown_(total > kLongInput && isatty(STDERR_FILENO)) {}

void Progress::advance(int64_t done) {
  if (!shown_) return;
  // Nonzero divisor: shown_ implies a total above kLongInput.
  const auto percent = static_cast<int>(done * 100 / total_);
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  std::fprintf(stderr, "\r%s: %3d%%", label_.c_str(), percent);
  std::fflush(stderr);
}

void Progress::finish() {
  if (!shown_) return;
  advance(total_);
  std::fputc('\n', stderr);
}

}  // namespace torvix::render

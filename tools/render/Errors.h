// The two ways a run of torvix-render fails; main turns them into exit codes.
#pragma once

#include <stdexcept>

namespace torvix::render {

// The command line cannot be carried out (exit status 2). Program numbers and
// parameter indices are checked against the loaded plug-in, so this is thrown
// after parsing too.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A file or the plug-in failed (exit status 1).
struct RenderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace torvix::render

// The two ways a run of torvix-render fails; main turns them into exit codes.
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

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

// "WHAT 'PATH': " and the system's reason for the error number.
inline RenderError fileError(const std::string& what, const std::string& path, int error) {
  return RenderError(what + " '" + path + "': " + std::strerror(error));
}

}  // namespace torvix::render

// Starting a program as a child process with its output captured in files:
// what the tests of the renderer and of the LV2 hosts share. Linux only.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace torvix::test {

// The whole content of a file; empty when it cannot be read.
std::string readWholeFile(const std::string& path);

// A new empty file for what a child writes, named after `prefix`; its path
// comes back in `path`, its descriptor open for writing is the result.
int makeCaptureFile(const std::string& prefix, std::string& path);

struct ChildOptions {
  // Found on PATH, rather than at the path arguments[0] gives.
  bool searchPath = false;
  // Standard input from /dev/null rather than the test's own.
  bool noInput = false;
  // In a process group of its own, so that killing the group takes its
  // children too.
  bool ownGroup = false;
};

// Starts arguments[0] with the rest as its arguments, standard output to
// `out` and standard error to `err`; throws when it cannot be started.
pid_t spawnChild(const std::vector<std::string>& arguments, int out, int err, const ChildOptions& options);

// The same with both outputs going to new files named after `prefix`, whose
// paths come back; nothing is left behind when it cannot be started.
pid_t spawnCaptured(const std::vector<std::string>& arguments, const std::string& prefix, const ChildOptions& options,
                    std::string& outPath, std::string& errPath);

}  // namespace torvix::test

// Debian's LV2 tools and hosts as child processes, each bounded in time so
// that a host that hangs fails its test instead of stalling the run.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace torvix::test {

struct ProcessResult {
  int status = -1;  // the exit status; -1 when it did not exit by itself in time
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Runs the program (found on PATH) to its end or until `limit`, when it and
// its children are killed.
ProcessResult runProcess(const std::vector<std::string>& arguments, std::chrono::milliseconds limit);

// A program left running beside the test (a JACK server, a host), with its
// output going to files. Ended, with its children, when it goes.
class BackgroundProcess {
 public:
  explicit BackgroundProcess(const std::vector<std::string>& arguments);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  bool running();
  // What it wrote so far.
  std::string out() const;
  std::string err() const;

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  std::string outPath_, errPath_;
};

}  // namespace torvix::test

// Runs the built torvix-render as a child process and captures what it says.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace torvix::test {

struct ToolResult {
  int status = -1;  // the exit status; -1 when it did not exit normally
  int signal = 0;   // the signal that ended it; 0 when it exited
  std::string out;
  std::string err;
};

enum class Stderr { File, Terminal };

// Standard output always goes to a file; standard error to a file or to a
// pseudo-terminal, so that the tool believes a person is watching.
ToolResult runTool(const std::vector<std::string>& arguments, Stderr stderrTo = Stderr::File);

// A run that the test acts on while it works; both outputs go to files.
class RunningTool {
 public:
  explicit RunningTool(const std::vector<std::string>& arguments);
  // Waits for the end, when wait() has not.
  ~RunningTool();
  RunningTool(const RunningTool&) = delete;
  RunningTool& operator=(const RunningTool&) = delete;

  void signal(int number) const;
  ToolResult wait();

 private:
  std::string outPath_, errPath_;
  pid_t child_ = -1;
};

}  // namespace torvix::test

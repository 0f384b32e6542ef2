// Runs the built torvix-render as a child process and captures what it says.
#pragma once

#include <string>
#include <vector>

namespace torvix::test {

struct ToolResult {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

enum class Stderr { File, Terminal };

// Standard output always goes to a file; standard error to a file or to a
// pseudo-terminal, so that the tool believes a person is watching.
ToolResult runTool(const std::vector<std::string>& arguments, Stderr stderrTo = Stderr::File);

}  // namespace torvix::test

/*
 * Starts torvix-render as a child, waits for its end and returns its exit status or signal with
 * what it wrote. With standard error to a file, runTool hands over to RunningTool; with a
 * terminal, it drains a pseudo-terminal itself while the child runs. Captured files are read and
 * removed only after the child has ended.
 */
#include "tests/tools/ToolRun.h"

#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "tests/support/ChildProcess.h"

namespace torvix::test {
namespace {

void check(int result, const char* what) {
  if (result != 0) throw std::runtime_error(std::string(what) + " failed");
}

std::vector<std::string> renderCommand(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{TORVIX_RENDER_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

// Blocks until the child ends and reaps it, so it runs once per child. A signal leaves status at
// -1.
void collect(pid_t child, ToolResult& result) {
  int wstatus = 0;
  waitpid(child, &wstatus, 0);
  if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) result.signal = WTERMSIG(wstatus);
}

}  // namespace

ToolResult runTool(const std::vector<std::string>& arguments, Stderr stderrTo) {
  if (stderrTo == Stderr::File) return RunningTool(arguments).wait();

  std::string outPath;
  const int outFile = makeCaptureFile("torvix-render-out", outPath);
  int master = -1, slave = -1;
  check(openpty(&master, &slave, nullptr, nullptr, nullptr), "openpty");
  const pid_t child = spawnChild(renderCommand(arguments), outFile, slave, {});
  close(outFile);

  // Read while the child writes, so that a full terminal buffer never stalls
  // it; the read fails once its end of the terminal is closed.
  ToolResult result;
  // As long as this process kept its own copy of the slave end open, the read loop would not end
  // with the child.
  close(slave);
  char buffer[4096];
  for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR);) {
    if (got > 0) result.err.append(buffer, static_cast<size_t>(got));
  }
  close(master);
  collect(child, result);
  result.out = readWholeFile(outPath);
  std::remove(outPath.c_str());
  return result;
}

RunningTool::RunningTool(const std::vector<std::string>& arguments) {
  child_ = spawnCaptured(renderCommand(arguments), "torvix-render", {}, outPath_, errPath_);
}

RunningTool::~RunningTool() {
  if (child_ >= 0) wait();
}

// For use before wait() only: that sets child_ to -1, which kill() takes to mean every process it
// may signal.
void RunningTool::signal(int number) const { kill(child_, number); }

ToolResult RunningTool::wait() {
  ToolResult result;
  collect(child_, result);
  // Keeps the destructor from waiting a second time.
  child_ = -1;
  result.out = readWholeFile(outPath_);
  result.err = readWholeFile(errPath_);
  std::remove(outPath_.c_str());
  std::remove(errPath_.c_str());
  return result;
}

}  // namespace torvix::test

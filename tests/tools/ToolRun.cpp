/*
 * Starts the tool with its outputs redirected, waits for it and gathers its exit status or signal
 * together with the captured text. Output to files is read back only after the child has ended,
 * while terminal output has to be drained as it arrives. Both routes share the spawning and
 * collecting helpers, and the capture files are removed once read.
 */
#include "tests/tools/ToolRun.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace torvix::test {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// posix_spawn returns a positive error number and openpty returns -1, so anything but zero counts
// as failure.
void check(int result, const char* what) {
  if (result != 0) throw std::runtime_error(std::string(what) + " failed");
}

// A new file for what the child writes; its path comes back in `path`.
int captureFile(std::string& path, const char* kind) {
  path = std::string("/tmp/torvix-render-") + kind + "-XXXXXX";
  // mkstemp writes the chosen name over the X's in path.
  const int file = mkstemp(path.data());
  if (file < 0) throw std::runtime_error("mkstemp failed");
  return file;
}

pid_t spawn(const std::vector<std::string>& arguments, int out, int err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);

  std::vector<std::string> words{TORVIX_RENDER_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of words, which must therefore not change or go away before the
  // spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  check(spawned, "posix_spawn");
  return child;
}

// Only one of the two fields is set: a tool ended by a signal keeps status -1, one that exited
// keeps signal 0.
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
  const int outFile = captureFile(outPath, "out");
  int master = -1, slave = -1;
  check(openpty(&master, &slave, nullptr, nullptr, nullptr), "openpty");
  const pid_t child = spawn(arguments, outFile, slave);
  close(outFile);

  // Read while the child writes, so that a full terminal buffer never stalls
  // it; the read fails once its end of the terminal is closed.
  ToolResult result;
  // The parent's copy also holds the terminal open; without this close the loop below would go on
  // waiting after the child had gone.
  close(slave);
  char buffer[4096];
  // A read interrupted by a signal is tried again; any other error or an end of file stops the
  // loop.
  for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR);) {
    if (got > 0) result.err.append(buffer, static_cast<size_t>(got));
  }
  close(master);
  // Waiting before the terminal is drained could deadlock with a child blocked on a full buffer.
  collect(child, result);
  result.out = slurp(outPath);
  std::remove(outPath.c_str());
  return result;
}

RunningTool::RunningTool(const std::vector<std::string>& arguments) {
  const int outFile = captureFile(outPath_, "out");
  const int errFile = captureFile(errPath_, "err");
  try {
    child_ = spawn(arguments, outFile, errFile);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the files are cleaned up here.
    close(outFile);
    close(errFile);
    std::remove(outPath_.c_str());
    std::remove(errPath_.c_str());
    throw;
  }
  close(outFile);
  close(errFile);
}

RunningTool::~RunningTool() {
  if (child_ >= 0) wait();
}

// To be called before wait(), while child_ still holds the process id.
void RunningTool::signal(int number) const { kill(child_, number); }

ToolResult RunningTool::wait() {
  ToolResult result;
  collect(child_, result);
  // Tells the destructor that the child has been waited for already.
  child_ = -1;
  result.out = slurp(outPath_);
  result.err = slurp(errPath_);
  std::remove(outPath_.c_str());
  std::remove(errPath_.c_str());
  return result;
}

}  // namespace torvix::test

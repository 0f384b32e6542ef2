/*
 * Starts programs with posix_spawnp, either run to their end under a time limit or left running
 * until their owner is destroyed. Both ways send output to temporary files rather than pipes, so a
 * child that writes a lot never blocks on a parent that is not reading. The child leads its own
 * process group, and signals go to the negated pid to reach that whole group.
 */
#include "tests/lv2/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace torvix::test {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string tempFile(const char* pattern) {
  std::string path = std::string("/tmp/") + pattern + "-XXXXXX";
  // mkstemp creates the file as well as choosing its name, which spawn relies on: it opens the
  // path without O_CREAT.
  const int fd = mkstemp(path.data());
  if (fd < 0) throw std::runtime_error("cannot make a temporary file");
  close(fd);
  return path;
}

// In a process group of its own, so that killing it takes its children too.
pid_t spawn(const std::vector<std::string>& arguments, const std::string& outPath, const std::string& errPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A program that reads its input meets the end of file at once instead of waiting on a terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a new group numbered by the child's own pid.
  posix_spawnattr_setpgroup(&attributes, 0);

  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  // These pointers lead into words, which must stay unchanged until the program has been started.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) throw std::runtime_error("cannot start " + arguments.front());
  return child;
}

void killGroup(pid_t child, bool reaped = false) {
  kill(-child, SIGKILL);
  // A child already collected must not be waited for again, hence the flag.
  if (!reaped) waitpid(child, nullptr, 0);
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& arguments, std::chrono::milliseconds limit) {
  const std::string outPath = tempFile("torvix-lv2-out");
  const std::string errPath = tempFile("torvix-lv2-err");
  const pid_t child = spawn(arguments, outPath, errPath);
  ProcessResult result;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int wstatus = 0;
    // Asked before the deadline is checked, so a child that ended just in time counts as finished.
    // One ended by a signal leaves status at -1 with timedOut false.
    if (waitpid(child, &wstatus, WNOHANG) == child) {
      if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
      kill(-child, SIGKILL);  // whatever it left behind
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      result.timedOut = true;
      killGroup(child);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  result.out = slurp(outPath);
  result.err = slurp(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return result;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& arguments)
    : outPath_(tempFile("torvix-lv2-bg-out")), errPath_(tempFile("torvix-lv2-bg-err")) {
  // Runs after both members hold their paths, as the child opens these files when it starts.
  pid_ = spawn(arguments, outPath_, errPath_);
}

// Asked to end first: a JACK server killed outright leaves its registry
// entries behind, and too many of them keep the next one from starting.
BackgroundProcess::~BackgroundProcess() {
  kill(-pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // Calling running() also collects the child and sets exited_, which killGroup then needs.
  while (running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  killGroup(pid_, exited_);
  std::remove(outPath_.c_str());
  std::remove(errPath_.c_str());
}

bool BackgroundProcess::running() {
  if (exited_) return false;
  int wstatus = 0;
  // The end of a child can be collected only once, so it is remembered for later calls.
  exited_ = waitpid(pid_, &wstatus, WNOHANG) == pid_;
  return !exited_;
}

std::string BackgroundProcess::out() const { return slurp(outPath_); }
std::string BackgroundProcess::err() const { return slurp(errPath_); }

}  // namespace torvix::test

/*
 * Starts child processes with their output captured in files, and ends them as whole process
 * groups. runProcess polls until the child exits or its time is up, then reads and removes the
 * files; BackgroundProcess keeps the child and its files until it is destroyed. A child must be
 * reaped exactly once, and exited_ remembers when running() has done so.
 */
#include "tests/lv2/Process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "tests/support/ChildProcess.h"

namespace torvix::test {
namespace {

// ownGroup is what the kill(-pid) calls below rely on: a negative pid signals the child's whole
// group.
constexpr ChildOptions kHostProcess{.searchPath = true, .noInput = true, .ownGroup = true};

pid_t start(const std::vector<std::string>& arguments, std::string& outPath, std::string& errPath) {
  return spawnCaptured(arguments, "torvix-lv2", kHostProcess, outPath, errPath);
}

// The group is signalled even when its leader is already reaped, since its children may live on;
// only the wait is left out then.
void killGroup(pid_t child, bool reaped = false) {
  kill(-child, SIGKILL);
  if (!reaped) waitpid(child, nullptr, 0);
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& arguments, std::chrono::milliseconds limit) {
  std::string outPath, errPath;
  const pid_t child = start(arguments, outPath, errPath);
  ProcessResult result;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int wstatus = 0;
    if (waitpid(child, &wstatus, WNOHANG) == child) {
      // A child ended by a signal has no exit status, so status stays -1 with timedOut false.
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
  result.out = readWholeFile(outPath);
  result.err = readWholeFile(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return result;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& arguments) {
  pid_ = start(arguments, outPath_, errPath_);
}

// Asked to end first: a JACK server killed outright leaves its registry
// entries behind, and too many of them keep the next one from starting.
BackgroundProcess::~BackgroundProcess() {
  kill(-pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  killGroup(pid_, exited_);
  std::remove(outPath_.c_str());
  std::remove(errPath_.c_str());
}

bool BackgroundProcess::running() {
  if (exited_) return false;
  int wstatus = 0;
  // Remembered because a second waitpid on a reaped child fails, which would read as still
  // running.
  exited_ = waitpid(pid_, &wstatus, WNOHANG) == pid_;
  return !exited_;
}

std::string BackgroundProcess::out() const { return readWholeFile(outPath_); }
std::string BackgroundProcess::err() const { return readWholeFile(errPath_); }

}  // namespace torvix::test

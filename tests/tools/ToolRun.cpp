#include "tests/tools/ToolRun.h"

#include <fcntl.h>
#include <pty.h>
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

void check(int result, const char* what) {
  if (result != 0) throw std::runtime_error(std::string(what) + " failed");
}

}  // namespace

ToolResult runTool(const std::vector<std::string>& arguments, Stderr stderrTo) {
  char outPath[] = "/tmp/torvix-render-out-XXXXXX";
  char errPath[] = "/tmp/torvix-render-err-XXXXXX";
  const int outFile = mkstemp(outPath);
  const int errFile = mkstemp(errPath);
  int master = -1, slave = -1;
  if (stderrTo == Stderr::Terminal) check(openpty(&master, &slave, nullptr, nullptr, nullptr), "openpty");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFile, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, stderrTo == Stderr::Terminal ? slave : errFile, STDERR_FILENO);

  std::vector<std::string> words{TORVIX_RENDER_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(outFile);
  close(errFile);

  ToolResult result;
  if (stderrTo == Stderr::Terminal) {
    // Read while the child writes, so that a full terminal buffer never
    // stalls it; the read fails once its end of the terminal is closed.
    close(slave);
    char buffer[4096];
    for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR);) {
      if (got > 0) result.err.append(buffer, static_cast<size_t>(got));
    }
    close(master);
  }
  check(spawned, "posix_spawn");
  int wstatus = 0;
  waitpid(child, &wstatus, 0);
  if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
  result.out = slurp(outPath);
  if (stderrTo == Stderr::File) result.err = slurp(errPath);
  std::remove(outPath);
  std::remove(errPath);
  return result;
}

}  // namespace torvix::test

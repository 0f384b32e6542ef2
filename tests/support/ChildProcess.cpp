/*
 * Runs a program through posix_spawn with its output going to temporary files. spawnCaptured makes
 * the two files, has spawnChild start the program on their descriptors, and returns the pid with
 * both paths. Nothing here waits for the child: the caller must reap it before readWholeFile is
 * sure to see all its output, and removes the files afterwards.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace torvix::test {

std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int makeCaptureFile(const std::string& prefix, std::string& path) {
  path = "/tmp/" + prefix + "-XXXXXX";
  // mkstemp overwrites the six X's in place, so `path` then holds the real name.
  const int file = mkstemp(path.data());
  if (file < 0) throw std::runtime_error("cannot make a temporary file");
  return file;
}

pid_t spawnChild(const std::vector<std::string>& arguments, int out, int err, const ChildOptions& options) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.noInput) posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (options.ownGroup) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means the child's own pid becomes its group id.
    posix_spawnattr_setpgroup(&attributes, 0);
  }

  // argv wants writable strings; the copies must outlive the spawn call, and a null pointer ends
  // the list.
  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned = options.searchPath ? posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ)
                                         : posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns the error number itself, so the clean-up calls above cannot disturb it.
  if (spawned != 0) throw std::runtime_error("cannot start " + arguments.front());
  return child;
}

pid_t spawnCaptured(const std::vector<std::string>& arguments, const std::string& prefix, const ChildOptions& options,
                    std::string& outPath, std::string& errPath) {
  const int out = makeCaptureFile(prefix + "-out", outPath);
  const int err = makeCaptureFile(prefix + "-err", errPath);
  pid_t child = -1;
  try {
    child = spawnChild(arguments, out, err, options);
  } catch (...) {
    close(out);
    close(err);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    throw;
  }
  // The child holds its own duplicates, so closing these does not cut off its output.
  close(out);
  close(err);
  return child;
}

}  // namespace torvix::test

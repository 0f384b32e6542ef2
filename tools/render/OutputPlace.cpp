#include "tools/render/OutputPlace.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>

#include "tools/render/Errors.h"

namespace torvix::render {
namespace {

// As many links as the kernel follows for one path before it gives up.
constexpr int kMaxLinks = 40;

RenderError loopError(const std::string& named) {
  return RenderError("cannot write output '" + named + "': its links lead round in a loop");
}

// One link at a time, rather than the kernel's lookup, since a link to a
// name that is not there yet must give that name.
std::string followLinks(const std::string& named) {
  std::string path = named;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<size_t>(length) == sizeof target) return path;
    const std::string next(target, static_cast<size_t>(length));
    // A relative target is relative to the folder holding the link; the
    // kernel resolves any ".." in it from the real folder, as it would.
    path = next.front() == '/' ? next : folderOf(path) + next;
  }
  // Changed under us since the kernel's own lookup found no loop.
  throw loopError(named);
}

}  // namespace

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

OutputPlace locateOutput(const std::string& named) {
  struct stat status {};
  if (stat(named.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) throw fileError("cannot write output", named, EISDIR);
    if (!S_ISREG(status.st_mode)) return {OutputPlace::Kind::Stream, named, std::nullopt};
    return {OutputPlace::Kind::File, followLinks(named), status};
  }
  const int error = errno;
  if (error == ELOOP) throw loopError(named);
  if (error != ENOENT) throw fileError("cannot write output", named, error);
  return {OutputPlace::Kind::File, followLinks(named), std::nullopt};
}

}  // namespace torvix::render

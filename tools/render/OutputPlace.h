// Where the output path leads: to a file, followed through any links to the
// name they give, or to a device or a pipe that is written into as it is.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace torvix::render {

struct OutputPlace {
  enum class Kind {
    File,    // a regular file, or none yet: a new file takes the name
    Stream,  // a device, a named pipe or a socket: nothing there to keep
  };
  Kind kind;
  // File: the name the new file takes, the links of the path's last part
  // followed, so that renaming over it leaves them in place; a link to a
  // name not there yet gives that name. Stream: the path as given, which the
  // kernel follows when it is opened.
  std::string path;
  // File: the file there now, whose mode and owner the new one keeps.
  std::optional<struct stat> earlier;
};

// The folder part of a path, its slash included; empty for a bare name.
std::string folderOf(const std::string& path);

// Throws RenderError for a folder, links that lead round in a loop, or a
// path that cannot be looked up.
OutputPlace locateOutput(const std::string& named);

}  // namespace torvix::render

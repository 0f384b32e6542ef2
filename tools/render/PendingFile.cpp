#include "tools/render/PendingFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "tools/render/Errors.h"
#include "tools/render/Interruption.h"

namespace torvix::render {
namespace {

constexpr int kAttempts = 100;

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) { return path.substr(folderOf(path).size()); }

// Writing through a link replaced the file it points to; so does the rename.
std::string resolved(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  const std::filesystem::path real = std::filesystem::canonical(path, error);
  return error ? path : real.string();
}

std::string failure(const std::string& what, const std::string& path, int error) {
  return what + " '" + path + "': " + std::strerror(error);
}

}  // namespace

PendingFile::PendingFile(const std::string& target) : named_(target), target_(resolved(target)) {
  std::random_device random;
  const std::string stem = folderOf(target_) + "." + nameOf(target_) + ".";
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", random());
    SignalsHeld held;
    temporary_ = stem + suffix;
    if (!removeOnSignal(temporary_)) throw RenderError(failure("cannot write output", named_, ENAMETOOLONG));
    // Mode 0666 through open(), not mkstemp's 0600: the kernel applies the
    // umask and the folder's default ACL as it does to any new file, and the
    // rename keeps them.
    descriptor_ = open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) return;
    const int error = errno;
    removeNothingOnSignal();
    if (error != EEXIST) throw RenderError(failure("cannot write output", named_, error));
  }
  throw RenderError(failure("cannot write output", named_, EEXIST));
}

PendingFile::~PendingFile() {
  if (descriptor_ >= 0) close(descriptor_);
  if (committed_) return;
  SignalsHeld held;
  unlink(temporary_.c_str());
  removeNothingOnSignal();
}

void PendingFile::commit() {
  // Without the flush a crash soon after the rename could leave the new name
  // on an empty file, the old contents gone.
  const int synced = fsync(descriptor_);
  const int syncError = errno;
  const int closed = close(descriptor_);
  const int closeError = errno;
  descriptor_ = -1;
  if (synced != 0) throw RenderError(failure("cannot write output", named_, syncError));
  if (closed != 0) throw RenderError(failure("cannot write output", named_, closeError));
  {
    SignalsHeld held;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
      throw RenderError(failure("cannot replace output", named_, errno));
    }
    committed_ = true;
    removeNothingOnSignal();
  }
  // The rename itself lasts once the folder is on the disk. Some file systems
  // cannot flush a folder; the file is in place all the same.
  const std::string folder = folderOf(target_).empty() ? "." : folderOf(target_);
  const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    fsync(directory);
    close(directory);
  }
}

}  // namespace torvix::render

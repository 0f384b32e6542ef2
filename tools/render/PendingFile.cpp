#include "tools/render/PendingFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "tools/render/Errors.h"
#include "tools/render/Interruption.h"

namespace torvix::render {
namespace {

constexpr int kAttempts = 100;
constexpr size_t kSuffixLength = 8;
// The two dots of ".NAME.SUFFIX".
constexpr size_t kTemporaryExtra = 2 + kSuffixLength;

// ".NAME." in the target's folder, short enough for the folder's longest
// name once the suffix is added: a name near the limit gives up its end,
// never part of a character.
std::string temporaryStem(const std::string& target) {
  const std::string folder = folderOf(target);
  std::string name = target.substr(folder.size());
  long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (limit <= 0) limit = NAME_MAX;
  const size_t room = static_cast<size_t>(limit) - kTemporaryExtra;
  if (name.size() > room) {
    size_t keep = room;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    name.resize(keep);
  }
  return folder + "." + name + ".";
}

// The earlier file's owner and group where the user may give them (root
// any, others a group they belong to), then its mode, which a change of
// owner would have cleared the set-ID bits of.
void keepOwnerAndMode(int file, const struct stat& earlier, const std::string& named) {
  if (fchown(file, earlier.st_uid, earlier.st_gid) != 0) {
    (void)fchown(file, static_cast<uid_t>(-1), earlier.st_gid);
  }
  if (fchmod(file, earlier.st_mode & 07777) != 0) throw fileError("cannot write output", named, errno);
}

void writeAll(int to, const char* bytes, size_t size, const std::string& named) {
  while (size > 0) {
    const ssize_t written = write(to, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) throw fileError("cannot write output", named, errno);
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

}  // namespace

PendingFile::PendingFile(const std::string& target) : named_(target), place_(locateOutput(target)) {
  if (place_.kind == OutputPlace::Kind::File) {
    createReplacement();
  } else {
    openStream();
  }
}

void PendingFile::createReplacement() {
  std::random_device random;
  const std::string stem = temporaryStem(place_.path);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    char suffix[kSuffixLength + 1];
    std::snprintf(suffix, sizeof suffix, "%08x", random());
    SignalsHeld held;
    temporary_ = stem + suffix;
    if (!removeOnSignal(temporary_)) throw fileError("cannot write output", named_, ENAMETOOLONG);
    // Mode 0666 through open(), not mkstemp's 0600: the kernel applies the
    // umask and the folder's default ACL as it does to any new file, and the
    // rename keeps them.
    descriptor_ = open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) {
      // Before a byte is written: a private file stays private throughout.
      if (place_.earlier) keepOwnerAndMode(descriptor_, *place_.earlier, named_);
      return;
    }
    const int error = errno;
    removeNothingOnSignal();
    if (error != EEXIST) throw fileError("cannot write output", named_, error);
  }
  throw fileError("cannot write output", named_, EEXIST);
}

void PendingFile::openStream() {
  // A pipe waits here for its reader, as any writer of one does.
  const int stream = open(place_.path.c_str(), O_WRONLY | O_CLOEXEC);
  if (stream < 0) throw fileError("cannot write output", named_, errno);
  if (lseek(stream, 0, SEEK_CUR) >= 0) {
    descriptor_ = stream;
    return;
  }
  stream_ = stream;
  const char* folder = std::getenv("TMPDIR");
  std::string held = std::string(folder && *folder ? folder : "/tmp") + "/torvix-render-XXXXXX";
  // Gone from the folder before any signal can find it there: the open
  // descriptor is all that is left of it, and it ends with the process.
  SignalsHeld signalsHeld;
  descriptor_ = mkostemp(held.data(), O_CLOEXEC);
  if (descriptor_ < 0) throw fileError("cannot hold back the output for", named_, errno);
  unlink(held.c_str());
}

PendingFile::~PendingFile() {
  if (descriptor_ >= 0) close(descriptor_);
  if (stream_ >= 0) close(stream_);
  if (committed_ || place_.kind != OutputPlace::Kind::File) return;
  SignalsHeld held;
  unlink(temporary_.c_str());
  removeNothingOnSignal();
}

void PendingFile::commit() {
  if (place_.kind == OutputPlace::Kind::File) {
    commitReplacement();
  } else {
    commitStream();
  }
}

void PendingFile::commitReplacement() {
  // Without the flush a crash soon after the rename could leave the new name
  // on an empty file, the old contents gone.
  const int synced = fsync(descriptor_);
  const int syncError = errno;
  const int closed = close(descriptor_);
  const int closeError = errno;
  descriptor_ = -1;
  if (synced != 0) throw fileError("cannot write output", named_, syncError);
  if (closed != 0) throw fileError("cannot write output", named_, closeError);
  {
    SignalsHeld held;
    if (std::rename(temporary_.c_str(), place_.path.c_str()) != 0) {
      throw fileError("cannot replace output", named_, errno);
    }
    committed_ = true;
    removeNothingOnSignal();
  }
  // The rename itself lasts once the folder is on the disk. Some file systems
  // cannot flush a folder; the file is in place all the same.
  const std::string folder = folderOf(place_.path).empty() ? "." : folderOf(place_.path);
  const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    fsync(directory);
    close(directory);
  }
}

void PendingFile::commitStream() {
  if (stream_ >= 0) {
    char buffer[1 << 16];
    for (off_t at = 0;;) {
      const ssize_t got = pread(descriptor_, buffer, sizeof buffer, at);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw fileError("cannot read back the output for", named_, errno);
      if (got == 0) break;
      writeAll(stream_, buffer, static_cast<size_t>(got), named_);
      at += got;
    }
    close(descriptor_);
    descriptor_ = stream_;
    stream_ = -1;
  }
  const int closed = close(descriptor_);
  descriptor_ = -1;
  if (closed != 0) throw fileError("cannot write output", named_, errno);
  committed_ = true;
}

}  // namespace torvix::render

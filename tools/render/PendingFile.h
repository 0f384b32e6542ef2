// Where the output is written until it is complete. Over a file (or where
// none is yet), a new file beside it takes its place only once complete, so
// that a failed or interrupted write leaves whatever was there before. A
// device or a pipe has nothing to keep and is written into.
#pragma once

#include <string>

#include "tools/render/OutputPlace.h"

namespace torvix::render {

class PendingFile {
 public:
  // For a file, creates the hidden file that will replace it, in its folder:
  // with the earlier file's mode, and its owner and group where the user may
  // give them, or else the permissions any new file gets there. Opens a
  // device or a pipe for writing. Throws RenderError.
  explicit PendingFile(const std::string& target);
  // Removes the hidden file unless commit() succeeded.
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // What the encoder writes: always a file it can seek in.
  int descriptor() const { return descriptor_; }
  // For a file, puts the contents on the disk, then renames the new file
  // over the target; the target is as it was if that fails. Passes what was
  // held back on to a pipe. Throws RenderError.
  void commit();

 private:
  void createReplacement();
  void openStream();
  void commitReplacement();
  void commitStream();

  std::string named_;  // as the user gave it, for messages
  OutputPlace place_;
  std::string temporary_;  // the hidden file renamed over the place
  int descriptor_ = -1;
  // A pipe or device that cannot seek; descriptor_ is then a file of our own
  // whose bytes it gets at the end, since the headers of WAV and AIFF are
  // completed only once the length is known.
  int stream_ = -1;
  bool committed_ = false;
};

}  // namespace torvix::render

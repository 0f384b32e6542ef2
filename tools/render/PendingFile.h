// A new file that takes the place of its target only once it is complete,
// so that a failed or interrupted write leaves whatever was there before.
#pragma once

#include <string>

namespace torvix::render {

class PendingFile {
 public:
  // Creates a temporary file in the target's folder, with the permissions
  // any newly created file gets there. A target that is a link to a file is
  // replaced where the link points. Throws RenderError.
  explicit PendingFile(const std::string& target);
  // Removes the temporary file unless commit() succeeded.
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  int descriptor() const { return descriptor_; }
  // Puts the contents on the disk, then renames the file over the target.
  // Throws RenderError; the target is then as it was.
  void commit();

 private:
  std::string named_;   // as the user gave it, for messages
  std::string target_;  // the file renamed over
  std::string temporary_;
  int descriptor_ = -1;
  bool committed_ = false;
};

}  // namespace torvix::render

// Memory reserved from the system in one piece, which it hands over as zero
// pages only when each is first touched: an engine's delay lines take
// physical memory only for the stages that run, and nothing is allocated or
// cleared on the audio thread for a stage that starts running later.
#pragma once

#include <cstddef>

namespace torvix {

class ZeroPages {
 public:
  // Throws std::bad_alloc when the system refuses.
  explicit ZeroPages(size_t bytes);
  ~ZeroPages();
  ZeroPages(const ZeroPages&) = delete;
  ZeroPages& operator=(const ZeroPages&) = delete;

  void* data() const { return data_; }

 private:
  void* data_;
  size_t bytes_;
};

}  // namespace torvix

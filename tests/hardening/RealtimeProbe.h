// Counts what the calling thread asks of the heap and of locks while a probe
// is armed. The test program replaces the global operator new and delete and
// is linked with the C allocator and the pthread lock calls wrapped (Linux),
// so that every allocation and every lock the product's code makes, directly
// or through the standard library, passes through here.
#pragma once

#include <cstdint>

namespace torvix::test {

struct RealtimeCounts {
  int64_t allocations = 0;
  int64_t releases = 0;
  int64_t locks = 0;
};

class RealtimeProbe {
 public:
  RealtimeProbe();
  ~RealtimeProbe();
  RealtimeProbe(const RealtimeProbe&) = delete;
  RealtimeProbe& operator=(const RealtimeProbe&) = delete;

  // What this thread did since the probe was armed.
  RealtimeCounts counts() const;
};

}  // namespace torvix::test

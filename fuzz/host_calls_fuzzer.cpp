// libFuzzer entry: one new instance per input, driven through a sequence of
// host calls decoded from the input, then closed.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "fuzz/HostSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  torvix::fuzz::FuzzInput in(data, size);
  torvix::fuzz::HostSession session;
  while (!in.exhausted()) session.step(in);
  session.close();
  return 0;
}

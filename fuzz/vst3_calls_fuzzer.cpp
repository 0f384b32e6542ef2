// libFuzzer entry: one new VST 3 processor and controller per input, driven
// through a sequence of calls decoded from the input, then released.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "fuzz/Vst3Session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  torvix::fuzz::FuzzInput in(data, size);
  torvix::fuzz::Vst3Session session;
  while (!in.exhausted()) session.step(in);
  return 0;
}

// libFuzzer entry: one new CLAP instance per input, driven through a
// sequence of calls decoded from the input, then destroyed.
#include <cstddef>
#include <cstdint>

#include "fuzz/ClapSession.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  torvix::fuzz::FuzzInput in(data, size);
  torvix::fuzz::ClapSession session;
  while (!in.exhausted()) session.step(in);
  return 0;
}

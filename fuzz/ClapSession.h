// One CLAP instance driven through its clap_plugin the way a careless or
// hostile host might: life-cycle calls in any order, blocks with any events,
// flushes, parameter queries into guarded buffers, state streams of any bytes
// in any pieces, preset keys and the headless gui calls. A broken promise
// aborts, so the fuzzer keeps the input that shows it.
#pragma once

#include <cstdint>

#include "formats/clap/abi/Plugin.h"
#include "fuzz/FuzzInput.h"

namespace torvix::fuzz {

class ClapSession {
 public:
  ClapSession();
  // Destroys the instance in whatever state the calls left it.
  ~ClapSession();
  ClapSession(const ClapSession&) = delete;
  ClapSession& operator=(const ClapSession&) = delete;

  // Decodes and makes one call, then checks what must always hold.
  void step(FuzzInput& in);

 private:
  void lifecycle(FuzzInput& in);
  void process(FuzzInput& in);
  void flush(FuzzInput& in);
  void queries(FuzzInput& in);
  void loadBytes(FuzzInput& in);
  void stateRoundTrip(FuzzInput& in);
  void preset(FuzzInput& in);
  void gui(FuzzInput& in);
  void checkInvariants();

  const clap_plugin_t* plugin_ = nullptr;
  bool active_ = false;
  bool processing_ = false;
  // Audio budget of one input, so that every input runs in milliseconds.
  int64_t framesLeft_ = 1 << 13;
};

}  // namespace torvix::fuzz

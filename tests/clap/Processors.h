// The two builds behind one processReplacing, for the signal helpers.
#pragma once

#include "host/clap/ClapInstance.h"
#include "host/vst2/Plugin.h"

namespace torvix::test {

struct Vst2Processor {
  host::Plugin& plugin;
  void processReplacing(const float* const* in, float* const* out, int32_t frames) {
    plugin.processReplacing(const_cast<float**>(in), const_cast<float**>(out), frames);
  }
};

// Each block with the events of `before` at its start, when given, and
// what the plug-in pushed out collected in `out`.
struct ClapProcessor {
  host::ClapInstance& instance;
  int32_t status = CLAP_PROCESS_CONTINUE;
  void processReplacing(const float* const* in, float* const* out, int32_t frames) {
    const int32_t s =
        instance.process(const_cast<float* const*>(in), const_cast<float**>(out), static_cast<uint32_t>(frames));
    if (s != CLAP_PROCESS_CONTINUE) status = s;
  }
};

}  // namespace torvix::test

// The feedback of every stage runs through its own limiter, which keeps a
// ringing chain going rather than letting it die away: the tail has no end a
// host could wait for.
#include <cstdint>

#include "base/FloatEnvironment.h"
#include "formats/clap/Extensions.h"

namespace torvix::clap {
namespace {

uint32_t CLAP_ABI tailLength(const clap_plugin_t*) {
  const FloatEnvironment environment;
  return UINT32_MAX;
}

}  // namespace

const clap_plugin_tail_t kTail = {&tailLength};

}  // namespace torvix::clap

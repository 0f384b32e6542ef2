// The feedback of every stage runs through its own limiter, which keeps a
// ringing chain going rather than letting it die away: the tail has no end a
// host could wait for.
#include <cstdint>

#include "base/HostEntry.h"
#include "formats/clap/Extensions.h"

namespace torvix::clap {
namespace {

uint32_t tailLength(const clap_plugin_t*) { return UINT32_MAX; }

}  // namespace

const clap_plugin_tail_t kTail = {hostEntry<&tailLength>};

}  // namespace torvix::clap

// The CLAP host's transport, as the core takes it.
#pragma once

#include "engine/Transport.h"
#include "formats/clap/abi/Events.h"

namespace torvix::clap {

// From the process call's transport or a transport event, for a host running
// at `sampleRate`: positions and tempo only where the flags give them.
// [audio-thread]
Transport transportOf(const clap_event_transport_t& transport, double sampleRate);

}  // namespace torvix::clap

// Texts into a host's buffers: the core's bounded copy.
#pragma once

#include "core/TextLimits.h"

namespace torvix::clap {

using torvix::copyText;

}  // namespace torvix::clap

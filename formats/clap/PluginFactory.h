// The plug-in factory: one plug-in, Torvix.
#pragma once

#include "formats/clap/abi/Entry.h"

namespace torvix::clap {

extern const clap_plugin_factory_t kPluginFactory;

}  // namespace torvix::clap

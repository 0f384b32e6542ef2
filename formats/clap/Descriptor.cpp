/*
 * Defines the constant record that ClapPlugin's constructor puts first in the clap_plugin it gives
 * the host.
 */
#include "formats/clap/Descriptor.h"

#include "model/ProductIdentity.h"

namespace torvix::clap {
namespace {

// The null must stay last: the array carries no count.
const char* const kFeatures[] = {"audio-effect", "stereo", "phaser", "delay", nullptr};

}  // namespace

const clap_plugin_descriptor_t kDescriptor = {
    CLAP_VERSION,
    kPluginId,
    product::kName,
    product::kVendor,
    "",
    "",
    "",
    product::kVersionText,
    "Stereo in, mono through 1 to 16 swept recursive filter stages with limiters, mixed with the dry signal",
    kFeatures,
};

}  // namespace torvix::clap

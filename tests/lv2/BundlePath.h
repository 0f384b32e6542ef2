// The built bundle as hosts find it: a folder of its own on LV2_PATH, beside
// the LV2 core and extension bundles Debian installs (hosts need them to
// know the plug-in classes and features), and nothing else of the build
// folder.
#pragma once

#include <string>

namespace torvix::test {

// The bundle folder the build made.
std::string bundleDir();
// Sets LV2_PATH for this process and the hosts it starts; returns the
// folder that holds the bundle.
const std::string& putBundleOnLv2Path();

}  // namespace torvix::test

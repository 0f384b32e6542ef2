// The bundle's Contents/Resources/moduleinfo.json: the factory and its
// classes as the binary reports them, so that a host knows them without
// loading the library, and the statement that the processor takes the place
// of the VST 2 build.
#pragma once

#include <string>

namespace torvix::vst3 {

std::string moduleInfoJson();

}  // namespace torvix::vst3

/*
 * Names each new program "Init" until another name is assigned.
 */
#include "core/uPlugin.h"

namespace torvix {

APluginProgram::APluginProgram() { name.assign("Init"); }

}  // namespace torvix

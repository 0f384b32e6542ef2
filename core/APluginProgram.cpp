#include "core/uPlugin.h"

namespace torvix {

APluginProgram::APluginProgram() { copyText(name, "Init", sizeof name); }

}  // namespace torvix

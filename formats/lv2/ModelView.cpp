/*
 * Indexed reads go straight into the tables with no bounds check: callers keep parameters below
 * parameterCount() and programs below programCount(), counted from zero, so start program 7 is the
 * last of eight.
 */
#include "formats/lv2/ModelView.h"

#include "core/ParameterTable.h"
#include "core/Presets.h"

namespace torvix::lv2 {

std::string effectName() { return "Torvix"; }
std::string vendorName() { return "Quillmox"; }
int vendorVersion() { return 1; }
int parameterCount() { return kNamedParams; }
std::string parameterName(int index) { return kParameterTable[index].hostName; }
int programCount() { return 8; }
int startProgram() { return 7; }
std::string programName(int program) { return kPresets[program].name; }
float presetValue(int program, int index) { return kPresets[program].values[index]; }

}  // namespace torvix::lv2

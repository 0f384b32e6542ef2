// What the bundle's description reads from the parameter model.
#pragma once

#include <string>

namespace torvix::lv2 {

std::string effectName();
std::string vendorName();
int vendorVersion();

// The named parameters, in index order.
int parameterCount();
std::string parameterName(int index);

int programCount();
int startProgram();
std::string programName(int program);
float presetValue(int program, int index);

}  // namespace torvix::lv2

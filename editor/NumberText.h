// Numbers as the readout prints them.
#pragma once

#include <string>

namespace torvix {

// The shortest general form with up to 15 significant digits: no trailing
// zeros, no separator for whole numbers, "-" before negative numbers and a
// point as the decimal separator, whatever the process's locale says.
std::string numberText(double value);

// The integer nearest to x, halves to the even neighbour, whatever rounding
// mode a host has left in the processor.
double nearestEven(double x);

}  // namespace torvix

// Numbers as the readout and the hosts' value texts print them.
#pragma once

#include <cstddef>

namespace torvix {

// Writes the shortest general form with up to 15 significant digits into
// out: no trailing zeros, no separator for whole numbers, "-" before negative
// numbers and `separator` as the decimal separator, whatever the process's
// locale says. Cut to capacity - 1 characters and always terminated (unless
// capacity is 0); returns the length written.
size_t numberText(double value, char* out, size_t capacity, char separator = '.');

// The integer nearest to x, halves to the even neighbour, whatever rounding
// mode a host has left in the processor.
double nearestEven(double x);

}  // namespace torvix

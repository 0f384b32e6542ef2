// The decimal separator of the user's regional setting, for the value texts
// a host shows and the editor's readout.
#pragma once

namespace torvix {

// [main-thread] Asks the system each time it is called: read it once, when
// an instance or a window is made, never on the audio thread.
// Windows: the user's locale settings (Control Panel), not the C runtime's
// locale. Elsewhere: the locale the user's environment names for numbers
// (LC_ALL, then LC_NUMERIC, then LANG; an empty variable counts as unset),
// looked up without touching the process's own locale, which belongs to the
// host. '.' when nothing is set, the locale cannot be read, or its separator
// is not one plain character that cannot be part of a number.
char userDecimalSeparator();

}  // namespace torvix

// What an interrupted render leaves behind: nothing. On any signal that
// would end the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ
// and the rest) the file being written is removed, and the process then
// ends by the signal itself, so that a shell stops a loop of renders as it
// would for any other interrupted command.
#pragma once

#include <signal.h>

#include <string>

namespace torvix::render {

// Installs the handlers; called once, before any file is written. Signals
// the tool was started with ignored are left ignored.
void removeOnInterruption();

// Holds those signals back for its lifetime, so that creating, renaming
// or removing a file and telling the handler about it happen as one step:
// a signal finds either no file named or a file that is there to remove.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// The one file a signal removes; call with the signals held. Answers false
// when the path is too long for any file system to create it.
bool removeOnSignal(const std::string& path);
// No file any more; call with the signals held.
void removeNothingOnSignal();

}  // namespace torvix::render

#include "tools/render/Interruption.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>

namespace torvix::render {
namespace {

// Every signal whose default action ends the process (all but the ones
// ignored or stopping it by default, and SIGKILL, which no handler sees): a
// user's interruption, a limit reached (SIGXFSZ, SIGXCPU), a timer, a reader
// gone from a pipe, or a crash of the plug-in itself.
constexpr int kFixedSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                                 SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                                 SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// The handler only reads these: a flag and a path formatted beforehand, since
// nothing that allocates or takes a lock may run inside it. Removing the file
// there, rather than setting a flag for the render loop to see, ends the run at
// once even while the plug-in works on a long block or a write waits on a slow
// disk.
volatile sig_atomic_t pathSet = 0;
char path[PATH_MAX];

void onSignal(int signal) {
  if (pathSet) unlink(path);
  // The handler was installed to run once, so this ends the process by the
  // signal's default action.
  raise(signal);
  _exit(128 + signal);
}

// The real-time ones end it too; their range is known only at run time.
template <typename Visit>
void forEachSignal(Visit visit) {
  for (int signal : kFixedSignals) visit(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) visit(signal);
}

sigset_t theSignals() {
  sigset_t set;
  sigemptyset(&set);
  forEachSignal([&set](int signal) { sigaddset(&set, signal); });
  return set;
}

}  // namespace

void removeOnInterruption() {
  struct sigaction action {};
  action.sa_handler = onSignal;
  // Nothing held back inside the handler: raise() must take effect at once,
  // and a second signal meanwhile only removes the same file again.
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  forEachSignal([&action](int signal) {
    // A signal ignored from the start (nohup, a background job of a script,
    // SIGPIPE for a writer that checks its errors) stays ignored.
    struct sigaction inherited {};
    if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) return;
    sigaction(signal, &action, nullptr);
  });
}

SignalsHeld::SignalsHeld() {
  const sigset_t set = theSignals();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

bool removeOnSignal(const std::string& file) {
  if (file.size() >= sizeof path) return false;
  std::memcpy(path, file.c_str(), file.size() + 1);
  pathSet = 1;
  return true;
}

void removeNothingOnSignal() { pathSet = 0; }

}  // namespace torvix::render

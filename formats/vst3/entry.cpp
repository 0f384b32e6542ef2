// The module's exports: GetPluginFactory everywhere, ModuleEntry and
// ModuleExit on Linux (which its hosts require), InitDll and ExitDll on
// Windows. Entry and exit are counted: hosts may call them repeatedly and
// nested, and there is nothing to set up or tear down besides the count.
#include <mutex>

#include "base/HostEntry.h"
#include "formats/vst3/Factory.h"

namespace {

std::mutex entryMutex;
int entryCount = 0;

bool enter() {
  std::lock_guard lock(entryMutex);
  ++entryCount;
  return true;
}

// An exit without its entry is refused.
bool leave() {
  std::lock_guard lock(entryMutex);
  if (entryCount == 0) return false;
  --entryCount;
  return true;
}

}  // namespace

// Windows takes the names from the module-definition file, undecorated.
#if defined(_WIN32)
#define TORVIX_VST3_EXPORT
#else
#define TORVIX_VST3_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

TORVIX_VST3_EXPORT vst3::IPluginFactory* VST3_API GetPluginFactory() {
  return torvix::inPluginEnvironment([] { return torvix::vst3::Factory::acquire(); });
}

#if defined(_WIN32)
bool InitDll() { return torvix::inPluginEnvironment(enter); }
bool ExitDll() { return torvix::inPluginEnvironment(leave); }
#else
TORVIX_VST3_EXPORT bool ModuleEntry(void*) { return torvix::inPluginEnvironment(enter); }
TORVIX_VST3_EXPORT bool ModuleExit() { return torvix::inPluginEnvironment(leave); }
#endif
}

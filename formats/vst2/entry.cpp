// The library's only door: hosts look for VSTPluginMain, older 32-bit hosts
// for main. Both names lead to the same function.
#include <new>

#include "base/HostEntry.h"
#include "formats/vst2/Vst2Plugin.h"

namespace {

// The constructor applies every program: the derived values it stores must
// not depend on the host's floating-point state (hence a host entry).
vst2::AEffect* createInstance(vst2::audioMasterCallback audioMaster) {
  if (!audioMaster) return nullptr;
  if (audioMaster(nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  try {
    return (new torvix::Vst2Plugin(audioMaster))->effect();
  } catch (...) {
    // Out of memory: the host gets no instance rather than an exception.
    return nullptr;
  }
}

}  // namespace

#if defined(_WIN32)
#define TORVIX_EXPORT __declspec(dllexport)
#else
#define TORVIX_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

TORVIX_EXPORT vst2::AEffect* VST_CALL VSTPluginMain(vst2::audioMasterCallback audioMaster) {
  return torvix::hostEntry<&createInstance>(audioMaster);
}

#if defined(_WIN32)
// Exported as "main" by the module-definition file.
vst2::AEffect* VST_CALL legacyMain(vst2::audioMasterCallback audioMaster) {
  return torvix::hostEntry<&createInstance>(audioMaster);
}
#else
// A C++ function may not be called main; its assembler name may.
TORVIX_EXPORT vst2::AEffect* legacyMain(vst2::audioMasterCallback audioMaster) __asm__("main");
vst2::AEffect* legacyMain(vst2::audioMasterCallback audioMaster) {
  return torvix::hostEntry<&createInstance>(audioMaster);
}
#endif
}

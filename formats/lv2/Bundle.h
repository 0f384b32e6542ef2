// What the bundle's description, the DSP library and the UI library agree on:
// the URIs and the port layout. Audio ports come first, so that a parameter
// added to the model appends a control port and moves no existing one.
#pragma once

#include <cstdint>

#include "model/Parameters.h"

namespace torvix::lv2 {

inline constexpr const char* kPluginUri = "urn:quillmox:torvix";
inline constexpr const char* kProjectUri = "urn:quillmox:torvix:project";
inline constexpr const char* kUiUri = "urn:quillmox:torvix#ui";
// A preset's URI is this followed by its name as a symbol.
inline constexpr const char* kPresetUriPrefix = "urn:quillmox:torvix:preset:";

inline constexpr const char* kDspBinary = "torvix_dsp.so";
inline constexpr const char* kUiBinary = "torvix_ui.so";

inline constexpr uint32_t kAudioInLeft = 0;
inline constexpr uint32_t kAudioInRight = 1;
inline constexpr uint32_t kAudioOutLeft = 2;
inline constexpr uint32_t kAudioOutRight = 3;
// Used parameter i (model/Parameters.h: the named ones, then Sweep Sync) is
// control port kFirstControlPort + i.
inline constexpr uint32_t kFirstControlPort = 4;
inline constexpr uint32_t kSweepSyncPort = kFirstControlPort + kNamedParams;
inline constexpr const char* kSweepSyncSymbol = "sweep_sync";
// After the control ports, the atom port the host's transport arrives on as
// time:Position objects.
inline constexpr uint32_t kTimePort = kFirstControlPort + kUsedParams;
inline constexpr const char* kTimeSymbol = "transport";

// The control port of a used parameter's slot.
constexpr uint32_t controlPortOf(int32_t slot) {
  return kFirstControlPort + static_cast<uint32_t>(slot < kNamedParams ? slot : kNamedParams);
}
// The slot of a control port; -1 for any other port.
constexpr int32_t slotOfControlPort(uint32_t port) {
  if (port < kFirstControlPort || port >= kTimePort) return -1;
  return usedSlot(static_cast<int32_t>(port - kFirstControlPort));
}
static_assert(controlPortOf(ParamSweepSync) == kSweepSyncPort && slotOfControlPort(kSweepSyncPort) == ParamSweepSync);

}  // namespace torvix::lv2

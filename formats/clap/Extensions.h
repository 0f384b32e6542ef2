// The tables of the extensions the plug-in offers, one file each.
#pragma once

#include "formats/clap/abi/ext/AudioPorts.h"
#include "formats/clap/abi/ext/Gui.h"
#include "formats/clap/abi/ext/Params.h"
#include "formats/clap/abi/ext/PresetLoad.h"
#include "formats/clap/abi/ext/State.h"
#include "formats/clap/abi/ext/Tail.h"
#include "formats/clap/abi/ext/TimerSupport.h"

namespace torvix::clap {

// A const object at namespace scope has internal linkage by default in C++, so each file defining
// a table must include this extern declaration, or its definition stays private to that file and
// linking fails.
extern const clap_plugin_audio_ports_t kAudioPorts;
extern const clap_plugin_params_t kParams;
extern const clap_plugin_state_t kState;
extern const clap_plugin_gui_t kGui;
extern const clap_plugin_timer_support_t kTimerSupport;
extern const clap_plugin_preset_load_t kPresetLoad;
extern const clap_plugin_tail_t kTail;

}  // namespace torvix::clap

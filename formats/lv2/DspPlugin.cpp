// The LV2 DSP library: one plug-in core per instance, its control ports
// handed to the core as parameter values and its audio ports to the core's
// replacing routine. Each of the host's calls computes in the plug-in's
// floating-point environment, not the host's.
#include <lv2/atom/util.h>
#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/HostEntry.h"
#include "formats/lv2/Bundle.h"
#include "formats/lv2/PortValue.h"
#include "formats/lv2/TimePosition.h"
#include "model/SweepSync.h"
#include "plugin/PluginCore.h"

namespace torvix::lv2 {
namespace {

class DspInstance {
 public:
  DspInstance(double rate, const LV2_URID_Map* map) : rate_(rate), timePosition_(map) {
    for (int i = 0; i < kUsedParams; ++i)
      applied_[i] = std::bit_cast<uint32_t>(portValue(usedSlot(i), core_.parameter(usedSlot(i))));
  }

  // [audio-thread]
  void connect(uint32_t port, void* data) {
    switch (port) {
      case kAudioInLeft:
        inputs_[0] = static_cast<const float*>(data);
        return;
      case kAudioInRight:
        inputs_[1] = static_cast<const float*>(data);
        return;
      case kAudioOutLeft:
        outputs_[0] = static_cast<float*>(data);
        return;
      case kAudioOutRight:
        outputs_[1] = static_cast<float*>(data);
        return;
      case kTimePort:
        time_ = static_cast<const LV2_Atom_Sequence*>(data);
        return;
      default:
        if (port >= kFirstControlPort && port < kFirstControlPort + kUsedParams)
          controls_[port - kFirstControlPort] = static_cast<const float*>(data);
    }
  }

  // [instantiation-thread] A host activates an instance before its first run
  // and again after a deactivation: it starts from silence then, as LV2 asks,
  // with no tail of what it heard before.
  void activate() { core_.clearAudioHistory(); }

  // [audio-thread] A port's value reaches the core, as the value it stands
  // for, only when it changed, so that the engine sees exactly the writes a
  // VST 2 host makes for the same values. Compared as bits: a NaN the host
  // keeps sending is one change.
  //
  // Each time:Position splits the block at its frame, as a CLAP transport
  // event does; between them the core's song clock runs on.
  void run(uint32_t frames) {
    for (int i = 0; i < kUsedParams; ++i) {
      if (!controls_[i]) continue;
      const float value = *controls_[i];
      if (std::bit_cast<uint32_t>(value) == applied_[i]) continue;
      applied_[i] = std::bit_cast<uint32_t>(value);
      core_.setParameter(usedSlot(i), parameterValue(usedSlot(i), value));
    }
    if (!inputs_[0] || !inputs_[1] || !outputs_[0] || !outputs_[1]) return;
    uint32_t done = 0;
    if (time_) {
      LV2_ATOM_SEQUENCE_FOREACH(time_, event) {
        Transport transport;
        if (!timePosition_.read(event->body, rate_, transport)) continue;
        // Out of order or out of the block, an event takes the nearest frame.
        const int64_t at = std::clamp<int64_t>(event->time.frames, done, frames);
        core_.processBlockRange(inputs_, outputs_, done, static_cast<uint32_t>(at));
        done = static_cast<uint32_t>(at);
        core_.followTransport(transport);
      }
    }
    core_.processBlockRange(inputs_, outputs_, done, frames);
  }

 private:
  PluginCore core_;
  const double rate_;
  const TimePosition timePosition_;
  const LV2_Atom_Sequence* time_ = nullptr;
  const float* inputs_[2]{};
  float* outputs_[2]{};
  const float* controls_[kUsedParams]{};
  uint32_t applied_[kUsedParams]{};
};

// [instantiation-thread] The engine keeps its own fixed timing base whatever the
// host's rate, as the VST 2 build does; the rate only turns the host's frame
// positions into song time. The core applies every program: what it derives
// must not depend on the host's floating-point state.
LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const* features) {
  const LV2_URID_Map* map = nullptr;
  for (const LV2_Feature* const* f = features; f && *f; ++f) {
    if (!std::strcmp((*f)->URI, LV2_URID__map)) map = static_cast<const LV2_URID_Map*>((*f)->data);
  }
  return new (std::nothrow) DspInstance(rate, map);
}

DspInstance& instanceOf(LV2_Handle instance) { return *static_cast<DspInstance*>(instance); }

void cleanup(LV2_Handle instance) { delete static_cast<DspInstance*>(instance); }

const void* extensionData(const char*) { return nullptr; }

const LV2_Descriptor kDescriptor = {kPluginUri,
                                    hostEntry<&instantiate>,
                                    hostEntry<&instanceOf, &DspInstance::connect>,
                                    hostEntry<&instanceOf, &DspInstance::activate>,
                                    hostEntry<&instanceOf, &DspInstance::run>,
                                    nullptr,
                                    hostEntry<&cleanup>,
                                    hostEntry<&extensionData>};

}  // namespace
}  // namespace torvix::lv2

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  return index == 0 ? &torvix::lv2::kDescriptor : nullptr;
}

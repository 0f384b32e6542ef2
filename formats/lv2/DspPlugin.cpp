// The LV2 DSP library: one plug-in core per instance, its control ports
// handed to the core as parameter values and its audio ports to the core's
// replacing routine. Each of the host's calls computes in the plug-in's
// floating-point environment, not the host's.
#include <lv2/core/lv2.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

#include "base/HostEntry.h"
#include "formats/lv2/Bundle.h"
#include "formats/lv2/PortValue.h"
#include "plugin/PluginCore.h"

namespace torvix::lv2 {
namespace {

class DspInstance {
 public:
  DspInstance() {
    for (int i = 0; i < kNamedParams; ++i) applied_[i] = std::bit_cast<uint32_t>(portValue(i, core_.parameter(i)));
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
      default:
        if (port >= kFirstControlPort && port < kFirstControlPort + kNamedParams)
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
  void run(uint32_t frames) {
    for (int i = 0; i < kNamedParams; ++i) {
      if (!controls_[i]) continue;
      const float value = *controls_[i];
      if (std::bit_cast<uint32_t>(value) == applied_[i]) continue;
      applied_[i] = std::bit_cast<uint32_t>(value);
      core_.setParameter(i, parameterValue(i, value));
    }
    if (!inputs_[0] || !inputs_[1] || !outputs_[0] || !outputs_[1]) return;
    // The core counts frames in a signed 32-bit int.
    constexpr uint32_t kChunk = 1u << 30;
    for (uint32_t done = 0; done < frames;) {
      const uint32_t n = std::min(frames - done, kChunk);
      const float* in[2] = {inputs_[0] + done, inputs_[1] + done};
      float* out[2] = {outputs_[0] + done, outputs_[1] + done};
      core_.processReplacing(in, out, static_cast<int32_t>(n));
      done += n;
    }
  }

 private:
  PluginCore core_;
  const float* inputs_[2]{};
  float* outputs_[2]{};
  const float* controls_[kNamedParams]{};
  uint32_t applied_[kNamedParams]{};
};

// [instantiation-thread] The engine keeps its own fixed timing base whatever the
// host's rate, as the VST 2 build does. The core applies every program: what
// it derives must not depend on the host's floating-point state.
LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const*) {
  return new (std::nothrow) DspInstance();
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

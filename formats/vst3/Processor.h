// The audio processor class: the component (buses, activation, state) and
// the audio processor (arrangements, blocks with their parameter changes)
// over one plug-in core, plus the connection point hosts insist on.
// Host calls come on the main thread, setProcessing and process on the
// audio thread. Every method a host calls computes in the plug-in's
// floating-point environment (inPluginEnvironment).
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "formats/vst3/ConnectionPoint.h"
#include "formats/vst3/Object.h"
#include "formats/vst3/ParameterIds.h"
#include "formats/vst3/abi/Component.h"
#include "formats/vst3/abi/Message.h"
#include "formats/vst3/abi/Processor.h"
#include "plugin/PluginCore.h"

namespace torvix::vst3 {

class Processor final : public abi::IComponent,
                        public abi::IAudioProcessor,
                        public abi::IProcessContextRequirements,
                        public ConnectionPoint {
 public:
  // How long the bypass takes to fade from the processed signal to the
  // input and back, whatever the rate.
  static constexpr double kBypassFadeSeconds = 0.010;

  Processor() = default;
  Processor(const Processor&) = delete;
  Processor& operator=(const Processor&) = delete;

  // FUnknown
  abi::tresult VST3_API queryInterface(const abi::TUID interfaceId, void** obj) override;
  abi::uint32 VST3_API addRef() override { return refs_.add(); }
  abi::uint32 VST3_API release() override;

  // IPluginBase
  abi::tresult VST3_API initialize(abi::FUnknown* context) override;
  abi::tresult VST3_API terminate() override;

  // IComponent
  abi::tresult VST3_API getControllerClassId(abi::TUID classId) override;
  abi::tresult VST3_API setIoMode(abi::IoMode mode) override;
  abi::int32 VST3_API getBusCount(abi::MediaType type, abi::BusDirection dir) override;
  abi::tresult VST3_API getBusInfo(abi::MediaType type, abi::BusDirection dir, abi::int32 index,
                                   abi::BusInfo* bus) override;
  abi::tresult VST3_API getRoutingInfo(abi::RoutingInfo* inInfo, abi::RoutingInfo* outInfo) override;
  abi::tresult VST3_API activateBus(abi::MediaType type, abi::BusDirection dir, abi::int32 index,
                                    abi::TBool state) override;
  abi::tresult VST3_API setActive(abi::TBool state) override;
  abi::tresult VST3_API setState(abi::IBStream* state) override;
  abi::tresult VST3_API getState(abi::IBStream* state) override;

  // IAudioProcessor
  abi::tresult VST3_API setBusArrangements(abi::SpeakerArrangement* inputs, abi::int32 numIns,
                                           abi::SpeakerArrangement* outputs, abi::int32 numOuts) override;
  abi::tresult VST3_API getBusArrangement(abi::BusDirection dir, abi::int32 index,
                                          abi::SpeakerArrangement* arr) override;
  abi::tresult VST3_API canProcessSampleSize(abi::int32 symbolicSampleSize) override;
  abi::uint32 VST3_API getLatencySamples() override;
  abi::tresult VST3_API setupProcessing(abi::ProcessSetup* setup) override;
  abi::tresult VST3_API setProcessing(abi::TBool state) override;
  abi::tresult VST3_API process(abi::ProcessData* data) override;
  abi::uint32 VST3_API getTailSamples() override;

  // IProcessContextRequirements: the transport's state, song position in
  // beats and tempo, which the sweeps follow in Song and Tempo sync.
  abi::uint32 VST3_API getProcessContextRequirements() override;

 private:
  ~Processor() = default;

  // One point of one queue, the next one due.
  struct QueueCursor {
    abi::IParamValueQueue* queue;
    abi::ParamID id;
    abi::int32 count;
    abi::int32 next;
    abi::int32 offset;
    abi::ParamValue value;
  };

  // Reads a queue's point `next` into the cursor; false when it has none.
  static bool loadPoint(QueueCursor& cursor);
  abi::int32 gatherQueues(abi::IParameterChanges* changes);
  void applyPoint(const QueueCursor& cursor);
  // The frames [from, to) of the block, with the bypass fading where it is
  // on or on its way.
  void render(const float* const* inputs, float* const* outputs, abi::int32 from, abi::int32 to);
  void renderFading(const float* const* inputs, float* const* outputs, abi::int32 from, abi::int32 to);
  void resetFade() { fadePosition_ = bypassed_ ? fadeFrames_ : 0; }

  ReferenceCount refs_;
  std::unique_ptr<PluginCore> core_;
  bool initialised_ = false;
  bool active_ = false;
  abi::int32 fadeFrames_ = 441;
  // 0: the processed signal alone; fadeFrames_: the input alone.
  abi::int32 fadePosition_ = 0;
  // The bypass as the host last set it: from process, and from setState
  // while no block runs.
  std::atomic<bool> bypassed_{false};
  // The input of a block while the bypass fades: the engine may write over
  // it (in place). Allocated once, so the audio thread never allocates.
  static constexpr abi::int32 kDryFrames = 1024;
  std::vector<float> dry_[2];
  std::array<QueueCursor, kParameterCount> cursors_{};
};

}  // namespace torvix::vst3

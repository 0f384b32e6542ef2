// One plug-in instance as a VST 3 host drives it: the effect class's
// component and audio processor, its edit controller (the same object, or
// the controller class the component names), both initialised with the
// host's context and connected to each other, the controller given the
// host's component handler and the component's state. Typed calls in the
// order a host makes them; the raw interfaces stay reachable for tests that
// call in other orders.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/vst3/abi/Component.h"
#include "formats/vst3/abi/Controller.h"
#include "formats/vst3/abi/Message.h"
#include "formats/vst3/abi/Processor.h"
#include "formats/vst3/abi/Units.h"
#include "host/SongTransport.h"
#include "host/vst3/ComponentHandler.h"
#include "host/vst3/HostApplication.h"
#include "host/vst3/ParameterChanges.h"
#include "host/vst3/RunLoop.h"
#include "host/vst3/Vst3Module.h"

namespace torvix::host {

struct Vst3Program {
  vst3::ProgramListID list = vst3::kNoProgramListId;
  std::vector<std::string> names;
};

class Vst3Instance {
 public:
  // For the first audio effect class (or `cid`). Null, with a reason in
  // error, at the first step a host would give up on.
  static std::unique_ptr<Vst3Instance> create(const Vst3Module& module, std::string& error,
                                              const vst3::Uid* cid = nullptr);
  // As a careful host ends an instance: processing off, inactive,
  // disconnected, both terminated, then released.
  ~Vst3Instance();
  Vst3Instance(const Vst3Instance&) = delete;
  Vst3Instance& operator=(const Vst3Instance&) = delete;

  vst3::IComponent* component() const { return component_.get(); }
  vst3::IAudioProcessor* processor() const { return processor_.get(); }
  vst3::IEditController* controller() const { return controller_.get(); }
  // Null when the controller offers none.
  vst3::IUnitInfo* unitInfo() const { return unitInfo_.get(); }
  bool separateController() const { return separate_; }
  vst3::Uid controllerClass() const { return controllerClass_; }
  ComponentHandler& handler() const { return *handler_; }
  RunLoop& runLoop() const { return *runLoop_; }
  HostApplication& context() const { return *context_; }

  // The documented order: buses on, setupProcessing, setActive(true),
  // setProcessing(true), and back.
  bool activateBuses(bool state);
  bool setupProcessing(double sampleRate, vst3::int32 maxBlock, vst3::int32 mode = vst3::kRealtime);
  bool setActive(bool state);
  bool setProcessing(bool state);
  bool active() const { return active_; }
  bool processing() const { return processing_; }
  // A host that changes the block size or rate: processing off, inactive,
  // setupProcessing, active, processing on.
  bool start(double sampleRate, vst3::int32 maxBlock);
  bool stop();

  // One stereo block on the main buses; inputs and outputs may be the same
  // buffers. changes may be null; the processor's own output changes land
  // in outputChanges(). The transport advances by the block's frames.
  vst3::tresult process(float* const* inputs, float** outputs, vst3::int32 frames, ParameterChanges* changes = nullptr);
  // numSamples 0 with no buses: the changes only.
  vst3::tresult flush(ParameterChanges& changes);
  // The transport each block's process context reports from the next one
  // on, moved on by every block; none (the default) is a stopped one at the
  // block's own count of frames.
  void setSong(std::optional<SongTransport> song) { song_ = song; }
  ParameterChanges& outputChanges() const { return *outputChanges_; }
  // The output bus's silence flags after the last block.
  vst3::uint64 outputSilenceFlags() const { return outputBus_.silenceFlags; }

  // The controller's parameters.
  vst3::int32 parameterCount() const;
  std::optional<vst3::ParameterInfo> parameterInfo(vst3::int32 index) const;
  // The first parameter with all of `flags`.
  std::optional<vst3::ParameterInfo> parameterWithFlags(vst3::int32 flags) const;
  std::optional<std::string> valueText(vst3::ParamID id, double normalized) const;
  std::optional<double> textValue(vst3::ParamID id, const std::string& text) const;
  double value(vst3::ParamID id) const { return controller_->getParamNormalized(id); }
  // A host-made change on the controller (setParamNormalized), as with
  // automation playback or the host's own controls.
  bool setValue(vst3::ParamID id, double normalized) const;

  // The program list of the controller's root unit; empty without IUnitInfo.
  Vst3Program programs() const;

  // getState; `chunk` limits each read or write of the stream.
  std::optional<std::vector<uint8_t>> componentState(size_t chunk = SIZE_MAX) const;
  std::optional<std::vector<uint8_t>> controllerState(size_t chunk = SIZE_MAX) const;
  // As a host loads a project: the component's setState, then the
  // controller's setComponentState with the same bytes (only if the
  // component took them) and its own setState when given. False when
  // either side refused.
  bool loadState(const std::vector<uint8_t>& component, const std::vector<uint8_t>* controller = nullptr,
                 size_t chunk = SIZE_MAX) const;

 private:
  Vst3Instance() = default;
  bool connect(std::string& error);
  void disconnect();

  ComPtr<RunLoop> runLoop_;
  ComPtr<HostApplication> context_;
  ComPtr<ComponentHandler> handler_;
  ComPtr<vst3::IComponent> component_;
  ComPtr<vst3::IAudioProcessor> processor_;
  ComPtr<vst3::IEditController> controller_;
  ComPtr<vst3::IUnitInfo> unitInfo_;
  ComPtr<vst3::IConnectionPoint> componentPoint_;
  ComPtr<vst3::IConnectionPoint> controllerPoint_;
  ComPtr<ParameterChanges> outputChanges_;
  vst3::Uid controllerClass_{};
  bool separate_ = false;
  bool componentInitialized_ = false;
  bool controllerInitialized_ = false;
  bool connected_ = false;
  bool active_ = false;
  bool processing_ = false;
  vst3::ProcessSetup setup_{vst3::kRealtime, vst3::kSample32, 0, 0};
  vst3::ProcessContext transport_{};
  std::optional<SongTransport> song_;
  vst3::AudioBusBuffers inputBus_{};
  vst3::AudioBusBuffers outputBus_{};
  float* inputChannels_[2] = {};
  float* outputChannels_[2] = {};
};

}  // namespace torvix::host

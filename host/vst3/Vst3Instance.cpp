/*
 * Builds a plug-in's component, processor and controller into one working set, drives it and takes
 * it apart again. create goes step by step and records in flags what has succeeded; the destructor
 * reads the same flags, so a half-built instance is undone only as far as it got. Audio runs
 * between start and stop, with process handing member buffers and a running transport to the
 * processor. Parameter, program and state calls go to the controller or component directly. The
 * plug-in's code lives in the module's library, so the Vst3Module must outlive the instance.
 */
#include "host/vst3/Vst3Instance.h"

#include <cmath>

#include "host/vst3/MemoryStream.h"
#include "host/vst3/Text16.h"

namespace torvix::host {
namespace {

// Only kResultOk counts as success here; every other answer is taken as a refusal.
bool ok(vst3::tresult result) { return result == vst3::kResultOk; }

}  // namespace

// Each early return destroys the partly built instance, whose destructor then terminates and
// releases just what the flags say was initialised.
std::unique_ptr<Vst3Instance> Vst3Instance::create(const Vst3Module& module, std::string& error, const vst3::Uid* cid) {
  std::optional<Vst3ClassInfo> effect;
  if (cid) {
    for (Vst3ClassInfo& info : module.classes())
      if (info.cid == *cid) effect = std::move(info);
  } else {
    effect = module.firstClass(vst3::kAudioEffectClass);
  }
  if (!effect) {
    error = "the module has no such audio effect class";
    return nullptr;
  }
  std::unique_ptr<Vst3Instance> instance(new Vst3Instance);
  // The host's own objects come first, because the factory and both initialize calls below are
  // handed the context.
  instance->runLoop_ = makeHostObject<RunLoop>();
  instance->context_ = makeHostObject<HostApplication>("Torvix test host", instance->runLoop_.get());
  instance->handler_ = makeHostObject<ComponentHandler>();
  instance->outputChanges_ = makeHostObject<ParameterChanges>();
  // The context is offered before the first object is made. The result is not looked at, since a
  // factory without IPluginFactory3 has no place for it.
  module.setHostContext(static_cast<vst3::IHostApplication*>(instance->context_.get()));

  instance->component_ = module.create<vst3::IComponent>(effect->cid);
  if (!instance->component_) {
    error = "the factory made no component for " + effect->name;
    return nullptr;
  }
  if (!ok(instance->component_->initialize(static_cast<vst3::IHostApplication*>(instance->context_.get())))) {
    error = "the component refused to initialise";
    return nullptr;
  }
  // Set only after initialize succeeded, so that the destructor never calls terminate on a
  // component that refused.
  instance->componentInitialized_ = true;
  instance->processor_ = instance->component_.query<vst3::IAudioProcessor>();
  if (!instance->processor_) {
    error = "the component is no audio processor";
    return nullptr;
  }
  // A component that also answers IEditController is both halves in one object. It is already
  // initialised and needs no connection, so separate_ and controllerInitialized_ stay false and
  // the destructor terminates it once, as the component.
  instance->controller_ = instance->component_.query<vst3::IEditController>();
  if (!instance->controller_) {
    vst3::TUID controllerClass{};
    if (!ok(instance->component_->getControllerClassId(controllerClass))) {
      error = "the component names no controller";
      return nullptr;
    }
    memcpy(instance->controllerClass_.bytes, controllerClass, sizeof controllerClass);
    instance->controller_ = module.create<vst3::IEditController>(instance->controllerClass_);
    if (!instance->controller_) {
      error = "the factory made no controller";
      return nullptr;
    }
    instance->separate_ = true;
    if (!ok(instance->controller_->initialize(static_cast<vst3::IHostApplication*>(instance->context_.get())))) {
      error = "the controller refused to initialise";
      return nullptr;
    }
    instance->controllerInitialized_ = true;
    if (!instance->connect(error)) return nullptr;
  }
  instance->controller_->setComponentHandler(instance->handler_.get());
  instance->unitInfo_ = instance->controller_.query<vst3::IUnitInfo>();
  // The controller starts from what the processor holds.
  if (const auto state = instance->componentState()) {
    auto stream = makeHostObject<MemoryStream>(*state);
    instance->controller_->setComponentState(stream.get());
  }
  return instance;
}

// Links both halves in both directions, so that each can send messages to the other. If either
// call refuses, disconnect undoes a link already made and drops both points, which leaves
// connected_ false.
bool Vst3Instance::connect(std::string& error) {
  componentPoint_ = component_.query<vst3::IConnectionPoint>();
  controllerPoint_ = controller_.query<vst3::IConnectionPoint>();
  if (!componentPoint_ || !controllerPoint_) {
    error = "processor and controller are no connection points";
    return false;
  }
  if (!ok(componentPoint_->connect(controllerPoint_.get())) || !ok(controllerPoint_->connect(componentPoint_.get()))) {
    error = "processor and controller refused to connect";
    disconnect();
    return false;
  }
  connected_ = true;
  return true;
}

void Vst3Instance::disconnect() {
  if (componentPoint_ && controllerPoint_) {
    componentPoint_->disconnect(controllerPoint_.get());
    controllerPoint_->disconnect(componentPoint_.get());
  }
  connected_ = false;
  componentPoint_.reset();
  controllerPoint_.reset();
}

// Works from the outside in: the audio state ends before the link, the link before the two
// terminate calls. The secondary interfaces are released before the component's terminate, and the
// component itself goes last.
Vst3Instance::~Vst3Instance() {
  if (processing_) setProcessing(false);
  if (active_) setActive(false);
  if (connected_) disconnect();
  if (controller_ && controllerInitialized_) {
    controller_->setComponentHandler(nullptr);
    controller_->terminate();
  }
  unitInfo_.reset();
  controller_.reset();
  processor_.reset();
  if (component_ && componentInitialized_) component_->terminate();
  component_.reset();
}

// Goes on after a refusal, so every audio bus is asked, and returns false if one or more refused.
// Event buses are left alone.
bool Vst3Instance::activateBuses(bool state) {
  bool all = true;
  for (vst3::BusDirection dir : {vst3::kInput, vst3::kOutput}) {
    const vst3::int32 count = component_->getBusCount(vst3::kAudio, dir);
    for (vst3::int32 i = 0; i < count; ++i) all &= ok(component_->activateBus(vst3::kAudio, dir, i, state));
  }
  return all;
}

// process and flush take mode and sample rate from setup_, so this has to come before them.
bool Vst3Instance::setupProcessing(double sampleRate, vst3::int32 maxBlock, vst3::int32 mode) {
  setup_ = {mode, vst3::kSample32, maxBlock, sampleRate};
  return ok(processor_->setupProcessing(&setup_));
}

// active_ follows only an accepted call, so it holds the last state the component agreed to; stop
// and the destructor rely on that.
bool Vst3Instance::setActive(bool state) {
  const bool done = ok(component_->setActive(state));
  if (done) active_ = state;
  return done;
}

bool Vst3Instance::setProcessing(bool state) {
  const bool done = ok(processor_->setProcessing(state));
  if (done) processing_ = state;
  return done;
}

// Stops first, because the setup may change only while the component is inactive. The arrangement
// is a request for stereo in and out, and its answer does not affect the result. The last three
// steps run in order and end at the first refusal.
bool Vst3Instance::start(double sampleRate, vst3::int32 maxBlock) {
  if (!stop()) return false;
  if (!activateBuses(true)) return false;
  vst3::SpeakerArrangement in = vst3::kArrangementStereo;
  vst3::SpeakerArrangement out = vst3::kArrangementStereo;
  processor_->setBusArrangements(&in, 1, &out, 1);
  return setupProcessing(sampleRate, maxBlock) && setActive(true) && setProcessing(true);
}

// With nothing running it makes no call and returns true, which lets start use it on a fresh
// instance. A refused setProcessing(false) leaves the component active.
bool Vst3Instance::stop() {
  if (processing_ && !setProcessing(false)) return false;
  return !active_ || setActive(false);
}

vst3::tresult Vst3Instance::process(float* const* inputs, float** outputs, vst3::int32 frames,
                                    ParameterChanges* changes) {
  // The bus structures keep a pointer to these arrays, not the channel pointers themselves, so the
  // arrays are members that last beyond the call.
  inputChannels_[0] = inputs[0];
  inputChannels_[1] = inputs[1];
  outputChannels_[0] = outputs[0];
  outputChannels_[1] = outputs[1];
  inputBus_ = {};
  inputBus_.numChannels = 2;
  inputBus_.channelBuffers32 = inputChannels_;
  // Cleared for each block, so silence flags from the previous block cannot linger; afterwards it
  // holds what outputSilenceFlags reports.
  outputBus_ = {};
  outputBus_.numChannels = 2;
  outputBus_.channelBuffers32 = outputChannels_;
  outputChanges_->clear();
  transport_.sampleRate = setup_.sampleRate;
  // A song sets the position afresh for every block: 1.5 seconds at a rate of 48000 gives sample
  // 72000. Rounding keeps a product just below a whole number from losing a sample.
  if (song_) {
    transport_.state = vst3::kContextProjectTimeMusicValid | vst3::kContextTempoValid;
    if (song_->playing) transport_.state |= vst3::kContextPlaying;
    transport_.projectTimeSamples = static_cast<vst3::TSamples>(std::llround(song_->seconds * song_->rate));
    transport_.projectTimeMusic = song_->beats;
    transport_.tempo = song_->tempo;
  }
  vst3::ProcessData data{};
  data.processMode = setup_.processMode;
  data.symbolicSampleSize = vst3::kSample32;
  data.numSamples = frames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inputBus_;
  data.outputs = &outputBus_;
  data.inputParameterChanges = changes;
  data.outputParameterChanges = outputChanges_.get();
  data.processContext = &transport_;
  const vst3::tresult result = processor_->process(&data);
  // Without a song this sum is the position: after two blocks of 512 frames the third starts at
  // 1024. With one, the next block overwrites it from the advanced song.
  transport_.projectTimeSamples += frames;
  if (song_) song_->advance(frames);
  return result;
}

// Leaves the frame count, the buses and the process context at zero, so no audio is touched and
// the transport stands still.
vst3::tresult Vst3Instance::flush(ParameterChanges& changes) {
  outputChanges_->clear();
  vst3::ProcessData data{};
  data.processMode = setup_.processMode;
  data.symbolicSampleSize = vst3::kSample32;
  data.inputParameterChanges = &changes;
  data.outputParameterChanges = outputChanges_.get();
  return processor_->process(&data);
}

vst3::int32 Vst3Instance::parameterCount() const { return controller_->getParameterCount(); }

std::optional<vst3::ParameterInfo> Vst3Instance::parameterInfo(vst3::int32 index) const {
  vst3::ParameterInfo info{};
  if (!ok(controller_->getParameterInfo(index, &info))) return std::nullopt;
  return info;
}

// All requested bits must be set: flags 5 matches a parameter with 7 but not one with 4. Flags of
// 0 match the first readable parameter.
std::optional<vst3::ParameterInfo> Vst3Instance::parameterWithFlags(vst3::int32 flags) const {
  for (vst3::int32 i = 0; i < parameterCount(); ++i) {
    const auto info = parameterInfo(i);
    if (info && (info->flags & flags) == flags) return info;
  }
  return std::nullopt;
}

std::optional<std::string> Vst3Instance::valueText(vst3::ParamID id, double normalized) const {
  vst3::String128 text{};
  if (!ok(controller_->getParamStringByValue(id, normalized, text))) return std::nullopt;
  return toUtf8(text, vst3::kString128Units);
}

std::optional<double> Vst3Instance::textValue(vst3::ParamID id, const std::string& text) const {
  // A local copy, because the call takes a pointer to writable text.
  std::u16string wide = toUtf16(text);
  double value = 0;
  if (!ok(controller_->getParamValueByString(id, wide.data(), &value))) return std::nullopt;
  return value;
}

bool Vst3Instance::setValue(vst3::ParamID id, double normalized) const {
  return ok(controller_->setParamNormalized(id, normalized));
}

// Reads only the list at index 0. A name the controller refuses becomes an empty string, so an
// index in names remains the program's index.
Vst3Program Vst3Instance::programs() const {
  Vst3Program programs;
  if (!unitInfo_ || unitInfo_->getProgramListCount() < 1) return programs;
  vst3::ProgramListInfo list{};
  if (!ok(unitInfo_->getProgramListInfo(0, &list))) return programs;
  programs.list = list.id;
  for (vst3::int32 i = 0; i < list.programCount; ++i) {
    vst3::String128 name{};
    programs.names.push_back(ok(unitInfo_->getProgramName(list.id, i, name)) ? toUtf8(name, vst3::kString128Units)
                                                                             : std::string());
  }
  return programs;
}

std::optional<std::vector<uint8_t>> Vst3Instance::componentState(size_t chunk) const {
  auto stream = makeHostObject<MemoryStream>(std::vector<uint8_t>{}, chunk);
  if (!ok(component_->getState(stream.get()))) return std::nullopt;
  return stream->bytes();
}

std::optional<std::vector<uint8_t>> Vst3Instance::controllerState(size_t chunk) const {
  auto stream = makeHostObject<MemoryStream>(std::vector<uint8_t>{}, chunk);
  if (!ok(controller_->getState(stream.get()))) return std::nullopt;
  return stream->bytes();
}

bool Vst3Instance::loadState(const std::vector<uint8_t>& component, const std::vector<uint8_t>* controller,
                             size_t chunk) const {
  auto stream = makeHostObject<MemoryStream>(component, chunk);
  if (!ok(component_->setState(stream.get()))) return false;
  // The component has read the first stream, so the controller gets a fresh one that starts at the
  // beginning.
  auto again = makeHostObject<MemoryStream>(component, chunk);
  if (!ok(controller_->setComponentState(again.get()))) return false;
  if (!controller) return true;
  auto own = makeHostObject<MemoryStream>(*controller, chunk);
  return ok(controller_->setState(own.get()));
}

}  // namespace torvix::host

/*
 * Builds a connected component and controller from the factory and turns the bytes of each step
 * into one kind of call on them, aborting through expect when an answer breaks a rule. The
 * constructor has to finish the whole set-up first, because the step methods rely on its interface
 * pointers. Refusals are mostly accepted, while many claims of success are checked, and a refused
 * state must leave its side as it was. What one step does carries over to the next, in the plug-in
 * and in framesLeft_, and checkInvariants closes every step.
 */
#include "fuzz/Vst3Session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/vst3/abi/Factory.h"
#include "formats/vst3/abi/View.h"
#include "fuzz/GuardedBuffer.h"
#include "host/vst3/MemoryStream.h"
#include "host/vst3/ParameterChanges.h"

// The plug-in module is linked into the fuzzer, so its entry point is called directly. It returns
// a reference that the caller owns.
extern "C" vst3::IPluginFactory* VST3_API GetPluginFactory();

namespace torvix::fuzz {
namespace {

// Longest block that process hands over. lifecycle announces anything from -1 to twice this, so a
// block may be longer than the last announced maximum.
constexpr int32_t kMaxBlock = 4096;
// IDs 0 to 21 are taken to exist without gaps, since controllerValues and checkInvariants read
// each of them; the controller may have more.
constexpr vst3::ParamID kNamedParams = 22;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "torvix vst3 fuzz: %s\n", what);
  std::abort();
}

// An ordinary function, not assert, so a condition that makes a call, such as initialize, is
// evaluated in every build.
void expect(bool ok, const char* what) {
  if (!ok) fail(what);
}

// Only kResultOk counts as success; kResultFalse and the error codes alike are taken as a refusal.
bool ok(vst3::tresult result) { return result == vst3::kResultOk; }

// A parameter ID: mostly the plug-in's and just past them, sometimes any.
vst3::ParamID anyId(FuzzInput& in) {
  return in.flag() ? in.u32() : static_cast<vst3::ParamID>(in.range(0, static_cast<int32_t>(kNamedParams) + 3));
}

// Either a float with no range applied here, or thousandths within 0..1: 250 gives 0.25.
double anyValue(FuzzInput& in) {
  return in.flag() ? static_cast<double>(in.anyFloat()) : static_cast<double>(in.range(0, 1000)) / 1000.0;
}

// Saving must succeed in whatever state the earlier calls left the component, active or not. The
// piece size given to the stream is at least 1.
std::vector<uint8_t> save(vst3::IComponent& component, size_t chunk) {
  auto stream = host::makeHostObject<host::MemoryStream>(std::vector<uint8_t>{}, std::max<size_t>(chunk, 1));
  expect(ok(component.getState(stream.get())), "getState failed");
  return stream->bytes();
}

// Hands the result back instead of checking it: loadBytes allows a refusal, stateRoundTrip does
// not.
vst3::tresult load(vst3::IComponent& component, const std::vector<uint8_t>& data, size_t chunk) {
  auto stream = host::makeHostObject<host::MemoryStream>(data, std::max<size_t>(chunk, 1));
  return component.setState(stream.get());
}

// Feeds the component's record to the controller. The two sides are loaded separately, so one may
// accept what the other refuses.
vst3::tresult loadController(vst3::IEditController& controller, const std::vector<uint8_t>& data, size_t chunk) {
  auto stream = host::makeHostObject<host::MemoryStream>(data, std::max<size_t>(chunk, 1));
  return controller.setComponentState(stream.get());
}

// loadBytes compares two of these lists with ==, so a refused state must leave each value exactly
// equal, with no tolerance.
std::vector<double> controllerValues(vst3::IEditController& controller) {
  std::vector<double> values;
  for (vst3::ParamID id = 0; id < kNamedParams; ++id) values.push_back(controller.getParamNormalized(id));
  return values;
}

}  // namespace

Vst3Session::Vst3Session() {
  auto factory = host::ComPtr<vst3::IPluginFactory>::adopt(GetPluginFactory());
  expect(static_cast<bool>(factory), "no factory");
  vst3::PClassInfo info{};
  expect(ok(factory->getClassInfo(0, &info)) && !std::strcmp(info.category, vst3::kAudioEffectClass),
         "the first class is no audio effect");
  runLoop_ = host::makeHostObject<host::RunLoop>();
  context_ = host::makeHostObject<host::HostApplication>("fuzz", runLoop_.get());
  handler_ = host::makeHostObject<host::ComponentHandler>();
  void* obj = nullptr;
  expect(ok(factory->createInstance(info.cid, vst3::IComponent::iid.bytes, &obj)), "no component");
  // The cast from void* holds because the factory was asked for this very interface. adopt takes
  // over the returned reference, which frees obj for the controller below.
  component_ = host::ComPtr<vst3::IComponent>::adopt(static_cast<vst3::IComponent*>(obj));
  expect(ok(component_->initialize(static_cast<vst3::IHostApplication*>(context_.get()))), "component initialize");
  processor_ = component_.query<vst3::IAudioProcessor>();
  expect(static_cast<bool>(processor_), "no audio processor");
  vst3::TUID controllerClass{};
  expect(ok(component_->getControllerClassId(controllerClass)), "no controller class");
  expect(ok(factory->createInstance(controllerClass, vst3::IEditController::iid.bytes, &obj)), "no controller");
  controller_ = host::ComPtr<vst3::IEditController>::adopt(static_cast<vst3::IEditController*>(obj));
  expect(ok(controller_->initialize(static_cast<vst3::IHostApplication*>(context_.get()))), "controller initialize");
  componentPoint_ = component_.query<vst3::IConnectionPoint>();
  controllerPoint_ = controller_.query<vst3::IConnectionPoint>();
  expect(componentPoint_ && controllerPoint_, "no connection points");
  // Connected both ways, because each point learns only of the peer passed to its own connect.
  expect(ok(componentPoint_->connect(controllerPoint_.get())) && ok(controllerPoint_->connect(componentPoint_.get())),
         "connect refused");
  controller_->setComponentHandler(handler_.get());
  // VST 3 buses start inactive, so the first audio bus of each direction is switched on before any
  // block runs.
  for (vst3::BusDirection dir : {vst3::kInput, vst3::kOutput}) component_->activateBus(vst3::kAudio, dir, 0, 1);
}

// Cuts the links between the two sides before either is terminated, so that neither is left
// holding a terminated peer. The members are then released in reverse order of declaration, so the
// host context and run loop outlast this session's references to the plug-in.
Vst3Session::~Vst3Session() {
  componentPoint_->disconnect(controllerPoint_.get());
  controllerPoint_->disconnect(componentPoint_.get());
  controller_->setComponentHandler(nullptr);
  controller_->terminate();
  component_->terminate();
}

// Two of the seven values lead to process, which gives audio twice the share of any other kind of
// call.
void Vst3Session::step(FuzzInput& in) {
  switch (in.byte() % 7) {
    case 0:
      lifecycle(in);
      break;
    case 1:
    case 2:
      process(in);
      break;
    case 3:
      queries(in);
      break;
    case 4:
      programs(in);
      break;
    case 5:
      in.flag() ? loadBytes(in) : stateRoundTrip(in);
      break;
    default:
      view(in);
      break;
  }
  checkInvariants();
}

void Vst3Session::lifecycle(FuzzInput& in) {
  switch (in.byte() % 6) {
    case 0: {
      // Reads inside braces run left to right, so one input always decodes to the same setup.
      // Either answer to it is accepted.
      vst3::ProcessSetup setup{in.range(0, 3), in.range(0, 2), in.range(-1, kMaxBlock * 2),
                               static_cast<double>(in.anyFloat())};
      processor_->setupProcessing(&setup);
      break;
    }
    case 1:
      component_->setActive(in.flag());
      break;
    case 2:
      processor_->setProcessing(in.flag());
      break;
    case 3:
      component_->activateBus(in.range(-1, 2), in.range(-1, 2), in.range(-1, 2), in.flag());
      break;
    case 4: {
      // The mask leaves 12 of the 64 bits free, so plain stereo turns up far more often than it
      // would in a raw value.
      vst3::SpeakerArrangement arrangements[2] = {in.u64() & 0xFF00F, in.u64() & 0xFF00F};
      const int32_t ins = in.range(0, 2), outs = in.range(0, 2);
      if (ok(processor_->setBusArrangements(arrangements, ins, arrangements + 1, outs)))
        expect(ins == 1 && outs == 1 && arrangements[0] == vst3::kArrangementStereo &&
                   arrangements[1] == vst3::kArrangementStereo,
               "an arrangement other than stereo accepted");
      break;
    }
    default:
      // Terminated and initialised again on the live component, as the
      // validator does.
      component_->terminate();
      expect(ok(component_->initialize(static_cast<vst3::IHostApplication*>(context_.get()))), "initialize again");
      // Only the component was cycled; the controller, the connection and processor_ stay as they
      // were. Its buses need activating again, as in the constructor.
      for (vst3::BusDirection dir : {vst3::kInput, vst3::kOutput}) component_->activateBus(vst3::kAudio, dir, 0, 1);
      break;
  }
}

void Vst3Session::process(FuzzInput& in) {
  // Two blocks of 4096 use up the budget of 8192 frames; after that frames is 0 and further calls
  // carry no audio.
  const auto frames = static_cast<int32_t>(std::min<int64_t>(in.range(0, kMaxBlock), framesLeft_));
  framesLeft_ -= frames;
  const bool inPlace = in.flag();
  std::vector<float> channels[4];
  // One sample more than needed, so that data() is a real pointer even for a block of 0 frames.
  for (auto& channel : channels) channel.resize(static_cast<size_t>(frames) + 1);
  for (size_t c = 0; c < 2; ++c)
    for (int32_t n = 0; n < frames; ++n) channels[c][static_cast<size_t>(n)] = in.boundedSample();
  float* inputs[2] = {channels[0].data(), channels[1].data()};
  float* outputs[2] = {channels[2].data(), channels[3].data()};
  // In place, both output pointers name the input channels, so the checks below read that same
  // memory and the last two channels stay unused.
  if (inPlace) std::copy(std::begin(inputs), std::end(inputs), std::begin(outputs));
  vst3::AudioBusBuffers input{};
  input.numChannels = 2;
  // Drawn independently of the samples, so the flags may claim silence over sound.
  input.silenceFlags = in.flag() ? in.u64() : 0;
  input.channelBuffers32 = inputs;
  vst3::AudioBusBuffers output{};
  output.numChannels = 2;
  output.channelBuffers32 = outputs;
  auto changes = host::makeHostObject<host::ParameterChanges>();
  // IDs may repeat and offsets may run backwards. Small steps stop at frames: with 100 frames, a
  // step of 50 from 80 gives 100, one past the last sample.
  for (int i = in.range(0, 8); i > 0; --i) {
    const vst3::ParamID id = anyId(in);
    vst3::int32 offset = 0;
    for (int p = in.range(0, 3); p > 0; --p) {
      // A host may hand any offset; stepping on from one near the top of the
      // range must not overflow the fuzzer's own arithmetic.
      offset = in.flag() ? static_cast<vst3::int32>(in.u32())
                         : static_cast<vst3::int32>(std::min<int64_t>(int64_t{offset} + in.range(0, 600), frames));
      changes->add(id, offset, anyValue(in));
    }
  }
  auto outputChanges = host::makeHostObject<host::ParameterChanges>();
  vst3::ProcessData data{};
  data.processMode = in.range(0, 2);
  // Blocks are 32-bit whatever sample size lifecycle last asked for.
  data.symbolicSampleSize = vst3::kSample32;
  data.numSamples = frames;
  // A flush: no buses at all, now and then.
  const bool buses = frames > 0 || in.flag();
  data.numInputs = data.numOutputs = buses ? 1 : 0;
  data.inputs = buses ? &input : nullptr;
  data.outputs = buses ? &output : nullptr;
  // Each list is present or null on its own flag, so the changes built above may go unsent.
  data.inputParameterChanges = in.flag() ? changes.get() : nullptr;
  data.outputParameterChanges = in.flag() ? outputChanges.get() : nullptr;
  // A block may be refused in any state, and its output is then not checked.
  if (!ok(processor_->process(&data))) return;
  for (size_t c = 0; c < 2; ++c)
    for (int32_t n = 0; n < frames; ++n) expect(!std::isnan(outputs[c][static_cast<size_t>(n)]), "NaN in the output");
  // The flags started at 0, so any bit set here was set by the plug-in.
  expect(output.silenceFlags == 0 || frames == 0, "the output claims silence");
}

void Vst3Session::queries(FuzzInput& in) {
  const vst3::ParamID id = anyId(in);
  vst3::ParameterInfo info{};
  const vst3::int32 index = in.index();
  if (ok(controller_->getParameterInfo(index, &info))) {
    expect(index >= 0 && index < controller_->getParameterCount(), "info for a parameter that is not there");
    // These arrays hold 128 units, so the last one must be 0. info starts zeroed, so a short title
    // passes without padding.
    expect(info.title[127] == 0 && info.units[127] == 0 && info.shortTitle[127] == 0, "a title without terminator");
  }
  GuardedBuffer text(sizeof(vst3::String128));
  auto* string = static_cast<vst3::TChar*>(text.data());
  if (ok(controller_->getParamStringByValue(id, anyValue(in), string))) {
    expect(text.guardIntact(), "value text beyond its String128");
    expect(std::find(string, string + 128, vst3::TChar{0}) != string + 128, "value text without its terminator");
  }
  std::u16string typed;
  // Units may take any 16-bit value, so a 0 can end the text early and unpaired surrogates can
  // occur.
  for (int i = in.range(0, 16); i > 0; --i) typed += static_cast<char16_t>(in.flag() ? in.u16() : in.range(1, 127));
  // Starts out of range, so a call that reports success without writing a value fails the check.
  double parsed = -1.0;
  if (ok(controller_->getParamValueByString(id, typed.data(), &parsed)))
    expect(parsed >= 0.0 && parsed <= 1.0, "parsed outside 0..1");
  const double plain = controller_->normalizedParamToPlain(id, anyValue(in));
  (void)controller_->plainParamToNormalized(id, plain);
  // The value may lie outside 0..1; checkInvariants then demands that what the controller reports
  // lies within.
  controller_->setParamNormalized(id, anyValue(in));
}

void Vst3Session::programs(FuzzInput& in) {
  auto units = controller_.query<vst3::IUnitInfo>();
  expect(static_cast<bool>(units), "no unit info");
  GuardedBuffer name(sizeof(vst3::String128));
  auto* string = static_cast<vst3::TChar*>(name.data());
  const vst3::int32 list = in.flag() ? in.index() : 0;
  if (ok(units->getProgramName(list, in.index(), string))) {
    expect(name.guardIntact(), "program name beyond its String128");
    // An empty name fails as well as an unterminated one.
    expect(string[0] != 0 && std::find(string, string + 128, vst3::TChar{0}) != string + 128, "program name text");
  }
  vst3::UnitInfo unit{};
  units->getUnitInfo(in.index(), &unit);
  vst3::ProgramListInfo programList{};
  units->getProgramListInfo(in.index(), &programList);
  units->getProgramInfo(list, in.index(), in.flag() ? "MusicalInstrument" : "", string);
}

void Vst3Session::loadBytes(FuzzInput& in) {
  std::vector<uint8_t> data(static_cast<size_t>(in.range(0, 2200)));
  // Mostly a record of ours with a few bytes changed, sometimes anything.
  const std::vector<uint8_t> own = save(*component_, SIZE_MAX);
  if (in.flag() && data.size() >= own.size()) {
    // Bytes past the record stay 0: 2000 drawn for a record of 500 leaves a tail of 1500 zeros.
    std::copy(own.begin(), own.end(), data.begin());
    for (int i = in.range(0, 4); i > 0; --i)
      data[static_cast<size_t>(in.range(0, static_cast<int32_t>(own.size()) - 1))] = in.byte();
  } else {
    for (uint8_t& b : data) b = in.byte();
  }
  const size_t chunk = static_cast<size_t>(in.range(1, 2000));
  const std::vector<double> valuesBefore = controllerValues(*controller_);
  // A refusal must be all or nothing: a half-applied state would show as bytes that differ from
  // those saved before the load.
  if (!ok(load(*component_, data, chunk))) expect(save(*component_, SIZE_MAX) == own, "a refused state changed it");
  if (!ok(loadController(*controller_, data, chunk)))
    expect(controllerValues(*controller_) == valuesBefore, "a refused state changed the controller");
}

void Vst3Session::stateRoundTrip(FuzzInput& in) {
  // Each call draws its own piece size, so the outcome must not depend on how the bytes are split.
  const std::vector<uint8_t> first = save(*component_, static_cast<size_t>(in.range(1, 2000)));
  expect(ok(load(*component_, first, static_cast<size_t>(in.range(1, 2000)))), "its own state refused");
  expect(ok(loadController(*controller_, first, static_cast<size_t>(in.range(1, 2000)))),
         "the controller refused the component's state");
  expect(save(*component_, SIZE_MAX) == first, "save, load, save gave other bytes");
}

// Without a window system: everything but attached with a real window.
void Vst3Session::view(FuzzInput& in) {
  constexpr const char* kNames[] = {"editor", "Editor", "", nullptr};
  auto view = host::ComPtr<vst3::IPlugView>::adopt(controller_->createView(kNames[in.byte() % 4]));
  if (!view) return;
  // The edges are drawn separately, so the rectangle may be inverted: left 5 and right 0 give a
  // width of -5.
  vst3::ViewRect rect{in.range(-5, 5), in.range(-5, 5), in.range(0, 2000), in.range(0, 2000)};
  view->checkSizeConstraint(&rect);
  vst3::ViewRect size{};
  // Asked before onSize and the scale, so this is the size of a fresh view, whatever rectangle
  // checkSizeConstraint was given.
  expect(view->getSize(&size) == vst3::kResultTrue && size.right - size.left == 358 && size.bottom - size.top == 390,
         "editor size");
  view->onSize(&rect);
  if (auto scale = view.query<vst3::IPlugViewContentScaleSupport>()) scale->setContentScaleFactor(in.anyFloat());
  view->onWheel(in.anyFloat());
  view->onKeyDown(static_cast<vst3::char16>(in.u16()), static_cast<vst3::int16>(in.u16()),
                  static_cast<vst3::int16>(in.u16()));
  view->onFocus(in.flag());
  view->removed();
}

void Vst3Session::checkInvariants() {
  expect(controller_->getParameterCount() >= static_cast<vst3::int32>(kNamedParams), "parameter count");
  for (vst3::ParamID id = 0; id < kNamedParams; ++id) {
    const double value = controller_->getParamNormalized(id);
    // NaN fails too, since both comparisons with it are false.
    expect(value >= 0.0 && value <= 1.0, "a value outside 0..1");
  }
  expect(handler_->wrongThread().empty(), "a handler call off the main thread");
}

}  // namespace torvix::fuzz

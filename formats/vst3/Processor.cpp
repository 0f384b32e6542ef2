#include "formats/vst3/Processor.h"

#include <algorithm>
#include <cmath>

#include "base/HostEntry.h"
#include "engine/Transport.h"
#include "formats/vst3/ClassIds.h"
#include "formats/vst3/ComponentState.h"
#include "formats/vst3/Streams.h"
#include "formats/vst3/Utf16.h"

namespace torvix::vst3 {
namespace {

bool isMainAudioBus(abi::MediaType type, abi::BusDirection dir, abi::int32 index) {
  return type == abi::kAudio && (dir == abi::kInput || dir == abi::kOutput) && index == 0;
}

// The host's transport at the block's first frame; no context is a stopped
// transport, which runs the sweeps free. The position in samples and the
// rate are always there; the rest only with their flags.
Transport transportOf(const abi::ProcessContext* context) {
  Transport transport;
  if (!context) return transport;
  transport.playing = (context->state & abi::kContextPlaying) != 0;
  transport.frameRate = context->sampleRate;
  // A rate of 0 gives a position that is no number; the core takes none.
  transport.hasSeconds = true;
  transport.seconds = static_cast<double>(context->projectTimeSamples) / context->sampleRate;
  transport.hasBeats = (context->state & abi::kContextProjectTimeMusicValid) != 0;
  transport.beats = context->projectTimeMusic;
  transport.hasTempo = (context->state & abi::kContextTempoValid) != 0;
  transport.tempo = context->tempo;
  return transport;
}

bool stereoBuffers(const abi::AudioBusBuffers& bus) {
  return bus.numChannels >= 2 && bus.channelBuffers32 && bus.channelBuffers32[0] && bus.channelBuffers32[1];
}

// A block the processor cannot render (no input bus, inactive, another
// layout or sample size than it agreed to) leaves silence in the output,
// not whatever the host's buffers held.
void silenceOutputs(abi::ProcessData& data, abi::int32 frames) {
  if (data.numOutputs < 1 || !data.outputs || data.symbolicSampleSize != abi::kSample32) return;
  abi::AudioBusBuffers& bus = data.outputs[0];
  if (!bus.channelBuffers32) return;
  for (abi::int32 c = 0; c < bus.numChannels; ++c)
    if (bus.channelBuffers32[c]) std::fill_n(bus.channelBuffers32[c], frames, 0.0f);
  bus.silenceFlags = 0;
}

}  // namespace

abi::tresult Processor::queryInterface(const abi::TUID interfaceId, void** obj) {
  return inPluginEnvironment([&]() -> abi::tresult {
    return queryInterfaces<abi::IComponent, abi::IPluginBase, abi::IAudioProcessor, abi::IProcessContextRequirements,
                           abi::IConnectionPoint>(this, interfaceId, obj);
  });
}

abi::uint32 Processor::release() {
  return inPluginEnvironment([&]() -> abi::uint32 {
    const abi::uint32 left = refs_.drop();
    if (left == 0) delete this;
    return left;
  });
}

// The core (and its 10 MB) is made by the first initialize rather than by
// the factory, as hosts expect; it stays until the object goes, so that an
// instance initialised again sounds as it did. A second initialize without
// terminate is refused.
abi::tresult Processor::initialize(abi::FUnknown*) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (initialised_) return abi::kResultFalse;
    if (!core_) {
      core_ = std::make_unique<PluginCore>();
      for (std::vector<float>& channel : dry_) channel.assign(kDryFrames, 0.0f);
    }
    initialised_ = true;
    return abi::kResultOk;
  });
}

abi::tresult Processor::terminate() {
  return inPluginEnvironment([&]() -> abi::tresult {
    dropPeer();
    active_ = false;
    initialised_ = false;
    return abi::kResultOk;
  });
}

abi::tresult Processor::getControllerClassId(abi::TUID classId) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!classId) return abi::kInvalidArgument;
    abi::toUid(kControllerClass).copyTo(classId);
    return abi::kResultOk;
  });
}

abi::tresult Processor::setIoMode(abi::IoMode) {
  return inPluginEnvironment([&]() -> abi::tresult { return abi::kNotImplemented; });
}

abi::int32 Processor::getBusCount(abi::MediaType type, abi::BusDirection dir) {
  return inPluginEnvironment(
      [&]() -> abi::int32 { return type == abi::kAudio && (dir == abi::kInput || dir == abi::kOutput) ? 1 : 0; });
}

abi::tresult Processor::getBusInfo(abi::MediaType type, abi::BusDirection dir, abi::int32 index, abi::BusInfo* bus) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!bus || !isMainAudioBus(type, dir, index)) return abi::kInvalidArgument;
    *bus = {};
    bus->mediaType = abi::kAudio;
    bus->direction = dir;
    bus->channelCount = 2;
    toUtf16(dir == abi::kInput ? "Stereo In" : "Stereo Out", bus->name, abi::kString128Units);
    bus->busType = abi::kMain;
    bus->flags = abi::kBusDefaultActive;
    return abi::kResultOk;
  });
}

abi::tresult Processor::getRoutingInfo(abi::RoutingInfo*, abi::RoutingInfo*) {
  return inPluginEnvironment([&]() -> abi::tresult { return abi::kNotImplemented; });
}

// Either state of either bus is fine: a block says which buffers it has.
abi::tresult Processor::activateBus(abi::MediaType type, abi::BusDirection dir, abi::int32 index, abi::TBool) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!isMainAudioBus(type, dir, index)) return abi::kInvalidArgument;
    return abi::kResultOk;
  });
}

// Activation after a pause forgets what the instance heard, as a CLAP host's
// reset does; the bypass stands where it was switched, without a fade.
abi::tresult Processor::setActive(abi::TBool state) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!core_) return abi::kNotInitialized;
    if (state && !active_) {
      core_->clearAudioHistory();
      resetFade();
    }
    active_ = state != 0;
    return abi::kResultOk;
  });
}

abi::tresult Processor::setState(abi::IBStream* stream) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!core_) return abi::kNotInitialized;
    const std::optional<std::vector<uint8_t>> bytes = readStream(stream, kComponentStateReadLimit);
    if (!bytes) return abi::kResultFalse;
    ComponentState state{torvix::captureState(*core_), bypassed_.load()};
    if (!decodeComponentState(bytes->data(), bytes->size(), state)) return abi::kResultFalse;
    torvix::restoreState(*core_, state.record);
    bypassed_ = state.bypass;
    return abi::kResultOk;
  });
}

abi::tresult Processor::getState(abi::IBStream* stream) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!core_) return abi::kNotInitialized;
    const ComponentState state{torvix::captureState(*core_), bypassed_.load()};
    return writeStream(stream, encodeComponentState(state)) ? abi::kResultOk : abi::kResultFalse;
  });
}

abi::tresult Processor::setBusArrangements(abi::SpeakerArrangement* inputs, abi::int32 numIns,
                                           abi::SpeakerArrangement* outputs, abi::int32 numOuts) {
  return inPluginEnvironment([&]() -> abi::tresult {
    const bool stereo = numIns == 1 && numOuts == 1 && inputs && outputs && inputs[0] == abi::kArrangementStereo &&
                        outputs[0] == abi::kArrangementStereo;
    return stereo ? abi::kResultOk : abi::kResultFalse;
  });
}

abi::tresult Processor::getBusArrangement(abi::BusDirection dir, abi::int32 index, abi::SpeakerArrangement* arr) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!arr || !isMainAudioBus(abi::kAudio, dir, index)) return abi::kInvalidArgument;
    *arr = abi::kArrangementStereo;
    return abi::kResultOk;
  });
}

abi::tresult Processor::canProcessSampleSize(abi::int32 symbolicSampleSize) {
  return inPluginEnvironment(
      [&]() -> abi::tresult { return symbolicSampleSize == abi::kSample32 ? abi::kResultOk : abi::kResultFalse; });
}

abi::uint32 Processor::getLatencySamples() {
  return inPluginEnvironment([&]() -> abi::uint32 { return 0; });
}

// The engine keeps its own timing base whatever the host's rate; only the
// bypass fade is counted in the host's frames.
abi::tresult Processor::setupProcessing(abi::ProcessSetup* setup) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!setup || setup->symbolicSampleSize != abi::kSample32 || !(setup->sampleRate > 0.0)) return abi::kResultFalse;
    const double frames = std::round(setup->sampleRate * kBypassFadeSeconds);
    fadeFrames_ = static_cast<abi::int32>(std::clamp(frames, 1.0, 1.0e6));
    resetFade();
    return abi::kResultOk;
  });
}

abi::tresult Processor::setProcessing(abi::TBool) {
  return inPluginEnvironment([&]() -> abi::tresult { return core_ ? abi::kResultOk : abi::kNotInitialized; });
}

// Feedback through the limiters rings on by itself: the host must never stop
// calling for silence's sake.
abi::uint32 Processor::getTailSamples() {
  return inPluginEnvironment([&]() -> abi::uint32 { return abi::kInfiniteTail; });
}

abi::uint32 Processor::getProcessContextRequirements() {
  return inPluginEnvironment(
      [&]() -> abi::uint32 { return abi::kNeedTransportState | abi::kNeedProjectTimeMusic | abi::kNeedTempo; });
}

bool Processor::loadPoint(QueueCursor& cursor) {
  while (cursor.next < cursor.count) {
    abi::int32 offset = 0;
    abi::ParamValue value = 0.0;
    if (cursor.queue->getPoint(cursor.next, &offset, &value) == abi::kResultOk) {
      cursor.offset = offset;
      cursor.value = value;
      return true;
    }
    ++cursor.next;
  }
  return false;
}

// The queues of parameters this plug-in has, each once; unknown IDs and
// empty queues are left out.
abi::int32 Processor::gatherQueues(abi::IParameterChanges* changes) {
  abi::int32 used = 0;
  const abi::int32 count = changes ? changes->getParameterCount() : 0;
  for (abi::int32 i = 0; i < count && used < static_cast<abi::int32>(cursors_.size()); ++i) {
    abi::IParamValueQueue* queue = changes->getParameterData(i);
    if (!queue) continue;
    const abi::ParamID id = queue->getParameterId();
    if (!isValueParameter(id) && id != kProgramParamId && id != kBypassParamId) continue;
    if (std::any_of(cursors_.begin(), cursors_.begin() + used, [&](const QueueCursor& c) { return c.id == id; }))
      continue;
    QueueCursor cursor{queue, id, queue->getPointCount(), 0, 0, 0.0};
    if (loadPoint(cursor)) cursors_[static_cast<size_t>(used++)] = cursor;
  }
  return used;
}

void Processor::applyPoint(const QueueCursor& cursor) {
  if (cursor.id == kProgramParamId) {
    // Another program loads with its factory values; the current one keeps
    // what it has, as the controller does.
    const int32_t program = programFromNormalized(cursor.value);
    if (program != core_->currentProgram()) core_->loadFactoryProgram(program);
  } else if (cursor.id == kBypassParamId) {
    bypassed_ = bypassFromNormalized(cursor.value);
  } else {
    core_->setParameter(static_cast<int32_t>(cursor.id), static_cast<float>(cursor.value));
  }
}

abi::tresult Processor::process(abi::ProcessData* data) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!data || !core_) return abi::kInvalidArgument;
    const abi::int32 frames = std::max(data->numSamples, 0);
    float* const* inputs = nullptr;
    float* const* outputs = nullptr;
    bool audio = false;
    if (frames > 0 && active_ && data->symbolicSampleSize == abi::kSample32 && data->numOutputs >= 1 && data->outputs &&
        stereoBuffers(data->outputs[0])) {
      outputs = data->outputs[0].channelBuffers32;
      data->outputs[0].silenceFlags = 0;
      if (data->numInputs >= 1 && data->inputs && stereoBuffers(data->inputs[0])) {
        inputs = data->inputs[0].channelBuffers32;
        audio = true;
      }
    }
    if (frames > 0 && !audio) silenceOutputs(*data, frames);

    // Every point of every queue takes effect at its own frame: the block is
    // split there, so it sounds exactly like a VST 2 host that calls
    // setParameter between two shorter blocks. Points at one frame apply in
    // queue order, a program change first, so that values sent with it win.
    abi::int32 done = 0;
    auto renderUntil = [&](abi::int32 until) {
      until = std::clamp(until, done, frames);
      if (audio && until > done) render(inputs, outputs, done, until);
      done = until;
    };
    // Only blocks with audio tell where the song is: a flush between two
    // blocks carries no transport, and would read as a stop and a start.
    if (audio) core_->followTransport(transportOf(data->processContext));
    const abi::int32 queues = gatherQueues(data->inputParameterChanges);
    for (;;) {
      QueueCursor* due = nullptr;
      for (abi::int32 q = 0; q < queues; ++q) {
        QueueCursor& cursor = cursors_[static_cast<size_t>(q)];
        if (cursor.next >= cursor.count) continue;
        if (!due || cursor.offset < due->offset || (cursor.offset == due->offset && cursor.id == kProgramParamId))
          due = &cursor;
      }
      if (!due) break;
      renderUntil(due->offset);
      applyPoint(*due);
      ++due->next;
      loadPoint(*due);
    }
    renderUntil(frames);

    if (!active_ && frames > 0) return abi::kNotInitialized;
    if (frames > 0 && data->symbolicSampleSize != abi::kSample32) return abi::kInvalidArgument;
    return abi::kResultOk;
  });
}

void Processor::render(const float* const* inputs, float* const* outputs, abi::int32 from, abi::int32 to) {
  if (!bypassed_ && fadePosition_ == 0) {
    const float* in[2] = {inputs[0] + from, inputs[1] + from};
    float* out[2] = {outputs[0] + from, outputs[1] + from};
    core_->processReplacing(in, out, to - from);
    return;
  }
  for (abi::int32 start = from; start < to; start += kDryFrames)
    renderFading(inputs, outputs, start, std::min(to, start + kDryFrames));
}

// The engine keeps running while bypassed, so that switching back fades into
// a signal that never stopped. The input is kept aside first: the engine may
// write over it.
void Processor::renderFading(const float* const* inputs, float* const* outputs, abi::int32 from, abi::int32 to) {
  const abi::int32 frames = to - from;
  // A NaN or an infinity from the host is silence here as at the engine's
  // input: bypassed, the plug-in must not hand it on to the rest of the chain.
  for (int c = 0; c < 2; ++c)
    std::transform(inputs[c] + from, inputs[c] + to, dry_[c].begin(),
                   [](float x) { return std::isfinite(x) ? x : 0.0f; });
  const float* in[2] = {inputs[0] + from, inputs[1] + from};
  float* out[2] = {outputs[0] + from, outputs[1] + from};
  core_->processReplacing(in, out, frames);
  const bool bypassed = bypassed_;
  for (abi::int32 i = 0; i < frames; ++i) {
    if (bypassed && fadePosition_ < fadeFrames_) ++fadePosition_;
    if (!bypassed && fadePosition_ > 0) --fadePosition_;
    const float dryShare = static_cast<float>(fadePosition_) / static_cast<float>(fadeFrames_);
    for (int c = 0; c < 2; ++c) {
      const float dry = dry_[c][static_cast<size_t>(i)];
      if (fadePosition_ == fadeFrames_) {
        out[c][i] = dry;
      } else if (fadePosition_ > 0) {
        out[c][i] += (dry - out[c][i]) * dryShare;
      }
    }
  }
}

}  // namespace torvix::vst3

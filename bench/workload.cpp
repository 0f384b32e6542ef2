/*
 * Feeds shared stereo noise through one engine instance a block at a time, and formats the timings
 * that callers collect. A Workload holds either the fast engine or the reference, both set up by
 * the same template so that their parameters match. Each block reads on from where the last
 * stopped and wraps at the end of the noise. ParameterWrite drives an engine through setParameter
 * alone, with no audio.
 */
#include "bench/workload.h"

#include "engine/AudioEngine.h"
#include "model/ParameterModel.h"
#include "model/Presets.h"

namespace torvix::bench {

namespace {

// A few seconds of noise, so that no branch predictor learns the input; one
// copy for every instance, so that a session's resident memory is the
// instances' own.
struct Noise {
  Noise() : left(kNoiseFrames), right(kNoiseFrames) {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto noise = [&state] {
      // A 64-bit linear congruential step from a fixed seed, so every process gets the same noise.
      // The top 24 bits fit a float exactly; dividing by 2^23 and subtracting 1 gives [-1, 1),
      // halved below to [-0.5, 0.5).
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      return static_cast<float>(static_cast<uint32_t>(state >> 40)) * (1.0f / 8388608.0f) - 1.0f;
    };
    for (size_t n = 0; n < kNoiseFrames; ++n) {
      left[n] = 0.5f * noise();
      right[n] = 0.5f * noise();
    }
  }
  std::vector<float> left, right;
};

const Noise& noise() {
  static const Noise shared;
  return shared;
}

}  // namespace

const float* noiseChannel(int channel) { return channel == 0 ? noise().left.data() : noise().right.data(); }

namespace {

float bandsFor(int stages) { return kParameterModel[ParamBands].law.valueOfNumber(stages); }

constexpr int32_t kTapSlots[] = {ParamInitialInDelayMin,  ParamFinalInDelayMin,    ParamInitialInDelayMax,
                                 ParamFinalInDelayMax,    ParamInitialOutDelayMin, ParamFinalOutDelayMin,
                                 ParamInitialOutDelayMax, ParamFinalOutDelayMax};

// A new instance's program with Bands at the middle of the range that gives
// `stages` stages (0: as the program has it).
// A tap parameter at 0 is a tap of 1 frame.
template <AudioEngine E>
void startInstance(E& engine, int stages, Taps taps = Taps::Program) {
  engine.initialise(44100.0f);
  // Defaults go in first; written later, they would undo the Bands and tap settings below.
  for (int32_t slot = 0; slot < kAppliedSlots; ++slot) engine.setParameter(slot, parameterDefault(slot));
  if (stages > 0) engine.setParameter(ParamBands, bandsFor(stages));
  if (taps == Taps::OneFrame) {
    for (const int32_t slot : kTapSlots) engine.setParameter(slot, 0.0f);
  }
}

}  // namespace

Workload::Workload(Kind kind, int stages, VectorWidth width, int32_t blockFrames, Taps taps)
    : blockFrames_(blockFrames),
      outLeft_(static_cast<size_t>(blockFrames)),
      outRight_(static_cast<size_t>(blockFrames)) {
  // Exactly one of the two pointers is set here, and block and setStages choose by testing
  // engine_. The width applies to the fast engine only.
  if (kind == Kind::Engine) {
    engine_ = std::make_unique<Engine>();
    startInstance(*engine_, stages, taps);
    engine_->limitWidth(width);
  } else {
    reference_ = std::make_unique<ReferenceEngine>();
    startInstance(*reference_, stages, taps);
  }
}

void Workload::block() {
  const float* in[2] = {noiseChannel(0) + at_, noiseChannel(1) + at_};
  float* out[2] = {outLeft_.data(), outRight_.data()};
  if (engine_) {
    engine_->processReplacing(in, out, blockFrames_);
  } else {
    reference_->processReplacing(in, out, blockFrames_);
  }
  // The block length must divide kNoiseFrames, or a block near the end would read past it. At 512
  // frames, 344 blocks make 176128 and the position returns to exactly 0.
  at_ = (at_ + static_cast<size_t>(blockFrames_)) % kNoiseFrames;
}

void Workload::setStages(int stages) {
  if (engine_) {
    engine_->setParameter(ParamBands, bandsFor(stages));
  } else {
    reference_->setParameter(ParamBands, bandsFor(stages));
  }
}

ParameterWrite::ParameterWrite() : engine_(std::make_unique<Engine>()) { startInstance(*engine_, 0); }

void ParameterWrite::write() {
  // Walk the named parameters with changing values, as automation would.
  value_ = value_ >= 1.0f ? 0.0f : value_ + 0.0125f;
  // The slot advances before the write, so the first call writes slot 1 and slot 0 comes after the
  // wrap.
  slot_ = slot_ + 1 == kNamedParams ? 0 : slot_ + 1;
  engine_->setParameter(slot_, value_);
}

void printSummary(std::FILE* out, const std::vector<Row>& rows, double setParameterNs, double gigahertz) {
  // One frame's duration in real time, about 22676 ns; an engine taking 100 ns a frame thus shows
  // as 227 times real time.
  const double frameNs = 1e9 / kRealTimeRate;
  std::fprintf(
      out,
      "\n| width | stages | reference ns/frame | reference x real time | engine ns/frame | engine x real time | "
      "speed-up | engine cycles per stage and frame at %.2f GHz (measured) |\n",
      gigahertz);
  std::fprintf(out, "|---|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const Row& r : rows) {
    // Nanoseconds times GHz are cycles: 160 ns a frame at 3 GHz over 16 stages prints 30.0.
    std::fprintf(out, "| %s | %d | %.1f | %.0f | %.1f | %.0f | %.2f | %.1f |\n", widthName(r.width), r.stages,
                 r.referenceNsPerFrame, frameNs / r.referenceNsPerFrame, r.engineNsPerFrame,
                 frameNs / r.engineNsPerFrame, r.referenceNsPerFrame / r.engineNsPerFrame,
                 r.engineNsPerFrame * gigahertz / r.stages);
  }
  // A caller without this measurement can pass 0 to leave the line out.
  if (setParameterNs > 0.0) {
    std::fprintf(out, "\nsetParameter (clamp, store, recompute): %.1f ns\n", setParameterNs);
  }
  std::fprintf(out, "sizeof(Engine): %zu bytes\n", sizeof(Engine));
}

}  // namespace torvix::bench

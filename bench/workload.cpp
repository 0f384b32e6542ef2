#include "bench/workload.h"

#include "model/numeric.h"
#include "tests/oracle/drive.h"

namespace torvix::bench {

namespace {

constexpr int kChaotic = 7;
constexpr size_t kNoiseFrames = 4 * 44032;  // a whole number of host blocks

// The middle of the Bands range that gives `stages` stages.
float bandsFor(int stages) { return (static_cast<float>(stages) - 0.5f) / 15.99f; }

}  // namespace

Workload::Workload(Kind kind, int stages) : left_(kNoiseFrames), right_(kNoiseFrames) {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  const auto noise = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(static_cast<uint32_t>(state >> 40)) * (1.0f / 8388608.0f) - 1.0f;
  };
  for (size_t n = 0; n < kNoiseFrames; ++n) {
    left_[n] = 0.5f * noise();
    right_[n] = 0.5f * noise();
  }
  if (kind == Kind::Engine) {
    engine_ = std::make_unique<Engine>();
    engine_->initialise(44100.0f);
    oracle::applyProgram(*engine_, kChaotic);
    oracle::setParameter(*engine_, ParamBands, bandsFor(stages));
  } else {
    oracle_ = std::make_unique<oracle::Oracle>(44100.0f);
    oracle_->applyProgram(kChaotic);
    oracle_->setParameter(ParamBands, bandsFor(stages));
  }
}

void Workload::block() {
  const float* in[2] = {left_.data() + at_, right_.data() + at_};
  float* out[2] = {outLeft_, outRight_};
  if (engine_) {
    engine_->processReplacing(in, out, kHostBlock);
  } else {
    oracle_->processReplacing(in, out, kHostBlock);
  }
  at_ = (at_ + kHostBlock) % kNoiseFrames;
}

ParameterWrite::ParameterWrite() : engine_(std::make_unique<Engine>()) {
  engine_->initialise(44100.0f);
  oracle::applyProgram(*engine_, kChaotic);
}

void ParameterWrite::write() {
  // Walk the named parameters with changing values, as automation would.
  value_ = value_ >= 1.0f ? 0.0f : value_ + 0.0125f;
  slot_ = slot_ + 1 == kNamedParams ? 0 : slot_ + 1;
  engine_->params[slot_].store(clampParameter(value_), std::memory_order_relaxed);
  engine_->recompute();
}

void printSummary(std::FILE* out, const std::vector<Row>& rows, double setParameterNs) {
  const double frameNs = 1e9 / kRealTimeRate;
  std::fprintf(out, "\n| stages | oracle ns/frame | oracle x real time | engine ns/frame | engine x real time | speed-up |\n");
  std::fprintf(out, "|---:|---:|---:|---:|---:|---:|\n");
  for (const Row& r : rows) {
    std::fprintf(out, "| %d | %.1f | %.0f | %.1f | %.0f | %.2f |\n", r.stages, r.oracleNsPerFrame,
                 frameNs / r.oracleNsPerFrame, r.engineNsPerFrame, frameNs / r.engineNsPerFrame,
                 r.oracleNsPerFrame / r.engineNsPerFrame);
  }
  if (setParameterNs > 0.0) {
    std::fprintf(out, "\nsetParameter (clamp, store, recompute): %.1f ns\n", setParameterNs);
  }
  std::fprintf(out, "sizeof(Engine): %zu bytes\n", sizeof(Engine));
}

}  // namespace torvix::bench

#include "formats/vst3/Vst2Data.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "model/ProductIdentity.h"

namespace torvix::vst3 {
namespace {

constexpr uint32_t fourCC(const char (&text)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[3]));
}

constexpr uint32_t kHostBlock = fourCC("VstW");
constexpr uint32_t kContainer = fourCC("CcnK");
constexpr uint32_t kBankOfValues = fourCC("FxBk");
constexpr uint32_t kProgramOfValues = fourCC("FxCk");

constexpr size_t kHostBlockBytes = 16;
constexpr size_t kProgramHeaderBytes = 28 + kVst2NameBytes;
constexpr size_t kBankHeaderBytes = 156;
// The VST 2 build saved 25 values before Sweep Sync (slot 25) existed and 26
// since; a slot an older record does not hold loads as 0, Sweep Sync's Free.
constexpr uint32_t kParamCounts[] = {kNumParams, ParamSweepSync};
constexpr size_t programBytes(uint32_t count) { return kProgramHeaderBytes + 4 * count; }
constexpr size_t bankBytes(uint32_t count) { return kBankHeaderBytes + kProgramCount * programBytes(count); }

// Every read is checked against the end first: a short or lying buffer makes
// the reader fail, never read on.
class BigEndianReader {
 public:
  BigEndianReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  size_t left() const { return size_ - at_; }
  bool u32(uint32_t& v) {
    if (left() < 4) return false;
    v = static_cast<uint32_t>(bytes_[at_]) << 24 | static_cast<uint32_t>(bytes_[at_ + 1]) << 16 |
        static_cast<uint32_t>(bytes_[at_ + 2]) << 8 | static_cast<uint32_t>(bytes_[at_ + 3]);
    at_ += 4;
    return true;
  }
  bool expect(uint32_t wanted) {
    uint32_t v = 0;
    return u32(v) && v == wanted;
  }
  bool skip(size_t count) {
    if (left() < count) return false;
    at_ += count;
    return true;
  }
  bool raw(void* out, size_t count) {
    if (left() < count) return false;
    std::memcpy(out, bytes_ + at_, count);
    at_ += count;
    return true;
  }
  // The rest from here on as a reader of its own, no longer than count.
  bool window(size_t count, BigEndianReader& out) const {
    if (left() < count) return false;
    out = BigEndianReader(bytes_ + at_, count);
    return true;
  }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t at_ = 0;
};

uint32_t peek(const uint8_t* bytes, size_t size) {
  uint32_t v = 0;
  BigEndianReader(bytes, size).u32(v);
  return v;
}

// A container's magic and its byte count, which must be exactly `body`
// bytes less the two fields; the reader is then limited to the container.
bool openContainer(BigEndianReader& in, size_t body) {
  uint32_t count = 0;
  if (!in.expect(kContainer) || !in.u32(count) || count != body - 8) return false;
  return in.window(body - 8, in);
}

bool readHeader(BigEndianReader& in, uint32_t kind, bool (*versionKnown)(uint32_t), uint32_t& version) {
  uint32_t ignoredPluginVersion = 0;
  return in.expect(kind) && in.u32(version) && versionKnown(version) &&
         in.expect(static_cast<uint32_t>(product::kVst2UniqueId)) && in.u32(ignoredPluginVersion);
}

// A program of `count` values.
bool readProgram(BigEndianReader in, Vst2Program& program, uint32_t count) {
  uint32_t version = 0;
  program = Vst2Program{};
  if (!openContainer(in, programBytes(count)) ||
      !readHeader(
          in, kProgramOfValues, [](uint32_t v) { return v >= 1; }, version) ||
      !in.expect(count) || !in.raw(program.name.data(), kVst2NameBytes))
    return false;
  program.name[kVst2NameBytes] = '\0';
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t bits = 0;
    if (!in.u32(bits)) return false;
    const float value = std::bit_cast<float>(bits);
    // Rejects NaN as well: both comparisons are false for it.
    if (!(value >= 0.0f && value <= 1.0f)) return false;
    program.values[i] = value;
  }
  return true;
}

// A bank of programs of `count` values.
bool readBank(BigEndianReader in, Vst2Data& data, uint32_t count) {
  uint32_t version = 0;
  uint32_t current = 0;
  const size_t programSize = programBytes(count);
  if (!openContainer(in, bankBytes(count)) ||
      !readHeader(
          in, kBankOfValues, [](uint32_t v) { return v == 1 || v == 2; }, version) ||
      !in.expect(static_cast<uint32_t>(kProgramCount)))
    return false;
  // Version 1 leaves the current program unsaid: the host selected it again
  // itself, and the first one is the best guess.
  if (!in.u32(current) || !in.skip(124)) return false;
  if (version == 1) current = 0;
  if (current >= static_cast<uint32_t>(kProgramCount)) return false;
  for (Vst2Program& program : data.bank) {
    BigEndianReader one(nullptr, 0);
    if (!in.window(programSize, one) || !readProgram(one, program, count) || !in.skip(programSize)) return false;
  }
  data.wholeBank = true;
  data.currentIndex = static_cast<int32_t>(current);
  data.current = data.bank[current];
  return true;
}

}  // namespace

bool looksLikeVst2Data(const uint8_t* bytes, size_t size) {
  if (!bytes) return false;
  const uint32_t magic = peek(bytes, size);
  return magic == kHostBlock || magic == kContainer;
}

std::optional<Vst2Data> readVst2Data(const uint8_t* bytes, size_t size) {
  if (!bytes) return std::nullopt;
  BigEndianReader in(bytes, size);
  Vst2Data data;
  if (peek(bytes, size) == kHostBlock) {
    uint32_t count = 0;
    uint32_t version = 0;
    uint32_t bypass = 0;
    if (!in.skip(4) || !in.u32(count) || count < 8 || !in.u32(version) || version != 1 || !in.u32(bypass) ||
        bypass > 1 || !in.skip(count - 8))
      return std::nullopt;
    data.bypass = bypass == 1;
  }
  BigEndianReader kind(nullptr, 0);
  uint32_t magic = 0;
  if (!in.window(std::min<size_t>(in.left(), 12), kind) || !kind.skip(8) || !kind.u32(magic)) return std::nullopt;
  for (const uint32_t count : kParamCounts) {
    if (magic == kBankOfValues && readBank(in, data, count)) return data;
    if (magic == kProgramOfValues && readProgram(in, data.current, count)) return data;
  }
  return std::nullopt;
}

}  // namespace torvix::vst3

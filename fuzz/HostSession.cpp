/*
 * Drives one VST2 plug-in through its AEffect record with calls decoded from fuzzer bytes, and
 * aborts at the first broken promise. One byte in step() picks a kind of call, the chosen method
 * draws its arguments from the same FuzzInput, and checkInvariants() follows. For opcodes,
 * pointerUse() tells dispatchOpcode() what stands behind ptr, so that a buffer of that size can be
 * passed and inspected afterwards. Between steps the session carries the plug-in, a snapshot of
 * its record, the frame budget and tame_, which says whether finite output may still be demanded.
 * No step may follow close().
 */
#include "fuzz/HostSession.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "formats/vst2/Vst2Plugin.h"
#include "fuzz/GuardedBuffer.h"
#include "model/ParameterModel.h"
#include "plugin/SharedName.h"

namespace torvix::fuzz {
namespace {

// Hosts in use pass at least this much for a parameter name, and the
// plug-in promises to write no more.
constexpr size_t kParamNameBound = 32;
// Upper limit for one block; what remains of framesLeft_ can cut a block shorter still.
constexpr int32_t kMaxBlock = 4096;
// Enough room behind a pointer for any record an unknown opcode might mean.
constexpr size_t kUnknownRecord = 256;
// A typed value is read no further than this, terminated or not.
constexpr size_t kTypedValueBound = 64;

// Prints before aborting, because abort runs no destructors: the session is not closed and the
// message is the last thing written.
[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "torvix fuzz: %s\n", what);
  std::abort();
}

void expect(bool ok, const char* what) {
  if (!ok) fail(what);
}

// The version is answered before the effect is checked, so a plug-in may ask for it with a null
// effect. Any other opcode must come with a live AEffect carrying the magic number; apart from the
// sample rate it is answered with 0.
vst2::intptr VST_CALL hostCallback(vst2::AEffect* effect, vst2::int32 opcode, vst2::int32 /*index*/,
                                   vst2::intptr /*value*/, void* /*ptr*/, float /*opt*/) {
  if (opcode == vst2::audioMasterVersion) return 2400;
  expect(effect && effect->magic == vst2::kEffectMagic, "the plug-in called its host without its effect");
  return opcode == vst2::audioMasterGetSampleRate ? 44100 : 0;
}

// What an opcode does with ptr, and how much room a host gives it.
enum class Pointer : uint8_t {
  Untouched,
  TextOut,
  TextIn,
  TypedValue,
  Pins,
  Rect,
  ChunkOut,
  ChunkIn,
  Events,
  CanDo,
  Parent
};

// The bound is the number of bytes promised to the plug-in. It is 0 for kinds whose branch in
// dispatchOpcode() sizes its own data or passes null.
struct PointerUse {
  Pointer kind;
  size_t bound;
};

// An opcode without a case here counts as one that takes no pointer, and dispatchOpcode() then
// aborts on any write through ptr. An opcode that the plug-in starts to answer through ptr
// therefore needs a case here first.
PointerUse pointerUse(vst2::int32 opcode) {
  using namespace vst2;
  switch (opcode) {
    case effSetProgramName:
      return {Pointer::TextIn, 0};
    case effString2Parameter:
      return {Pointer::TypedValue, 0};
    case effGetProgramName:
    case effGetProgramNameIndexed:
      return {Pointer::TextOut, kVstMaxProgNameLen};
    case effGetParamLabel:
    case effGetParamDisplay:
      return {Pointer::TextOut, kVstMaxParamStrLen};
    case effGetParamName:
      return {Pointer::TextOut, kParamNameBound};
    case effGetEffectName:
      return {Pointer::TextOut, kVstMaxEffectNameLen};
    case effGetVendorString:
      return {Pointer::TextOut, kVstMaxVendorStrLen};
    case effGetProductString:
      return {Pointer::TextOut, kVstMaxProductStrLen};
    case effGetInputProperties:
    case effGetOutputProperties:
      return {Pointer::Pins, sizeof(VstPinProperties)};
    case effEditGetRect:
      return {Pointer::Rect, sizeof(ERect*)};
    case effGetChunk:
      return {Pointer::ChunkOut, sizeof(void*)};
    case effSetChunk:
      return {Pointer::ChunkIn, 0};
    case effProcessEvents:
      return {Pointer::Events, 0};
    case effCanDo:
      return {Pointer::CanDo, 0};
    case effEditOpen:
      return {Pointer::Parent, 0};
    default:
      return {Pointer::Untouched, kUnknownRecord};
  }
}

// A text a host hands over, in an allocation of exactly its size. With
// `unterminatedFrom` > 0 the text may lack a terminator altogether when it
// is at least that long: the plug-in reads no further than that.
struct HostText {
  std::unique_ptr<char[]> bytes;
  // Counts the terminator when there is one. The bytes may lack it, so the length has to travel
  // with them.
  size_t size;
};

// Exhausted input yields byte 0 and so the empty text. With unterminatedFrom 0 each shape is
// terminated; with 64 the last shape has 64 to 300 bytes and no zero among them.
HostText hostText(FuzzInput& in, size_t unterminatedFrom) {
  size_t size = 1;
  bool terminated = true;
  switch (in.byte() % 4) {
    case 0:
      break;  // the empty text
    case 1:
      size = static_cast<size_t>(in.range(1, 40));
      break;
    case 2:
      size = static_cast<size_t>(in.range(60, 300));
      break;
    default:
      terminated = unterminatedFrom == 0;
      // The lower limit is at least 1, since a terminated text writes its zero at size - 1.
      size = static_cast<size_t>(in.range(static_cast<int32_t>(std::max<size_t>(unterminatedFrom, 1)), 300));
      break;
  }
  HostText text{std::make_unique<char[]>(size), size};
  for (size_t i = 0; i < size; ++i) {
    const auto b = static_cast<char>(in.byte());
    // A zero byte would end a text meant to have no terminator, so it becomes 'x'. Terminated
    // texts keep inner zeros and may therefore end well before size.
    text.bytes[i] = terminated || b != '\0' ? b : 'x';
  }
  if (terminated) text.bytes[size - 1] = '\0';
  return text;
}

// Half of the flag values give arbitrary text, the others a string from the table, including near
// misses in spelling and case. The copy is allocated at strlen + 1 bytes, so reading past the
// terminator leaves the allocation.
HostText canDoText(FuzzInput& in) {
  constexpr const char* kKnown[] = {"receiveVstEvents",
                                    "receiveVstMidiEvent",
                                    "receiveVstTimeInfo",
                                    "receiveVstEvent",
                                    "RECEIVEVSTEVENTS",
                                    "sendVstEvents",
                                    ""};
  if (in.flag()) return hostText(in, 0);
  const char* known = kKnown[in.byte() % std::size(kKnown)];
  const size_t size = std::strlen(known) + 1;
  HostText text{std::make_unique<char[]>(size), size};
  std::memcpy(text.bytes.get(), known, size);
  return text;
}

// A small generator for audio, so that a few input bytes describe a block.
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed) {}
  // The state depends on the seed alone, so the same input bytes rebuild the same block when a
  // failure is replayed.
  uint32_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
  }
  // Maps a signed 32-bit value to -1..1 with both ends reachable: 2147483647 rounds up to
  // 2147483648 as a float and gives exactly 1. The result is never loud().
  float bounded() { return static_cast<float>(static_cast<int32_t>(next())) / 2147483648.0f; }

 private:
  uint64_t state_;
};

// audio() casts a byte modulo 5 to this type, so adding a value means changing that 5 as well.
enum class Fill : uint8_t { Silence, Noise, Nyquist, Sprinkled, AnyBits };

// Only Nyquist uses the amplitude and n; the random fills advance the noise, so the order of calls
// decides the samples.
float sample(Fill fill, Noise& noise, float amplitude, int32_t n) {
  constexpr float kFaults[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::min() / 4.0f};
  switch (fill) {
    case Fill::Silence:
      return 0.0f;
    case Fill::Noise:
      return noise.bounded();
    case Fill::Nyquist:
      return n % 2 == 0 ? amplitude : -amplitude;
    case Fill::Sprinkled: {
      const uint32_t r = noise.next();
      // About one sample in 16 is a fault. The low four bits decide whether, the bits above them
      // which one, so the choice is not tied to the test: r = 0x20 passes the test and picks entry
      // 2, minus infinity.
      return r % 16 == 0 ? kFaults[(r >> 4) % std::size(kFaults)] : noise.bounded();
    }
    case Fill::AnyBits:
      break;
  }
  // Reinterprets 32 random bits as a float, which can give NaN, infinity, subnormals or values far
  // above full scale.
  const uint32_t bits = noise.next();
  float x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Non-finite samples do not count as loud: the plug-in must take them as silence, so they do not
// excuse a non-finite output.
bool loud(float x) { return std::isfinite(x) && std::fabs(x) > 1.0f; }

// The record holds two event pointers and hosts allocate at least that; the
// slots beyond numEvents are poisoned, so reading one is an error.
class EventBlock {
 public:
  // The members are initialised in the order they are declared, each from the one before. A count
  // of 1 allocates two slots and poisons the second; a count of -1 allocates two and poisons both;
  // a count of 5 allocates five and poisons none. numEvents keeps the raw count, negative or not.
  explicit EventBlock(int32_t count)
      : used_(std::max(count, 0)),
        slots_(std::max(used_, 2)),
        bytes_(offsetof(vst2::VstEvents, events) + static_cast<size_t>(slots_) * sizeof(vst2::VstEvent*)),
        block_(static_cast<vst2::VstEvents*>(::operator new(bytes_))) {
    std::memset(static_cast<void*>(block_), 0, bytes_);
    block_->numEvents = count;
    ASAN_POISON_MEMORY_REGION(slot(used_), static_cast<size_t>(slots_ - used_) * sizeof(vst2::VstEvent*));
  }
  ~EventBlock() {
    // Poison set by hand must be lifted before the memory goes back to the allocator, or a later
    // owner of the same bytes would trip over it.
    ASAN_UNPOISON_MEMORY_REGION(block_, bytes_);
    ::operator delete(block_);
  }
  // The block is owned through a raw pointer, so a copy would free it twice.
  EventBlock(const EventBlock&) = delete;
  EventBlock& operator=(const EventBlock&) = delete;

  vst2::VstEvents* get() { return block_; }
  // Pointer arithmetic past the declared two slots: the record is longer.
  vst2::VstEvent** slot(int32_t i) {
    return reinterpret_cast<vst2::VstEvent**>(reinterpret_cast<char*>(block_) + offsetof(vst2::VstEvents, events)) + i;
  }

 private:
  int32_t used_;
  int32_t slots_;
  size_t bytes_;
  vst2::VstEvents* block_;
};

}  // namespace

HostSession::HostSession() {
  // Only the AEffect is kept. The plug-in object behind it is released through effClose in
  // close(), not by a delete here.
  effect_ = (new Vst2Plugin(hostCallback))->effect();
  // Copied byte by byte, padding included, because checkInvariants() compares the whole record
  // with memcmp.
  std::memcpy(static_cast<void*>(&snapshot_), effect_, sizeof snapshot_);
}

HostSession::~HostSession() { close(); }

// May be called more than once: the pointer is cleared after effClose, so the destructor does
// nothing after an explicit close.
void HostSession::close() {
  if (!effect_) return;
  effect_->dispatcher(effect_, vst2::effClose, 0, 0, nullptr, 0.0f);
  effect_ = nullptr;
}

vst2::intptr HostSession::dispatch(vst2::int32 opcode, vst2::int32 index, vst2::intptr value, void* ptr, float opt) {
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

vst2::int32 HostSession::currentProgram() {
  return static_cast<vst2::int32>(dispatch(vst2::effGetProgram, 0, 0, nullptr, 0.0f));
}

// The weights are in the case labels: arbitrary opcodes and audio each get two of the ten values,
// the others one. Input that has run out reads as 0 and lands in dispatchAny().
void HostSession::step(FuzzInput& in) {
  switch (in.byte() % 10) {
    case 0:
    case 1:
      dispatchAny(in);
      break;
    case 2:
      parameters(in);
      break;
    case 3:
    case 4:
      audio(in);
      break;
    case 5:
      events(in);
      break;
    case 6:
      rename(in);
      break;
    case 7:
      selectProgram(in);
      break;
    case 8:
      editor(in);
      break;
    // Opcodes that exchange data through ptr get a share of their own, as a random opcode out of
    // 80 would seldom reach them.
    default: {
      constexpr vst2::int32 kRecordOpcodes[] = {vst2::effGetProgramName,
                                                vst2::effGetParamLabel,
                                                vst2::effGetParamDisplay,
                                                vst2::effGetParamName,
                                                vst2::effGetProgramNameIndexed,
                                                vst2::effGetInputProperties,
                                                vst2::effGetOutputProperties,
                                                vst2::effGetEffectName,
                                                vst2::effGetVendorString,
                                                vst2::effGetProductString,
                                                vst2::effCanDo,
                                                vst2::effGetChunk,
                                                vst2::effSetChunk,
                                                vst2::effString2Parameter};
      dispatchOpcode(in, kRecordOpcodes[in.byte() % std::size(kRecordOpcodes)]);
      break;
    }
  }
  checkInvariants();
}

void HostSession::dispatchAny(FuzzInput& in) {
  const auto opcode = static_cast<vst2::int32>(in.byte() % 80);
  // effClose destroys the instance; it comes only at the end.
  if (opcode != vst2::effClose) dispatchOpcode(in, opcode);
}

// Index, value and opt are drawn before the kind of pointer is looked at, so each opcode consumes
// these bytes alike. Some branches then draw their own arguments and ignore these.
void HostSession::dispatchOpcode(FuzzInput& in, vst2::int32 opcode) {
  const vst2::int32 index = in.index();
  const vst2::intptr value = in.value();
  const float opt = in.anyFloat();
  const PointerUse use = pointerUse(opcode);
  // Hosts pass null for every kind of pointer now and then.
  const bool null = use.kind != Pointer::Untouched && in.byte() % 8 == 0;
  // Null calls only have to survive: the answer is not checked here, and step() still runs the
  // invariants afterwards.
  if (null) {
    dispatch(opcode, index, value, nullptr, opt);
    return;
  }
  switch (use.kind) {
    case Pointer::Untouched: {
      GuardedBuffer record(use.bound);
      dispatch(opcode, index, value, in.flag() ? record.data() : nullptr, opt);
      // Covers the guard zone too, and holds trivially when null was passed instead of the record.
      expect(record.untouched(), "an opcode wrote through a pointer it does not take");
      break;
    }
    case Pointer::TextOut: {
      GuardedBuffer text(use.bound);
      dispatch(opcode, index, value, text.data(), opt);
      expect(text.guardIntact(), "a text ran past the host's buffer");
      // A plug-in may leave the buffer alone, for instance for an index out of range, but once it
      // writes anything a zero must stand within the bound.
      expect(text.terminatedIfWritten(use.bound), "a text without a terminator inside the host's buffer");
      break;
    }
    case Pointer::Pins: {
      GuardedBuffer pin(use.bound);
      dispatch(opcode, index, value, pin.data(), opt);
      expect(pin.guardIntact(), "pin properties ran past the record");
      // The label is the start of the record, so the text check needs only the first
      // kVstMaxLabelLen bytes.
      expect(pin.terminatedIfWritten(vst2::kVstMaxLabelLen), "a pin label without a terminator");
      break;
    }
    case Pointer::Rect: {
      GuardedBuffer slot(use.bound);
      const vst2::intptr answer = dispatch(opcode, index, value, slot.data(), opt);
      expect(slot.guardIntact(), "the rectangle pointer ran past its slot");
      // The slot is read only after a non-zero answer; otherwise it may still hold sentinel bytes,
      // which are no pointer.
      if (answer) {
        vst2::ERect* rect = nullptr;
        std::memcpy(&rect, slot.data(), sizeof rect);
        expect(rect != nullptr, "effEditGetRect answered 1 without a rectangle");
        expect(rect->top == 0 && rect->left == 0 && rect->bottom > 0 && rect->right > 0,
               "a rectangle no editor can have");
      }
      break;
    }
    case Pointer::ChunkOut: {
      GuardedBuffer slot(use.bound);
      const vst2::intptr size = dispatch(opcode, index, value, slot.data(), opt);
      expect(slot.guardIntact(), "the chunk pointer ran past its slot");
      if (size > 0) {
        const unsigned char* chunk = nullptr;
        std::memcpy(&chunk, slot.data(), sizeof chunk);
        expect(chunk != nullptr, "a chunk size without a chunk");
        // Reading it all lets the address sanitizer check the size.
        volatile unsigned char sum = 0;
        // The volatile sum keeps the compiler from dropping reads whose result nobody uses.
        for (vst2::intptr i = 0; i < size; ++i) sum = static_cast<unsigned char>(sum + chunk[i]);
      }
      break;
    }
    case Pointer::ChunkIn: {
      // The size passed as value matches the buffer, in place of the arbitrary value drawn above.
      // The content is all sentinel bytes, which lets untouched() find any write; size 0 leaves
      // just the guard zone.
      const int32_t size = in.range(0, 256);
      GuardedBuffer chunk(static_cast<size_t>(size));
      dispatch(opcode, index, size, chunk.data(), opt);
      expect(chunk.untouched(), "the plug-in wrote into the host's chunk");
      break;
    }
    case Pointer::TextIn:
      rename(in);
      break;
    case Pointer::TypedValue:
      typeValue(in, index);
      break;
    case Pointer::CanDo: {
      HostText text = canDoText(in);
      dispatch(opcode, index, value, text.bytes.get(), opt);
      break;
    }
    case Pointer::Events:
      events(in);
      break;
    case Pointer::Parent:
      // No window system here: the editor composes itself headless.
      dispatch(opcode, index, value, nullptr, opt);
      break;
  }
}

// The index may lie outside the parameters, and getParameter must answer within 0..1 even then.
// NaN fails both comparisons and so aborts. What setParameter makes of a bad float shows in
// checkInvariants().
void HostSession::parameters(FuzzInput& in) {
  const vst2::int32 index = in.index();
  if (in.flag()) {
    effect_->setParameter(effect_, index, in.anyFloat());
  } else {
    const float v = effect_->getParameter(effect_, index);
    expect(v >= 0.0f && v <= 1.0f, "getParameter answered a value outside 0..1");
  }
}

// Runs one block through process or processReplacing, with separate or shared buffers, and then
// checks the output against what the input allows.
void HostSession::audio(FuzzInput& in) {
  int32_t frames = 0;
  const uint8_t length = in.byte();
  // The low four bits choose the shape and the high four the negative length: 1 gives -1, 17 gives
  // -32, and 33 gives the smallest int32. A multiple of 16 gives an empty block.
  if (length % 16 == 1) {
    constexpr int32_t kNegative[] = {-1, -32, std::numeric_limits<int32_t>::min()};
    frames = kNegative[(length >> 4) % std::size(kNegative)];
  } else if (length % 16 != 0) {
    // When the budget is spent the minimum is 0, so later audio steps go on with empty blocks.
    frames = static_cast<int32_t>(std::min<int64_t>(in.range(1, kMaxBlock), framesLeft_));
  }
  const bool replacing = in.flag();
  const bool inPlace = in.flag();
  const auto fill = static_cast<Fill>(in.byte() % 5);
  const float amplitude = in.boundedSample();
  Noise noise(in.u64());

  // A negative length allocates nothing but is still passed on as it is, so touching even one
  // sample is an access outside the buffers.
  const size_t count = static_cast<size_t>(std::max(frames, 0));
  framesLeft_ -= static_cast<int64_t>(count);
  // Four separate allocations, two for input and two for output, so that running over the end of
  // one channel does not land unnoticed in the next.
  std::array<std::unique_ptr<float[]>, 4> channels;
  for (auto& channel : channels) channel = std::make_unique<float[]>(count);
  float* inputs[2] = {channels[0].get(), channels[1].get()};
  float* outputs[2] = {channels[2].get(), channels[3].get()};
  if (inPlace) std::copy(std::begin(inputs), std::end(inputs), std::begin(outputs));
  for (float* channel : inputs) {
    for (size_t n = 0; n < count; ++n) {
      channel[n] = sample(fill, noise, amplitude, static_cast<int32_t>(n));
      // Cleared for good: no later block sets it again, since a loud sample may live on in the
      // plug-in's state and reach later output.
      if (loud(channel[n])) tame_ = false;
    }
  }
  if (!inPlace) {
    // The accumulating routine adds to what the host's buffers hold.
    for (float* channel : outputs)
      for (size_t n = 0; n < count; ++n) channel[n] = noise.bounded();
  }

  // What the buffers held, for the accumulating routine: a non-finite sample
  // the host left there stays non-finite.
  std::vector<float> held[2];
  // Must be taken before the call, which overwrites the buffers. When processing in place, this is
  // the input itself.
  if (!replacing)
    for (int c = 0; c < 2; ++c) held[c].assign(outputs[c], outputs[c] + count);

  if (replacing) {
    effect_->processReplacing(effect_, inputs, outputs, frames);
  } else {
    effect_->process(effect_, inputs, outputs, frames);
  }

  for (size_t n = 0; n < count; ++n) {
    for (int c = 0; c < 2 && tame_; ++c) {
      // The order matters: held is empty for a replacing call, so it may be indexed only when
      // replacing is false.
      if (replacing || std::isfinite(held[c][n]))
        expect(std::isfinite(outputs[c][n]), "a non-finite output for finite input at most full scale");
    }
    if (replacing) {
      // Compares bits, so equal NaNs pass while 0 and -0 do not. It holds for loud input too, but
      // not for the accumulating routine, whose buffers start with different contents.
      expect(std::memcmp(&outputs[0][n], &outputs[1][n], sizeof(float)) == 0, "the two outputs differ");
      if (tame_) expect(std::fpclassify(outputs[0][n]) != FP_SUBNORMAL, "a subnormal output");
    }
  }
}

void HostSession::events(FuzzInput& in) {
  int32_t count = 0;
  const uint8_t kind = in.byte();
  // As with block lengths, one byte covers the odd cases: 0 gives no events, 1 gives -1, 13 gives
  // -2 and 19 gives the smallest int32. A negative count skips the loop below and reaches the
  // plug-in in numEvents.
  if (kind % 6 == 1) {
    constexpr int32_t kNegative[] = {-1, -2, std::numeric_limits<int32_t>::min()};
    count = kNegative[(kind >> 3) % std::size(kNegative)];
  } else if (kind % 6 != 0) {
    count = in.range(1, 24);
  }
  EventBlock block(count);
  block.get()->reserved = in.value();
  // Keeps each event alive until the dispatch is over. A repeated slot borrows its neighbour's
  // pointer and adds no second owner.
  std::vector<std::unique_ptr<vst2::VstEvent>> owned;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t choice = in.byte() % 8;
    // The slot is already null, because EventBlock zeroes the whole record.
    if (choice == 0) continue;  // a null event
    if (choice == 1 && i > 0) {
      *block.slot(i) = *block.slot(i - 1);
      continue;
    }
    auto event = std::make_unique<vst2::VstEvent>();
    const uint8_t type = in.byte() % 4;
    event->type = type < 2 ? vst2::kVstMidiType : type == 2 ? vst2::kVstSysExType : static_cast<int32_t>(in.u32());
    // The claimed size may be anything, while the allocation stays one VstEvent, so a plug-in that
    // trusts byteSize reads out of bounds.
    event->byteSize = in.flag() ? 24 : static_cast<int32_t>(in.u32());
    event->deltaFrames = static_cast<int32_t>(in.u32());
    event->flags = static_cast<int32_t>(in.u32());
    for (char& b : event->data) b = static_cast<char>(in.byte());
    // Control changes are what the plug-in acts on; make them common.
    auto& status = reinterpret_cast<vst2::VstMidiEvent*>(event.get())->midiData[0];
    // Done after the data bytes are filled, or they would overwrite it. The low four bits, the
    // MIDI channel, are kept: 0x93 becomes 0xB3.
    if (in.flag()) status = static_cast<char>(0xB0 | (status & 0x0F));
    *block.slot(i) = event.get();
    owned.push_back(std::move(event));
  }

  // Each parameter is compared bit for bit around the call, so even a change too small to show is
  // caught.
  float before[kNumParams];
  for (vst2::int32 i = 0; i < kNumParams; ++i) before[i] = effect_->getParameter(effect_, i);
  dispatch(vst2::effProcessEvents, 0, 0, in.byte() % 16 == 0 ? nullptr : block.get(), 0.0f);
  for (vst2::int32 i = 0; i < kNumParams; ++i) {
    const float after = effect_->getParameter(effect_, i);
    expect(std::memcmp(&before[i], &after, sizeof after) == 0, "a MIDI event changed a host parameter");
  }
}

// An unterminated text has at least kCapacity - 1 bytes, as far as the plug-in may read, and the
// allocation ends with the text, so reading further can be caught.
void HostSession::rename(FuzzInput& in) {
  HostText text = hostText(in, SharedName::kCapacity - 1);
  dispatch(vst2::effSetProgramName, 0, 0, text.bytes.get(), 0.0f);

  // The host reads the name back: a prefix of what it gave, cut at the
  // standard's 23 characters, never garbled.
  GuardedBuffer name(vst2::kVstMaxProgNameLen);
  expect(dispatch(vst2::effGetProgramNameIndexed, currentProgram(), 0, name.data(), 0.0f) == 1,
         "the current program has no name");
  expect(name.guardIntact() && name.terminatedIfWritten(name.bound()), "a program name ran past 24 bytes");
  const size_t given = strnlen(text.bytes.get(), std::min(text.size, SharedName::kCapacity - 1));
  // A 5-character name must come back whole and an empty one empty; a longer one keeps at most
  // kVstMaxProgNameLen - 1 characters, which leaves room for the terminator.
  const size_t shown = std::min(given, vst2::kVstMaxProgNameLen - 1);
  expect(std::strlen(name.text()) == shown && std::memcmp(name.text(), text.bytes.get(), shown) == 0,
         "a program name came back garbled");
}

// A user types into the host's field for a parameter: anything at all, or a
// value text the plug-in showed, which must read back as itself.
void HostSession::typeValue(FuzzInput& in, vst2::int32 index) {
  // The modulus includes kNumParams itself, so the first slot past the end is tried as well.
  const vst2::int32 slot = in.flag() ? index : static_cast<vst2::int32>(in.byte() % (kNumParams + 1));
  HostText text = hostText(in, kTypedValueBound);
  const bool shown = in.flag();
  if (shown) {
    // The array starts zeroed, so it is a valid empty string even if the plug-in writes no display
    // text for this slot.
    text = HostText{std::make_unique<char[]>(vst2::kVstMaxParamStrLen), vst2::kVstMaxParamStrLen};
    dispatch(vst2::effGetParamDisplay, slot, 0, text.bytes.get(), 0.0f);
    // Stand somewhere else first, so that the text must move the value.
    effect_->setParameter(effect_, slot, static_cast<float>(in.byte()) / 255.0f);
  }
  const vst2::intptr answer = dispatch(vst2::effString2Parameter, slot, 0, text.bytes.get(), 0.0f);
  // The range tests come first, so parameterIsUsed() is never asked about a slot that does not
  // exist.
  const bool used = slot >= 0 && slot < kNumParams && parameterIsUsed(slot);
  expect(answer == 0 || used, "a slot without a value took a typed value");
  if (!shown || !used) return;
  expect(answer == 1, "a value text the plug-in showed was refused");
  char again[vst2::kVstMaxParamStrLen];
  dispatch(vst2::effGetParamDisplay, slot, 0, again, 0.0f);
  // Compares the two texts, not the stored floats: the value may differ slightly from the first as
  // long as it displays the same.
  expect(std::strcmp(again, text.bytes.get()) == 0, "a value text typed back shows as another");
}

// A program out of range may be ignored or handled in any way that leaves the current program
// valid, which checkInvariants() tests next.
void HostSession::selectProgram(FuzzInput& in) {
  const vst2::intptr program = in.value();
  dispatch(vst2::effSetProgram, 0, program, nullptr, 0.0f);
  if (program >= 0 && program < kProgramCount) expect(currentProgram() == program, "effSetProgram was ignored");
}

// The order comes from the input alone, so close and idle may arrive without an open, and opens
// may repeat.
void HostSession::editor(FuzzInput& in) {
  constexpr vst2::int32 kEditorOpcodes[] = {vst2::effEditGetRect, vst2::effEditOpen, vst2::effEditClose,
                                            vst2::effEditIdle};
  dispatchOpcode(in, kEditorOpcodes[in.byte() % std::size(kEditorOpcodes)]);
}

void HostSession::checkInvariants() {
  // Compared first, since the calls below go through function pointers stored in this same record.
  expect(std::memcmp(effect_, &snapshot_, sizeof snapshot_) == 0, "a host call changed the AEffect record");
  for (vst2::int32 i = 0; i < kNumParams; ++i) {
    const float v = effect_->getParameter(effect_, i);
    expect(v >= 0.0f && v <= 1.0f, "a stored parameter outside 0..1");
  }
  const vst2::int32 program = currentProgram();
  expect(program >= 0 && program < kProgramCount, "the current program outside 0..7");
}

}  // namespace torvix::fuzz

// The processor's audio side: arrangements, the processing setup, the data
// of one block, the transport, and the interfaces that carry them.
#pragma once

#include "formats/vst3/abi/Base.h"
#include "formats/vst3/abi/Component.h"
#include "formats/vst3/abi/Events.h"
#include "formats/vst3/abi/ParameterChanges.h"

namespace vst3 {

// One bit per speaker position, so an arrangement is the OR of its Speaker values and can't name
// the same speaker twice.
typedef uint64 SpeakerArrangement;
typedef uint64 Speaker;
typedef float Sample32;
typedef double Sample64;
typedef double SampleRate;
typedef int64 TSamples;
typedef double TQuarterNotes;

// The bit positions are part of the ABI and must not be renumbered. kSpeakerM sits at bit 19,
// apart from the others, so mono (0x80000) shares no bit with left, right or centre. Stereo is 1 |
// 2 = 3, for which channelCount gives 2; kArrangementEmpty gives 0.
inline constexpr Speaker kSpeakerL = 1ull << 0;
inline constexpr Speaker kSpeakerR = 1ull << 1;
inline constexpr Speaker kSpeakerC = 1ull << 2;
inline constexpr Speaker kSpeakerLfe = 1ull << 3;
inline constexpr Speaker kSpeakerLs = 1ull << 4;
inline constexpr Speaker kSpeakerRs = 1ull << 5;
inline constexpr Speaker kSpeakerM = 1ull << 19;
inline constexpr SpeakerArrangement kArrangementEmpty = 0;
inline constexpr SpeakerArrangement kArrangementMono = kSpeakerM;
inline constexpr SpeakerArrangement kArrangementStereo = kSpeakerL | kSpeakerR;

// The channels of an arrangement are its set bits.
constexpr int32 channelCount(SpeakerArrangement arrangement) { return __builtin_popcountll(arrangement); }

// Values of processMode, in ProcessSetup and again in ProcessData.
inline constexpr int32 kRealtime = 0;
inline constexpr int32 kPrefetch = 1;
inline constexpr int32 kOffline = 2;
// Values of symbolicSampleSize. The one in ProcessData tells which member of the AudioBusBuffers
// union holds the block's channels.
inline constexpr int32 kSample32 = 0;
inline constexpr int32 kSample64 = 1;

// Answers of getTailSamples with a special meaning. Compare with kInfiniteTail before any
// arithmetic: adding 1 to it wraps to 0, which reads as no tail.
inline constexpr uint32 kNoTail = 0;
inline constexpr uint32 kInfiniteTail = 0xFFFFFFFFu;

// Handed to setupProcessing. The three int32 fields end at byte 12; where doubles align to 8
// bytes, four bytes of padding follow, which is why sampleRate is at 16 there and at 12 otherwise.
struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  SampleRate sampleRate;
};

// One bus of one block. With both channels of a stereo bus silent, silenceFlags is 1 | 2 = 3.
struct AudioBusBuffers {
  int32 numChannels;
  // Bit i: channel i is all zeros.
  uint64 silenceFlags;
  // Both members share the same pointer slot, and nothing in this struct tells which applies: read
  // ProcessData::symbolicSampleSize first. Each points at numChannels channel pointers.
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};

// Four bytes in all, with no padding: two single bytes, then the mask at offset 2. Meaningful in a
// ProcessContext only with kContextChordValid.
struct Chord {
  uint8 keyNote;
  uint8 rootNote;
  int16 chordMask;
};

// Bits of FrameRate::flags; they may be combined, so test them with & and not with ==.
inline constexpr uint32 kFrameRatePullDown = 1u << 0;
inline constexpr uint32 kFrameRateDrop = 1u << 1;

struct FrameRate {
  uint32 framesPerSecond;
  uint32 flags;
};

// sampleRate and projectTimeSamples are always valid; the rest only with
// their bit in state.
inline constexpr uint32 kContextPlaying = 1u << 1;
// Bits 1 to 3 tell what the transport is doing; those from 8 up tell which fields may be read. A
// host that plays and gives only a tempo sets (1 << 1) | (1 << 10) = 1026. The bits don't follow
// the order of the fields in ProcessContext.
inline constexpr uint32 kContextCycleActive = 1u << 2;
inline constexpr uint32 kContextRecording = 1u << 3;
inline constexpr uint32 kContextSystemTimeValid = 1u << 8;
inline constexpr uint32 kContextProjectTimeMusicValid = 1u << 9;
inline constexpr uint32 kContextTempoValid = 1u << 10;
inline constexpr uint32 kContextBarPositionValid = 1u << 11;
inline constexpr uint32 kContextCycleValid = 1u << 12;
inline constexpr uint32 kContextTimeSigValid = 1u << 13;
inline constexpr uint32 kContextSmpteValid = 1u << 14;
inline constexpr uint32 kContextClockValid = 1u << 15;
inline constexpr uint32 kContextContTimeValid = 1u << 17;
inline constexpr uint32 kContextChordValid = 1u << 18;

// Field order and types are fixed by the offset checks below. The last field ends at byte 108
// where doubles align to 8, and the size rounds up to 112; with 4-byte alignment it is 104 with
// nothing to round.
struct ProcessContext {
  uint32 state;
  SampleRate sampleRate;
  TSamples projectTimeSamples;
  int64 systemTime;
  // Needs kContextContTimeValid, unlike projectTimeSamples above. The misspelt name is what the
  // offset check uses too.
  TSamples continousTimeSamples;
  TQuarterNotes projectTimeMusic;
  TQuarterNotes barPositionMusic;
  // Start and end share the one bit kContextCycleValid; kContextCycleActive tells whether the
  // cycle is on, not whether these are filled in.
  TQuarterNotes cycleStartMusic;
  TQuarterNotes cycleEndMusic;
  double tempo;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  Chord chord;
  int32 smpteOffsetSubframes;
  FrameRate frameRate;
  int32 samplesToNextClock;
};

// One block. Every pointer but the bus arrays may be null; numSamples 0 is a
// parameter flush; inputs and outputs may share buffers.
struct ProcessData {
  // Same value sets as in ProcessSetup, repeated with every block.
  int32 processMode;
  int32 symbolicSampleSize;
  int32 numSamples;
  int32 numInputs;
  int32 numOutputs;
  // Arrays of numInputs and numOutputs buses. The counts are of buses; each bus has its own
  // channel count.
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;
};

// Reached by queryInterface on the component. setProcessing and process
// come on the audio thread, the rest on the main thread.
class IAudioProcessor : public FUnknown {
 public:
  // kResultTrue only when accepted exactly and made current.
  virtual tresult VST3_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                              int32 numOuts) = 0;
  // Fills *arr for one bus; index counts within the direction dir, so input 0 and output 0 are
  // different buses.
  virtual tresult VST3_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement* arr) = 0;
  virtual tresult VST3_API canProcessSampleSize(int32 symbolicSampleSize) = 0;
  virtual uint32 VST3_API getLatencySamples() = 0;
  // Comes while the component is inactive, so buffers can be sized from maxSamplesPerBlock here
  // instead of on the audio thread.
  virtual tresult VST3_API setupProcessing(ProcessSetup* setup) = 0;
  // Brackets a run of process calls: true before the first, false after the last.
  virtual tresult VST3_API setProcessing(TBool state) = 0;
  virtual tresult VST3_API process(ProcessData* data) = 0;
  virtual uint32 VST3_API getTailSamples() = 0;

  static constexpr Uid iid = toUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
};

// Bits a plug-in answers to say which ProcessContext fields it reads. They are numbered apart from
// the kContext bits and must not be mixed with them: the tempo is bit 6 here but bit 10 in state.
inline constexpr uint32 kNeedSystemTime = 1u << 0;
inline constexpr uint32 kNeedContinousTimeSamples = 1u << 1;
inline constexpr uint32 kNeedProjectTimeMusic = 1u << 2;
inline constexpr uint32 kNeedBarPositionMusic = 1u << 3;
inline constexpr uint32 kNeedCycleMusic = 1u << 4;
inline constexpr uint32 kNeedSamplesToNextClock = 1u << 5;
inline constexpr uint32 kNeedTempo = 1u << 6;
inline constexpr uint32 kNeedTimeSignature = 1u << 7;
inline constexpr uint32 kNeedChord = 1u << 8;
inline constexpr uint32 kNeedFrameRate = 1u << 9;
inline constexpr uint32 kNeedTransportState = 1u << 10;

// Asked once between initialize and setActive.
class IProcessContextRequirements : public FUnknown {
 public:
  // The OR of the kNeed bits: tempo and transport state together are 64 + 1024 = 1088.
  virtual uint32 VST3_API getProcessContextRequirements() = 0;

  static constexpr Uid iid = toUid(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
};

class IAudioPresentationLatency : public FUnknown {
 public:
  // Set per bus, chosen by direction and index as in getBusArrangement.
  virtual tresult VST3_API setAudioPresentationLatencySamples(BusDirection dir, int32 busIndex, uint32 latency) = 0;

  static constexpr Uid iid = toUid(0x309ECE78, 0xEB7D4FAE, 0x8B2225D9, 0x09FD08B6);
};

}  // namespace vst3

// The three numbers stand for three layouts: 8-byte pointers, 4-byte pointers with doubles aligned
// to 8, and 4-byte pointers with doubles aligned to 4. ProcessSetup holds no pointer, so only the
// last column differs.
VST3_CHECK_SIZE(vst3::ProcessSetup, 24, 24, 20);
VST3_CHECK_OFFSET(vst3::ProcessSetup, symbolicSampleSize, 4, 4, 4);
VST3_CHECK_OFFSET(vst3::ProcessSetup, maxSamplesPerBlock, 8, 8, 8);
VST3_CHECK_OFFSET(vst3::ProcessSetup, sampleRate, 16, 16, 12);
VST3_CHECK_SIZE(vst3::AudioBusBuffers, 24, 24, 16);
VST3_CHECK_OFFSET(vst3::AudioBusBuffers, silenceFlags, 8, 8, 4);
VST3_CHECK_OFFSET(vst3::AudioBusBuffers, channelBuffers32, 16, 16, 12);
VST3_CHECK_OFFSET(vst3::AudioBusBuffers, channelBuffers64, 16, 16, 12);
// Here the pointers make the difference. Five int32 fields end at byte 20; 8-byte pointers need
// padding up to 24, 4-byte ones start at 20 at once. Seven pointers then give 24 + 56 = 80 or 20 +
// 28 = 48.
VST3_CHECK_SIZE(vst3::ProcessData, 80, 48, 48);
VST3_CHECK_OFFSET(vst3::ProcessData, symbolicSampleSize, 4, 4, 4);
VST3_CHECK_OFFSET(vst3::ProcessData, numSamples, 8, 8, 8);
VST3_CHECK_OFFSET(vst3::ProcessData, numInputs, 12, 12, 12);
VST3_CHECK_OFFSET(vst3::ProcessData, numOutputs, 16, 16, 16);
VST3_CHECK_OFFSET(vst3::ProcessData, inputs, 24, 20, 20);
VST3_CHECK_OFFSET(vst3::ProcessData, outputs, 32, 24, 24);
VST3_CHECK_OFFSET(vst3::ProcessData, inputParameterChanges, 40, 28, 28);
VST3_CHECK_OFFSET(vst3::ProcessData, outputParameterChanges, 48, 32, 32);
VST3_CHECK_OFFSET(vst3::ProcessData, inputEvents, 56, 36, 36);
VST3_CHECK_OFFSET(vst3::ProcessData, outputEvents, 64, 40, 40);
VST3_CHECK_OFFSET(vst3::ProcessData, processContext, 72, 44, 44);
VST3_CHECK_SIZE(vst3::Chord, 4, 4, 4);
VST3_CHECK_OFFSET(vst3::Chord, rootNote, 1, 1, 1);
VST3_CHECK_OFFSET(vst3::Chord, chordMask, 2, 2, 2);
VST3_CHECK_SIZE(vst3::FrameRate, 8, 8, 8);
VST3_CHECK_OFFSET(vst3::FrameRate, flags, 4, 4, 4);
VST3_CHECK_SIZE(vst3::ProcessContext, 112, 112, 104);
VST3_CHECK_OFFSET(vst3::ProcessContext, sampleRate, 8, 8, 4);
VST3_CHECK_OFFSET(vst3::ProcessContext, projectTimeSamples, 16, 16, 12);
VST3_CHECK_OFFSET(vst3::ProcessContext, systemTime, 24, 24, 20);
VST3_CHECK_OFFSET(vst3::ProcessContext, continousTimeSamples, 32, 32, 28);
VST3_CHECK_OFFSET(vst3::ProcessContext, projectTimeMusic, 40, 40, 36);
VST3_CHECK_OFFSET(vst3::ProcessContext, barPositionMusic, 48, 48, 44);
VST3_CHECK_OFFSET(vst3::ProcessContext, cycleStartMusic, 56, 56, 52);
VST3_CHECK_OFFSET(vst3::ProcessContext, cycleEndMusic, 64, 64, 60);
VST3_CHECK_OFFSET(vst3::ProcessContext, tempo, 72, 72, 68);
VST3_CHECK_OFFSET(vst3::ProcessContext, timeSigNumerator, 80, 80, 76);
VST3_CHECK_OFFSET(vst3::ProcessContext, timeSigDenominator, 84, 84, 80);
VST3_CHECK_OFFSET(vst3::ProcessContext, chord, 88, 88, 84);
VST3_CHECK_OFFSET(vst3::ProcessContext, smpteOffsetSubframes, 92, 92, 88);
VST3_CHECK_OFFSET(vst3::ProcessContext, frameRate, 96, 96, 92);
VST3_CHECK_OFFSET(vst3::ProcessContext, samplesToNextClock, 104, 104, 100);
VST3_CHECK_INTERFACE(vst3::IAudioProcessor);
VST3_CHECK_INTERFACE(vst3::IProcessContextRequirements);
VST3_CHECK_INTERFACE(vst3::IAudioPresentationLatency);

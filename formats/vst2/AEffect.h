// The VST 2 binary interface as the plug-in and its hosts agree on it:
// records, opcodes and flags. Written from the published facts of the ABI.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
// 32-bit x86 Windows has several calling conventions, and both sides of a call must agree on who
// clears the stack.
#define VST_CALL __cdecl
#else
#define VST_CALL
#endif

namespace vst2 {

using int32 = int32_t;
using intptr = intptr_t;

struct AEffect;

using audioMasterCallback = intptr(VST_CALL*)(AEffect* effect, int32 opcode, int32 index, intptr value, void* ptr,
                                              float opt);
using AEffectDispatcherProc = intptr(VST_CALL*)(AEffect* effect, int32 opcode, int32 index, intptr value, void* ptr,
                                                float opt);
using AEffectProcessProc = void(VST_CALL*)(AEffect* effect, float** inputs, float** outputs, int32 sampleFrames);
using AEffectProcessDoubleProc = void(VST_CALL*)(AEffect* effect, double** inputs, double** outputs,
                                                 int32 sampleFrames);
using AEffectSetParameterProc = void(VST_CALL*)(AEffect* effect, int32 index, float value);
using AEffectGetParameterProc = float(VST_CALL*)(AEffect* effect, int32 index);

// Four-character codes put the first character in the top byte.
constexpr int32 fourCC(char a, char b, char c, char d) {
  // Each character passes through uint8_t first, because a signed char above 0x7F would otherwise
  // spread its sign over the higher bytes. The shifts are unsigned, so the top byte cannot
  // overflow; 'VstP' gives 0x56737450.
  return static_cast<int32>(
      (static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
      (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(d)));
}

inline constexpr int32 kEffectMagic = fourCC('V', 's', 't', 'P');

// The plug-in fills this record and the host reads it and calls through its pointers, so field
// order and types are a binary contract. With 8-byte pointers the compiler pads after magic and
// after flags, which puts dispatcher at offset 8 and resvd1 at 64.
struct AEffect {
  int32 magic;
  AEffectDispatcherProc dispatcher;
  // Adds its result to what the output buffers hold, whereas processReplacing overwrites them.
  AEffectProcessProc process;
  AEffectSetParameterProc setParameter;
  AEffectGetParameterProc getParameter;
  int32 numPrograms;
  int32 numParams;
  int32 numInputs;
  int32 numOutputs;
  int32 flags;
  intptr resvd1;
  intptr resvd2;
  // The plug-in's latency in samples, which hosts use to line up tracks.
  int32 initialDelay;
  int32 realQualities;
  int32 offQualities;
  float ioRatio;
  // For the plug-in's own use: the callbacks get only the AEffect, and this leads them back to
  // their instance.
  void* object;
  void* user;
  int32 uniqueID;
  int32 version;
  AEffectProcessProc processReplacing;
  AEffectProcessDoubleProc processDoubleReplacing;
  char future[56];
};

// Single bits, combined with "or" in AEffect::flags. A host looks here before it uses an optional
// entry such as processDoubleReplacing.
enum AEffectFlags : int32 {
  effFlagsHasEditor = 1,
  effFlagsHasClip = 2,
  effFlagsHasVu = 4,
  effFlagsCanMono = 8,
  effFlagsCanReplacing = 16,
  effFlagsProgramChunks = 32,
  effFlagsIsSynth = 256,
  effFlagsNoSoundInStop = 512,
  effFlagsCanDoubleReplacing = 4096,
};

// Passed as the dispatcher's opcode. The values are written out because both sides compare the
// bare numbers, gaps included.
enum AEffectOpcodes : int32 {
  effOpen = 0,
  effClose = 1,
  effSetProgram = 2,
  effGetProgram = 3,
  effSetProgramName = 4,
  effGetProgramName = 5,
  effGetParamLabel = 6,
  effGetParamDisplay = 7,
  effGetParamName = 8,
  effGetVu = 9,
  effSetSampleRate = 10,
  effSetBlockSize = 11,
  effMainsChanged = 12,
  // ptr is the address of an ERect pointer that the plug-in sets, so the rectangle must outlive
  // the call.
  effEditGetRect = 13,
  effEditOpen = 14,
  effEditClose = 15,
  effEditIdle = 19,
  effIdentify = 22,
  // The plug-in stores the data's address through ptr and returns its size in bytes; the memory
  // must stay valid after the return.
  effGetChunk = 23,
  effSetChunk = 24,
  effProcessEvents = 25,
  effCanBeAutomated = 26,
  effString2Parameter = 27,
  effGetProgramNameIndexed = 29,
  effGetInputProperties = 33,
  effGetOutputProperties = 34,
  effGetPlugCategory = 35,
  effGetEffectName = 45,
  effGetVendorString = 47,
  effGetProductString = 48,
  effGetVendorVersion = 49,
  effVendorSpecific = 50,
  effCanDo = 51,
  effGetTailSize = 52,
  effIdle = 53,
  effGetVstVersion = 58,
  effEditKeyDown = 59,
  effEditKeyUp = 60,
  effSetEditKnobMode = 61,
  effStartProcess = 71,
  effStopProcess = 72,
};

enum AudioMasterOpcodes : int32 {
  audioMasterAutomate = 0,
  audioMasterVersion = 1,
  audioMasterCurrentId = 2,
  audioMasterIdle = 3,
  audioMasterWantMidi = 6,
  // The callback's result is the address of a VstTimeInfo, or null when the host has none to give.
  audioMasterGetTime = 7,
  audioMasterSizeWindow = 15,  // index: width, value: height; 1 when the host resized
  audioMasterGetSampleRate = 16,
  audioMasterGetBlockSize = 17,
  audioMasterUpdateDisplay = 42,  // programs or parameters changed behind the host's back
  // Begin and end enclose the audioMasterAutomate calls of one gesture, with index naming the
  // parameter.
  audioMasterBeginEdit = 43,
  audioMasterEndEdit = 44,
};

// effEditKeyDown and effEditKeyUp: index holds the character, value a
// virtual key (0 for a character), opt the modifier bits.
inline constexpr int32 kModifierShift = 1;

// Buffer sizes of the standard. Hosts in use pass larger buffers for
// parameter names than the standard's 8 bytes.
inline constexpr size_t kVstMaxProgNameLen = 24;
inline constexpr size_t kVstMaxParamStrLen = 8;
inline constexpr size_t kVstMaxEffectNameLen = 32;
inline constexpr size_t kVstMaxVendorStrLen = 64;
inline constexpr size_t kVstMaxProductStrLen = 64;
inline constexpr size_t kVstMaxLabelLen = 64;
inline constexpr size_t kVstMaxShortLabelLen = 8;

// Edges rather than a size: the width is right - left, the height bottom - top.
struct ERect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};

enum VstEventTypes : int32 { kVstMidiType = 1, kVstSysExType = 6 };

// The first four fields match those of VstMidiEvent, so type can be read before choosing which
// record to cast to.
struct VstEvent {
  int32 type;
  int32 byteSize;
  int32 deltaFrames;
  int32 flags;
  char data[16];
};

struct VstEvents {
  int32 numEvents;
  intptr reserved;
  // Loop by numEvents, not by the declared bound; sizeof(VstEvents) says nothing about the real
  // length.
  VstEvent* events[2];  // really numEvents long
};

struct VstMidiEvent {
  int32 type;
  int32 byteSize;
  int32 deltaFrames;
  int32 flags;
  int32 noteLength;
  int32 noteOffset;
  char midiData[4];
  char detune;
  char noteOffVelocity;
  char reserved1;
  char reserved2;
};

// The host's transport, answered to audioMasterGetTime; the host owns it.
struct VstTimeInfo {
  double samplePos;
  double sampleRate;
  double nanoSeconds;
  double ppqPos;
  double tempo;
  double barStartPos;
  double cycleStartPos;
  double cycleEndPos;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  int32 smpteOffset;
  int32 smpteFrameRate;
  int32 samplesToNextClock;
  // Tells which fields hold something: ppqPos counts only with kVstPpqPosValid set, tempo only
  // with kVstTempoValid.
  int32 flags;
};

enum VstTimeInfoFlags : int32 {
  kVstTransportChanged = 1,
  kVstTransportPlaying = 2,
  kVstTransportCycleActive = 4,
  kVstTransportRecording = 8,
  kVstPpqPosValid = 512,
  kVstTempoValid = 1024,
};

enum VstPinPropertiesFlags : int32 {
  kVstPinIsActive = 1,
  kVstPinIsStereo = 2,
  kVstPinUseSpeaker = 4,
};

struct VstPinProperties {
  char label[kVstMaxLabelLen];
  int32 flags;
  int32 arrangementType;
  char shortLabel[kVstMaxShortLabelLen];
  char future[48];
};

// These stop the build when a changed type or packing would move a field away from where the other
// side reads it. With 8-byte pointers future starts at 136, and its 56 bytes end the record at
// 192.
static_assert(sizeof(AEffect) == (sizeof(void*) == 8 ? 192 : 144), "AEffect layout");
static_assert(offsetof(AEffect, future) == (sizeof(void*) == 8 ? 136 : 88), "AEffect layout");
static_assert(sizeof(VstPinProperties) == 128, "VstPinProperties layout");
static_assert(sizeof(VstTimeInfo) == 88, "VstTimeInfo layout");
// Eight doubles take 64 bytes, and five int32 fields before flags put it at 64 + 20 = 84.
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64 && offsetof(VstTimeInfo, flags) == 84,
              "VstTimeInfo layout");
static_assert(sizeof(VstMidiEvent) == 32, "VstMidiEvent layout");
static_assert(sizeof(VstEvent) == 32, "VstEvent layout");
static_assert(sizeof(ERect) == 8, "ERect layout");

}  // namespace vst2

// Note and data events, declared so that an effect without event buses can
// be handed a list and ignore it. getEvent copies into an Event.
#pragma once

#include "formats/vst3/abi/Base.h"

namespace vst3 {

struct NoteOnEvent {
  int16 channel;
  int16 pitch;
  float tuning;
  float velocity;
  int32 length;
  int32 noteId;
};

// The fields are not in NoteOnEvent's order: velocity sits at 4 and tuning at 12 here, against 8
// and 4 there, so the two cannot be read through one another.
struct NoteOffEvent {
  int16 channel;
  int16 pitch;
  float velocity;
  int32 noteId;
  float tuning;
};

struct DataEvent {
  uint32 size;
  uint32 type;
  // Copying an Event copies this pointer and not the bytes behind it, so the copy owns nothing.
  const uint8* bytes;
};

// 32-bit Windows hosts pack these two to 4, which makes the union in Event
// 4-aligned there.
#if defined(_WIN32) && !defined(_WIN64)
#pragma pack(push, 4)
#endif
// Packing moves no field here, as the double already falls at 8; it lowers the struct's alignment
// from 8 to 4.
struct NoteExpressionValueEvent {
  uint32 typeId;
  int32 noteId;
  double value;
};

struct NoteExpressionTextEvent {
  uint32 typeId;
  int32 noteId;
  uint32 textLen;
  const TChar* text;
};
#if defined(_WIN32) && !defined(_WIN64)
#pragma pack(pop)
#endif

inline constexpr uint16 kEventIsLive = 1u << 0;

// Values of Event::type, which tell the union's valid member. Poly pressure, chord, scale and
// legacy MIDI CC have no member in the union below, so for them no member may be read.
inline constexpr uint16 kNoteOnEvent = 0;
inline constexpr uint16 kNoteOffEvent = 1;
inline constexpr uint16 kDataEvent = 2;
inline constexpr uint16 kPolyPressureEvent = 3;
inline constexpr uint16 kNoteExpressionValueEvent = 4;
inline constexpr uint16 kNoteExpressionTextEvent = 5;
inline constexpr uint16 kChordEvent = 6;
inline constexpr uint16 kScaleEvent = 7;
inline constexpr uint16 kLegacyMIDICCOutEvent = 65535;

// The common fields end at 20. The union starts there on 32-bit targets, but at 24 on 64-bit ones,
// where its pointers and double need 8-byte alignment.
struct Event {
  int32 busIndex;
  int32 sampleOffset;
  double ppqPosition;
  uint16 flags;
  uint16 type;
  union {
    NoteOnEvent noteOn;
    NoteOffEvent noteOff;
    DataEvent data;
    NoteExpressionValueEvent noteExpressionValue;
    NoteExpressionTextEvent noteExpressionText;
  };
};

class IEventList : public FUnknown {
 public:
  virtual int32 VST3_API getEventCount() = 0;
  // The index runs from 0 to getEventCount() - 1, and e is the caller's storage.
  virtual tresult VST3_API getEvent(int32 index, Event* e) = 0;
  virtual tresult VST3_API addEvent(Event* e) = 0;

  static constexpr Uid iid = toUid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
};

}  // namespace vst3

VST3_CHECK_SIZE(vst3::NoteOnEvent, 20, 20, 20);
VST3_CHECK_OFFSET(vst3::NoteOnEvent, pitch, 2, 2, 2);
VST3_CHECK_OFFSET(vst3::NoteOnEvent, tuning, 4, 4, 4);
VST3_CHECK_OFFSET(vst3::NoteOnEvent, velocity, 8, 8, 8);
VST3_CHECK_OFFSET(vst3::NoteOnEvent, length, 12, 12, 12);
VST3_CHECK_OFFSET(vst3::NoteOnEvent, noteId, 16, 16, 16);
VST3_CHECK_SIZE(vst3::NoteOffEvent, 16, 16, 16);
VST3_CHECK_OFFSET(vst3::NoteOffEvent, pitch, 2, 2, 2);
VST3_CHECK_OFFSET(vst3::NoteOffEvent, velocity, 4, 4, 4);
VST3_CHECK_OFFSET(vst3::NoteOffEvent, noteId, 8, 8, 8);
VST3_CHECK_OFFSET(vst3::NoteOffEvent, tuning, 12, 12, 12);
VST3_CHECK_SIZE(vst3::DataEvent, 16, 12, 12);
VST3_CHECK_OFFSET(vst3::DataEvent, type, 4, 4, 4);
VST3_CHECK_OFFSET(vst3::DataEvent, bytes, 8, 8, 8);
// On 64-bit, 24 plus the 24-byte text event gives 48; on 32-bit, 20 plus the 20-byte note-on gives
// 40.
VST3_CHECK_SIZE(vst3::Event, 48, 40, 40);
VST3_CHECK_OFFSET(vst3::Event, sampleOffset, 4, 4, 4);
VST3_CHECK_OFFSET(vst3::Event, ppqPosition, 8, 8, 8);
VST3_CHECK_OFFSET(vst3::Event, flags, 16, 16, 16);
VST3_CHECK_OFFSET(vst3::Event, type, 18, 18, 18);
VST3_CHECK_OFFSET(vst3::Event, noteOn, 24, 20, 20);
static_assert(alignof(vst3::Event) == VST3_PICK(8, 8, 4));
VST3_CHECK_INTERFACE(vst3::IEventList);

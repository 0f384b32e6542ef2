// The VST 3 binary interface as the plug-in and its hosts agree on it, written
// from the published facts of the ABI: calling convention, export, the base
// types, result codes, identifiers in each platform's byte order, FUnknown and
// IPluginBase, and the size checks every other declaration uses.
//
// Interfaces are classes of pure virtual methods in the documented order and
// nothing else: no destructor, no overloads, no data, so that GCC and mingw
// lay out the same vtables a host built with any compiler expects.
// Implementations are final classes (they are never deleted through these).
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

// Every interface method and GetPluginFactory: stdcall on Windows, which only
// 32-bit Windows honours; the platform's default elsewhere.
#if defined(_WIN32)
#define VST3_API __stdcall
#define VST3_EXPORT __attribute__((dllexport))
#else
#define VST3_API
#define VST3_EXPORT __attribute__((visibility("default")))
#endif

// The size or offset a declaration must have on the target being built:
// any 64-bit target, 32-bit Windows, 32-bit Linux (where double and int64_t
// align to 4 inside structs).
#if UINTPTR_MAX > 0xFFFFFFFFu
#define VST3_PICK(on64, onW32, onL32) (on64)
#elif defined(_WIN32)
#define VST3_PICK(on64, onW32, onL32) (onW32)
#else
#define VST3_PICK(on64, onW32, onL32) (onL32)
#endif
#define VST3_CHECK_SIZE(type, on64, onW32, onL32) \
  static_assert(sizeof(type) == VST3_PICK(on64, onW32, onL32), "size of " #type)
#define VST3_CHECK_OFFSET(type, field, on64, onW32, onL32) \
  static_assert(offsetof(type, field) == VST3_PICK(on64, onW32, onL32), "offset of " #type "::" #field)
// An interface is one vtable pointer and nothing else.
#define VST3_CHECK_INTERFACE(type) static_assert(sizeof(type) == sizeof(void*), "interface " #type " holds data")

namespace vst3 {

typedef char int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;
typedef char char8;
typedef char16_t char16;
typedef char16_t TChar;
// 0 or 1, passed in a full argument slot.
typedef uint8_t TBool;
typedef const char8* FIDString;
typedef const char8* CString;
// At most 127 UTF-16 units and the terminator.
typedef TChar String128[128];
inline constexpr int32 kString128Units = 128;

typedef int32 tresult;

// Success is 0 everywhere; the failures take COM's values on Windows.
#if defined(_WIN32)
inline constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = kResultOk;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);
inline constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);
inline constexpr tresult kInternalError = static_cast<tresult>(0x80004005u);
inline constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFu);
inline constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000Eu);
#else
inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = kResultOk;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;
#endif

// Class and interface identifiers travel as 16 bytes.
typedef char TUID[16];

// An identifier as the facts write it: four words, the same on every
// platform, and the same as its 32-digit text form.
struct UidWords {
  uint32 l1, l2, l3, l4;
};

// The 16 bytes of an identifier on the platform being built.
struct Uid {
  char bytes[16];

  constexpr bool operator==(const Uid&) const = default;
  // Compares with bytes a caller passed (a TUID argument).
  bool matches(const char* other) const { return other != nullptr && memcmp(bytes, other, sizeof bytes) == 0; }
  void copyTo(TUID out) const { memcpy(out, bytes, sizeof bytes); }
};

constexpr Uid toUid(UidWords w) {
  Uid uid{};
  auto byte = [](uint32 word, int index) { return static_cast<char>((word >> (8 * index)) & 0xFFu); };
#if defined(_WIN32)
  // COM's GUID in memory: Data1 and the two halves of l2 little-endian.
  uid.bytes[0] = byte(w.l1, 0);
  uid.bytes[1] = byte(w.l1, 1);
  uid.bytes[2] = byte(w.l1, 2);
  uid.bytes[3] = byte(w.l1, 3);
  uid.bytes[4] = byte(w.l2, 2);
  uid.bytes[5] = byte(w.l2, 3);
  uid.bytes[6] = byte(w.l2, 0);
  uid.bytes[7] = byte(w.l2, 1);
#else
  for (int i = 0; i < 4; ++i) {
    uid.bytes[i] = byte(w.l1, 3 - i);
    uid.bytes[4 + i] = byte(w.l2, 3 - i);
  }
#endif
  for (int i = 0; i < 4; ++i) {
    uid.bytes[8 + i] = byte(w.l3, 3 - i);
    uid.bytes[12 + i] = byte(w.l4, 3 - i);
  }
  return uid;
}

constexpr Uid toUid(uint32 l1, uint32 l2, uint32 l3, uint32 l4) { return toUid(UidWords{l1, l2, l3, l4}); }

// The text form moduleinfo.json, snapshots and presets use: 32 upper-case hex
// digits of l1, l2, l3, l4, the same on every platform.
struct UidText {
  char digits[33];
};

constexpr UidText toText(UidWords w) {
  UidText text{};
  const uint32 words[4] = {w.l1, w.l2, w.l3, w.l4};
  for (int i = 0; i < 32; ++i) {
    const uint32 nibble = (words[i / 8] >> (4 * (7 - i % 8))) & 0xFu;
    text.digits[i] = static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + (nibble - 10));
  }
  text.digits[32] = '\0';
  return text;
}

// Every object a host and a plug-in exchange. queryInterface answers a new
// reference or kNoInterface with *obj null; counts are atomic.
class FUnknown {
 public:
  virtual tresult VST3_API queryInterface(const TUID iid, void** obj) = 0;
  virtual uint32 VST3_API addRef() = 0;
  virtual uint32 VST3_API release() = 0;

  static constexpr Uid iid = toUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
};

// The start and end of the processor's and the controller's lives. [main-thread]
class IPluginBase : public FUnknown {
 public:
  virtual tresult VST3_API initialize(FUnknown* context) = 0;
  virtual tresult VST3_API terminate() = 0;

  static constexpr Uid iid = toUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
};

}  // namespace vst3

VST3_CHECK_SIZE(vst3::TUID, 16, 16, 16);
VST3_CHECK_SIZE(vst3::String128, 256, 256, 256);
VST3_CHECK_INTERFACE(vst3::FUnknown);
VST3_CHECK_INTERFACE(vst3::IPluginBase);
static_assert(sizeof(bool) == 1 && sizeof(char16_t) == 2);

// The module's exports and its factory: what the module is, which classes it
// offers and how a host makes them.
#pragma once

#include "formats/vst3/abi/Base.h"

namespace vst3 {

struct PFactoryInfo {
  char8 vendor[64];
  char8 url[256];
  char8 email[128];
  int32 flags;
};

inline constexpr int32 kFactoryClassesDiscardable = 1 << 0;
inline constexpr int32 kFactoryLicenseCheck = 1 << 1;
inline constexpr int32 kFactoryComponentNonDiscardable = 1 << 3;
// Hosts that read the Unicode class infos refuse a factory without it.
inline constexpr int32 kFactoryUnicode = 1 << 4;

// Any number of instances.
inline constexpr int32 kManyInstances = 0x7FFFFFFF;

struct PClassInfo {
  TUID cid;
  int32 cardinality;
  char8 category[32];
  char8 name[64];
};

// Processor and controller share nothing but the host's channels.
inline constexpr uint32 kClassDistributable = 1u << 0;
inline constexpr uint32 kClassSimpleModeSupported = 1u << 1;

struct PClassInfo2 {
  TUID cid;
  int32 cardinality;
  char8 category[32];
  char8 name[64];
  uint32 classFlags;
  // Parts joined by '|', e.g. "Fx|Modulation".
  char8 subCategories[128];
  char8 vendor[64];
  char8 version[64];
  char8 sdkVersion[64];
};

struct PClassInfoW {
  TUID cid;
  int32 cardinality;
  char8 category[32];
  char16 name[64];
  uint32 classFlags;
  char8 subCategories[128];
  char16 vendor[64];
  char16 version[64];
  char16 sdkVersion[64];
};

inline constexpr char kAudioEffectClass[] = "Audio Module Class";
inline constexpr char kComponentControllerClass[] = "Component Controller Class";
inline constexpr char kPluginCompatibilityClass[] = "Plugin Compatibility Class";

// Indices out of range answer kInvalidArgument; unknown classes or
// interfaces kNoInterface with *obj null. [main-thread]
class IPluginFactory : public FUnknown {
 public:
  virtual tresult VST3_API getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32 VST3_API countClasses() = 0;
  virtual tresult VST3_API getClassInfo(int32 index, PClassInfo* info) = 0;
  // cid and iid each point at 16 identifier bytes.
  virtual tresult VST3_API createInstance(FIDString cid, FIDString iid, void** obj) = 0;

  static constexpr Uid iid = toUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
};

class IPluginFactory2 : public IPluginFactory {
 public:
  virtual tresult VST3_API getClassInfo2(int32 index, PClassInfo2* info) = 0;

  static constexpr Uid iid = toUid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
};

class IPluginFactory3 : public IPluginFactory2 {
 public:
  virtual tresult VST3_API getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
  // On Linux the context answers IRunLoop.
  virtual tresult VST3_API setHostContext(FUnknown* context) = 0;

  static constexpr Uid iid = toUid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
};

class IBStream;

// The classes a module's classes replace, as a JSON5 array of
// {"New": cid text, "Old": [cid text, ...]}.
class IPluginCompatibility : public FUnknown {
 public:
  virtual tresult VST3_API getCompatibilityJSON(IBStream* stream) = 0;

  static constexpr Uid iid = toUid(0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6);
};

// The exports, undecorated on every target. The factory comes with one
// reference for the caller.
typedef IPluginFactory*(VST3_API* GetFactoryProc)();
inline constexpr char kGetFactoryName[] = "GetPluginFactory";
// Linux: mandatory, counted, nested; the argument is the dlopen handle.
typedef bool (*ModuleEntryProc)(void* sharedLibraryHandle);
typedef bool (*ModuleExitProc)();
inline constexpr char kModuleEntryName[] = "ModuleEntry";
inline constexpr char kModuleExitName[] = "ModuleExit";
// Windows: optional.
typedef bool(VST3_API* InitDllProc)();
typedef bool(VST3_API* ExitDllProc)();
inline constexpr char kInitDllName[] = "InitDll";
inline constexpr char kExitDllName[] = "ExitDll";

}  // namespace vst3

VST3_CHECK_SIZE(vst3::PFactoryInfo, 452, 452, 452);
VST3_CHECK_OFFSET(vst3::PFactoryInfo, url, 64, 64, 64);
VST3_CHECK_OFFSET(vst3::PFactoryInfo, email, 320, 320, 320);
VST3_CHECK_OFFSET(vst3::PFactoryInfo, flags, 448, 448, 448);
VST3_CHECK_SIZE(vst3::PClassInfo, 116, 116, 116);
VST3_CHECK_OFFSET(vst3::PClassInfo, cardinality, 16, 16, 16);
VST3_CHECK_OFFSET(vst3::PClassInfo, category, 20, 20, 20);
VST3_CHECK_OFFSET(vst3::PClassInfo, name, 52, 52, 52);
VST3_CHECK_SIZE(vst3::PClassInfo2, 440, 440, 440);
VST3_CHECK_OFFSET(vst3::PClassInfo2, cardinality, 16, 16, 16);
VST3_CHECK_OFFSET(vst3::PClassInfo2, category, 20, 20, 20);
VST3_CHECK_OFFSET(vst3::PClassInfo2, name, 52, 52, 52);
VST3_CHECK_OFFSET(vst3::PClassInfo2, classFlags, 116, 116, 116);
VST3_CHECK_OFFSET(vst3::PClassInfo2, subCategories, 120, 120, 120);
VST3_CHECK_OFFSET(vst3::PClassInfo2, vendor, 248, 248, 248);
VST3_CHECK_OFFSET(vst3::PClassInfo2, version, 312, 312, 312);
VST3_CHECK_OFFSET(vst3::PClassInfo2, sdkVersion, 376, 376, 376);
VST3_CHECK_SIZE(vst3::PClassInfoW, 696, 696, 696);
VST3_CHECK_OFFSET(vst3::PClassInfoW, cardinality, 16, 16, 16);
VST3_CHECK_OFFSET(vst3::PClassInfoW, category, 20, 20, 20);
VST3_CHECK_OFFSET(vst3::PClassInfoW, name, 52, 52, 52);
VST3_CHECK_OFFSET(vst3::PClassInfoW, classFlags, 180, 180, 180);
VST3_CHECK_OFFSET(vst3::PClassInfoW, subCategories, 184, 184, 184);
VST3_CHECK_OFFSET(vst3::PClassInfoW, vendor, 312, 312, 312);
VST3_CHECK_OFFSET(vst3::PClassInfoW, version, 440, 440, 440);
VST3_CHECK_OFFSET(vst3::PClassInfoW, sdkVersion, 568, 568, 568);
VST3_CHECK_INTERFACE(vst3::IPluginFactory);
VST3_CHECK_INTERFACE(vst3::IPluginFactory2);
VST3_CHECK_INTERFACE(vst3::IPluginFactory3);
VST3_CHECK_INTERFACE(vst3::IPluginCompatibility);

/*
 * Tells a host which classes the plug-in offers and creates them on request. One constant table
 * holds the processor and the controller; the count and the three class info calls read it, so a
 * host gets the same answer by index whichever structure it asks for. Creation does not use the
 * table: it compares the requested class id with the two ids directly, so a new class needs both a
 * row and a branch in createInstance.
 */
#include "formats/vst3/Factory.h"

#include <new>

#include "base/HostEntry.h"
#include "formats/vst3/ClassIds.h"
#include "formats/vst3/ClassInfo.h"
#include "formats/vst3/Controller.h"
#include "formats/vst3/Processor.h"
#include "formats/vst3/Utf16.h"
#include "model/BoundedText.h"
#include "model/ProductIdentity.h"

namespace torvix::vst3 {
namespace {

// One row per class. The first class info call passes on neither flags nor subCategories; the two
// later ones pass on both.
struct ClassDescription {
  abi::UidWords id;
  const char* category;
  const char* name;
  abi::uint32 flags;
  const char* subCategories;
};

// A row's position is the index a host asks for: 0 is the processor, 1 the controller.
constexpr ClassDescription kClasses[] = {
    {kProcessorClass, abi::kAudioEffectClass, product::kName, kProcessorClassFlags, kSubCategories},
    {kControllerClass, abi::kComponentControllerClass, kControllerName, kControllerClassFlags, ""},
};
constexpr abi::int32 kClassCount = static_cast<abi::int32>(std::size(kClasses));

// Null for an index outside the table: with two rows, -1 and 2 both give null, and the callers
// answer kInvalidArgument.
const ClassDescription* classAt(abi::int32 index) {
  return index >= 0 && index < kClassCount ? &kClasses[index] : nullptr;
}

// The fields every version of the class info shares; the rest of info is
// zero.
template <class Info>
void describeBase(const ClassDescription& description, Info& info) {
  // This wipes the whole structure, so callers must fill in their own fields after describeBase,
  // not before. The name is left to them because its character type differs between the
  // structures.
  info = {};
  abi::toUid(description.id).copyTo(info.cid);
  info.cardinality = abi::kManyInstances;
  copyText(info.category, description.category, sizeof info.category);
}

template <class Instance>
abi::tresult make(abi::FIDString interfaceId, void** obj) {
  Instance* instance = new (std::nothrow) Instance();
  if (!instance) return abi::kOutOfMemory;
  // If the class lacks the interface, the release below drops the last reference and the instance
  // goes with it.
  const abi::tresult result = instance->queryInterface(interfaceId, obj);
  // The caller keeps the reference queryInterface gave, or nothing.
  instance->release();
  return result;
}

}  // namespace

Factory* Factory::acquire() {
  // Built on the first call and shared by all later ones; each call adds a reference that its
  // caller has to release.
  static Factory factory;
  factory.addRef();
  return &factory;
}

abi::tresult Factory::queryInterface(const abi::TUID interfaceId, void** obj) {
  return inPluginEnvironment([&]() -> abi::tresult {
    return queryInterfaces<abi::IPluginFactory3, abi::IPluginFactory2, abi::IPluginFactory>(this, interfaceId, obj);
  });
}

abi::tresult Factory::getFactoryInfo(abi::PFactoryInfo* info) {
  return inPluginEnvironment([&]() -> abi::tresult {
    if (!info) return abi::kInvalidArgument;
    *info = {};
    copyText(info->vendor, product::kVendor, sizeof info->vendor);
    copyText(info->url, kVendorUrl, sizeof info->url);
    copyText(info->email, kVendorEmail, sizeof info->email);
    info->flags = kFactoryFlags;
    return abi::kResultOk;
  });
}

abi::int32 Factory::countClasses() {
  return inPluginEnvironment([&]() -> abi::int32 { return kClassCount; });
}

abi::tresult Factory::getClassInfo(abi::int32 index, abi::PClassInfo* info) {
  return inPluginEnvironment([&]() -> abi::tresult {
    const ClassDescription* description = classAt(index);
    // Checked before anything is written, so a refused call leaves the host's structure as it was.
    if (!description || !info) return abi::kInvalidArgument;
    describeBase(*description, *info);
    copyText(info->name, description->name, sizeof info->name);
    return abi::kResultOk;
  });
}

abi::tresult Factory::getClassInfo2(abi::int32 index, abi::PClassInfo2* info) {
  return inPluginEnvironment([&]() -> abi::tresult {
    const ClassDescription* description = classAt(index);
    if (!description || !info) return abi::kInvalidArgument;
    describeBase(*description, *info);
    copyText(info->name, description->name, sizeof info->name);
    info->classFlags = description->flags;
    copyText(info->subCategories, description->subCategories, sizeof info->subCategories);
    copyText(info->vendor, product::kVendor, sizeof info->vendor);
    copyText(info->version, product::kVersionText, sizeof info->version);
    copyText(info->sdkVersion, kSdkVersion, sizeof info->sdkVersion);
    return abi::kResultOk;
  });
}

abi::tresult Factory::getClassInfoUnicode(abi::int32 index, abi::PClassInfoW* info) {
  return inPluginEnvironment([&]() -> abi::tresult {
    const ClassDescription* description = classAt(index);
    if (!description || !info) return abi::kInvalidArgument;
    describeBase(*description, *info);
    // The capacity is counted in 16-bit units, hence std::size; sizeof would give twice that and
    // let a long text run past the array. subCategories stays 8-bit here and keeps sizeof.
    toUtf16(description->name, info->name, std::size(info->name));
    info->classFlags = description->flags;
    copyText(info->subCategories, description->subCategories, sizeof info->subCategories);
    toUtf16(product::kVendor, info->vendor, std::size(info->vendor));
    toUtf16(product::kVersionText, info->version, std::size(info->version));
    toUtf16(kSdkVersion, info->sdkVersion, std::size(info->sdkVersion));
    return abi::kResultOk;
  });
}

abi::tresult Factory::createInstance(abi::FIDString cid, abi::FIDString interfaceId, void** obj) {
  return inPluginEnvironment([&]() -> abi::tresult {
    // obj is checked alone first because the next line writes through it. Clearing it before the
    // other checks means a missing id or an unknown class leaves the caller a null pointer.
    if (!obj) return abi::kInvalidArgument;
    *obj = nullptr;
    if (!cid || !interfaceId) return abi::kInvalidArgument;
    // cid holds raw id bytes, not text. toUid gives the same byte form that describeBase copied
    // out, so an id a host read from the class info matches here.
    if (abi::toUid(kProcessorClass).matches(cid)) return make<Processor>(interfaceId, obj);
    if (abi::toUid(kControllerClass).matches(cid)) return make<Controller>(interfaceId, obj);
    return abi::kNoInterface;
  });
}

// The run loop a Linux host offers here is not needed: the editor takes its
// own from the frame it is given.
abi::tresult Factory::setHostContext(abi::FUnknown*) {
  return inPluginEnvironment([&]() -> abi::tresult { return abi::kNotImplemented; });
}

}  // namespace torvix::vst3

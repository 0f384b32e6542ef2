// Loads a VST 3 module as a host does: from a bundle folder (the library for
// this platform inside it) or a library file, through its entry (ModuleEntry
// on Linux, InitDll where a Windows module has one) and GetPluginFactory;
// lists its classes; and on the way out releases the factory before the
// module's exit and the library's unloading.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/vst3/abi/Factory.h"
#include "host/vst3/HostObject.h"

namespace torvix::host {

struct Vst3ClassInfo {
  vst3::Uid cid{};
  vst3::int32 cardinality = 0;
  std::string category;
  std::string name;
  // From the richest info the factory offers (Unicode, then 2); empty with
  // only IPluginFactory.
  vst3::uint32 classFlags = 0;
  std::string subCategories;
  std::string vendor;
  std::string version;
  std::string sdkVersion;
};

class Vst3Module {
 public:
  // The library a host loads for `path`: for a bundle folder its
  // Contents/<platform folder>/ library, otherwise path itself.
  static std::string libraryPath(const std::string& path);
  // Null, with a reason in error, when the file is no VST 3 module, its entry
  // refuses or it gives no factory.
  static std::unique_ptr<Vst3Module> load(const std::string& path, std::string& error);
  ~Vst3Module();
  Vst3Module(const Vst3Module&) = delete;
  Vst3Module& operator=(const Vst3Module&) = delete;

  vst3::IPluginFactory* factory() const { return factory_.get(); }
  std::optional<vst3::PFactoryInfo> factoryInfo() const;
  std::vector<Vst3ClassInfo> classes() const;
  // The first class of the category, e.g. vst3::kAudioEffectClass.
  std::optional<Vst3ClassInfo> firstClass(const char* category) const;
  // IPluginFactory3::setHostContext; false without IPluginFactory3.
  bool setHostContext(vst3::FUnknown* context) const;

  // createInstance for the class and the interface T; empty when refused.
  template <typename T>
  ComPtr<T> create(const vst3::Uid& cid) const {
    void* obj = nullptr;
    if (factory_->createInstance(cid.bytes, T::iid.bytes, &obj) != vst3::kResultOk || !obj) return {};
    return ComPtr<T>::adopt(static_cast<T*>(obj));
  }

 private:
  Vst3Module(void* handle, ComPtr<vst3::IPluginFactory> factory);

  void* handle_;
  ComPtr<vst3::IPluginFactory> factory_;
};

}  // namespace torvix::host

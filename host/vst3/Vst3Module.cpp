/*
 * Turns a path into an open plug-in library with a live factory, and undoes that in the
 * destructor. load resolves the path, opens the library, runs its entry and asks for the factory;
 * a failure unwinds just the steps already taken. The class queries then go through factory_,
 * which load guarantees to be set. Objects made by create run code from the library, so they must
 * be released before the module is destroyed.
 */
#include "host/vst3/Vst3Module.h"

#include <cstring>
#include <filesystem>

#include "host/Library.h"
#include "host/vst3/Text16.h"

namespace torvix::host {
namespace {

// The folder inside Contents that holds this platform's library.
#if defined(_WIN64)
constexpr char kPlatformFolder[] = "x86_64-win";
#elif defined(_WIN32)
constexpr char kPlatformFolder[] = "x86-win";
#elif defined(__x86_64__)
constexpr char kPlatformFolder[] = "x86_64-linux";
#else
constexpr char kPlatformFolder[] = "i386-linux";
#endif

// The factory's texts are fixed arrays that may be filled to the last character. The length is
// capped at N, so four characters in an array of four give all four without reading past it.
template <size_t N>
std::string fixed(const char (&text)[N]) {
  return std::string(text, strnlen(text, N));
}

template <size_t N>
std::string fixed(const char16_t (&text)[N]) {
  return toUtf8(text, N);
}

// For a module whose entry has succeeded. The exit function is part of the library, so it has to
// run before the library is closed.
void closeModule(void* handle) {
#if defined(_WIN32)
  if (auto exitDll = reinterpret_cast<vst3::ExitDllProc>(findSymbol(handle, vst3::kExitDllName))) exitDll();
#else
  if (auto moduleExit = reinterpret_cast<vst3::ModuleExitProc>(findSymbol(handle, vst3::kModuleExitName))) moduleExit();
#endif
  closeLibrary(handle);
}

}  // namespace

std::string Vst3Module::libraryPath(const std::string& path) {
  namespace fs = std::filesystem;
  // With an error code, a path that does not exist counts as no folder instead of throwing. It is
  // returned unchanged, and openLibrary reports the problem.
  std::error_code ignored;
  const fs::path bundle(path);
  if (!fs::is_directory(bundle, ignored)) return path;
  // A trailing slash leaves the file name empty, so Foo.vst3/ is first taken back to Foo.vst3. On
  // 64-bit Linux that gives Foo.vst3/Contents/x86_64-linux/Foo.so; on Windows the library keeps
  // the name Foo.vst3.
  const fs::path folder = bundle.filename().empty() ? bundle.parent_path() : bundle;
#if defined(_WIN32)
  const fs::path file = folder.filename();
#else
  const fs::path file = folder.stem().string() + ".so";
#endif
  return (folder / "Contents" / kPlatformFolder / file).string();
}

std::unique_ptr<Vst3Module> Vst3Module::load(const std::string& path, std::string& error) {
  const std::string library = libraryPath(path);
  void* handle = openLibrary(library, error);
  if (!handle) return nullptr;
  auto getFactory = reinterpret_cast<vst3::GetFactoryProc>(findSymbol(handle, vst3::kGetFactoryName));
  if (!getFactory) {
    error = library + " exports no GetPluginFactory";
    closeLibrary(handle);
    return nullptr;
  }
#if defined(_WIN32)
  auto initDll = reinterpret_cast<vst3::InitDllProc>(findSymbol(handle, vst3::kInitDllName));
  // InitDll is optional. When it fails, the library is closed without calling ExitDll, as only a
  // successful entry is paired with an exit.
  if (initDll && !initDll()) {
    error = library + ": InitDll failed";
    closeLibrary(handle);
    return nullptr;
  }
#else
  auto moduleEntry = reinterpret_cast<vst3::ModuleEntryProc>(findSymbol(handle, vst3::kModuleEntryName));
  // Both symbols are required before the entry runs, so a module that was entered can also be
  // left.
  if (!moduleEntry || !findSymbol(handle, vst3::kModuleExitName)) {
    error = library + " exports no ModuleEntry and ModuleExit";
    closeLibrary(handle);
    return nullptr;
  }
  if (!moduleEntry(handle)) {
    error = library + ": ModuleEntry failed";
    closeLibrary(handle);
    return nullptr;
  }
#endif
  auto factory = ComPtr<vst3::IPluginFactory>::adopt(getFactory());
  if (!factory) {
    error = library + " gave no factory";
    // The entry has succeeded by now, so this path runs the module's exit as well.
    closeModule(handle);
    return nullptr;
  }
  return std::unique_ptr<Vst3Module>(new Vst3Module(handle, std::move(factory)));
}

Vst3Module::Vst3Module(void* handle, ComPtr<vst3::IPluginFactory> factory)
    : handle_(handle), factory_(std::move(factory)) {}

Vst3Module::~Vst3Module() {
  // Releasing the factory runs code in the library, so it cannot wait for the member's own
  // destruction after this body.
  factory_.reset();
  closeModule(handle_);
}

std::optional<vst3::PFactoryInfo> Vst3Module::factoryInfo() const {
  vst3::PFactoryInfo info{};
  if (factory_->getFactoryInfo(&info) != vst3::kResultOk) return std::nullopt;
  return info;
}

// Each index tries the Unicode info, then the second version, then the basic one, and falls back
// separately from the others. An index that all of them refuse is skipped, so a position in the
// result need not be the factory's index.
std::vector<Vst3ClassInfo> Vst3Module::classes() const {
  std::vector<Vst3ClassInfo> classes;
  const auto factory2 = factory_.query<vst3::IPluginFactory2>();
  const auto factory3 = factory_.query<vst3::IPluginFactory3>();
  const vst3::int32 count = factory_->countClasses();
  for (vst3::int32 i = 0; i < count; ++i) {
    Vst3ClassInfo out;
    vst3::PClassInfoW unicode{};
    vst3::PClassInfo2 info2{};
    vst3::PClassInfo info{};
    if (factory3 && factory3->getClassInfoUnicode(i, &unicode) == vst3::kResultOk) {
      memcpy(out.cid.bytes, unicode.cid, sizeof unicode.cid);
      // The id is copied in beforehand, because the assignment replaces the whole structure and
      // carries out.cid over.
      out = {out.cid,
             unicode.cardinality,
             fixed(unicode.category),
             fixed(unicode.name),
             unicode.classFlags,
             fixed(unicode.subCategories),
             fixed(unicode.vendor),
             fixed(unicode.version),
             fixed(unicode.sdkVersion)};
    } else if (factory2 && factory2->getClassInfo2(i, &info2) == vst3::kResultOk) {
      memcpy(out.cid.bytes, info2.cid, sizeof info2.cid);
      out = {out.cid,
             info2.cardinality,
             fixed(info2.category),
             fixed(info2.name),
             info2.classFlags,
             fixed(info2.subCategories),
             fixed(info2.vendor),
             fixed(info2.version),
             fixed(info2.sdkVersion)};
    } else if (factory_->getClassInfo(i, &info) == vst3::kResultOk) {
      memcpy(out.cid.bytes, info.cid, sizeof info.cid);
      out.cardinality = info.cardinality;
      out.category = fixed(info.category);
      out.name = fixed(info.name);
    } else {
      continue;
    }
    classes.push_back(std::move(out));
  }
  return classes;
}

// Asks the factory anew on each call and compares the whole category text, including case.
std::optional<Vst3ClassInfo> Vst3Module::firstClass(const char* category) const {
  for (Vst3ClassInfo& info : classes())
    if (info.category == category) return std::move(info);
  return std::nullopt;
}

bool Vst3Module::setHostContext(vst3::FUnknown* context) const {
  const auto factory3 = factory_.query<vst3::IPluginFactory3>();
  return factory3 && factory3->setHostContext(context) == vst3::kResultOk;
}

}  // namespace torvix::host

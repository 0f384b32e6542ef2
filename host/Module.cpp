/*
 * Resolves the entry point before a Module is built, so every Module holds an open library and a
 * non-null entry. It owns that library: destroying the Module unloads it, so the entry and
 * whatever else lives in the library's code or data must be out of use by then.
 */
#include "host/Module.h"

#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace torvix::host {
namespace {

#if defined(_WIN32)
void* openLibrary(const std::string& path, std::string& error) {
  HMODULE handle = LoadLibraryA(path.c_str());
  if (!handle) error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
  return reinterpret_cast<void*>(handle);
}
void* findSymbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void closeLibrary(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
#else
void* openLibrary(const std::string& path, std::string& error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    // dlerror() can return null, which must not be assigned to a std::string, hence the second
    // text.
    error = reason ? reason : "cannot load " + path;
  }
  return handle;
}
void* findSymbol(void* handle, const char* name) { return dlsym(handle, name); }
void closeLibrary(void* handle) { dlclose(handle); }
#endif

}  // namespace

std::unique_ptr<Module> Module::load(const std::string& path, std::string& error, const char* onlyEntry) {
  void* handle = openLibrary(path, error);
  if (!handle) return nullptr;
  // The order is the preference: a library exporting both names is entered through VSTPluginMain,
  // unless onlyEntry is "main".
  const std::vector<const char*> names =
      onlyEntry ? std::vector<const char*>{onlyEntry} : std::vector<const char*>{"VSTPluginMain", "main"};
  for (const char* name : names) {
    if (void* symbol = findSymbol(handle, name)) {
      return std::unique_ptr<Module>(new Module(handle, reinterpret_cast<PluginEntry>(symbol), name));
    }
  }
  // No Module was made to own the handle, so it is released here.
  closeLibrary(handle);
  error = path + (onlyEntry ? " does not export " + std::string(onlyEntry) : " exports neither VSTPluginMain nor main");
  return nullptr;
}

Module::Module(void* handle, PluginEntry found, std::string foundName)
    : handle_(handle), entry_(found), entryName_(std::move(foundName)) {}

Module::~Module() { closeLibrary(handle_); }

}  // namespace torvix::host

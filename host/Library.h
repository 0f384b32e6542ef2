// Opening a shared library and finding its symbols, on either system.
#pragma once

#include <string>

namespace torvix::host {

// Null, with a reason in error, when the library cannot be loaded.
void* openLibrary(const std::string& path, std::string& error);
void* findSymbol(void* handle, const char* name);
void closeLibrary(void* handle);

}  // namespace torvix::host

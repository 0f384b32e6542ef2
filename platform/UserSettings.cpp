/*
 * Locates the per-user settings file and reads or replaces a single value in it, the size. Callers
 * pass the path in, and an empty one makes a read give 0 and a write give false. Both directions
 * share one line reader, and a write reads the file afresh, so nothing but a counter for temporary
 * names lives on between calls.
 */
#include "platform/UserSettings.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace torvix::platform {
namespace {

constexpr const char* kSizeKey = "size";
// Far beyond any settings file the editor writes: anything larger is not one.
constexpr std::uintmax_t kLargestFile = 64 * 1024;

std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(file, error);
  if (error || bytes > kLargestFile) return {};
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The "=" belongs to the prefix, so "sizes=90" does not match "size"; a line shorter than the
// prefix just compares unequal.
bool isKey(const std::string& line, const char* key) {
  const std::string prefix = std::string(key) + "=";
  return line.compare(0, prefix.size(), prefix) == 0;
}

// A name no other writer picks at the same moment: this process's and this
// call's own.
std::filesystem::path temporaryBeside(const std::filesystem::path& file) {
  static std::atomic<unsigned> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  std::ostringstream name;
  name << file.filename().string() << "." << std::hex << now << "." << counter++ << "."
       << reinterpret_cast<std::uintptr_t>(&counter) << ".tmp";
  return file.parent_path() / name.str();
}

}  // namespace

std::filesystem::path userSettingsPath() {
#if defined(_WIN32)
  // The process's own environment, not a runtime library's copy of it.
  wchar_t appData[32768];
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", appData, static_cast<DWORD>(std::size(appData)));
  // On success the length excludes the terminator; a buffer too small gives the needed size
  // instead, which the second test catches.
  if (length == 0 || length >= std::size(appData)) return {};
  return std::filesystem::path(appData) / L"Torvix" / L"editor.conf";
#else
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
    return std::filesystem::path(config) / "torvix" / "editor.conf";
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') return {};
  return std::filesystem::path(home) / ".config" / "torvix" / "editor.conf";
#endif
}

int readChosenSize(const std::filesystem::path& file) {
  if (file.empty()) return 0;
  for (const std::string& line : readLines(file)) {
    if (!isKey(line, kSizeKey)) continue;
    const std::string value = line.substr(std::string(kSizeKey).size() + 1);
    // "size=125" leaves "125" here. Four digits at most keep stoi from overflowing, and digits
    // alone keep it from throwing; the first size line decides, even when it is unreadable.
    if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(value);
  }
  return 0;
}

bool writeChosenSize(const std::filesystem::path& file, int percent) {
  if (file.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return false;
  std::vector<std::string> lines;
  // Every old size line is dropped, duplicates too, so the one appended below is the only one
  // left.
  for (std::string& line : readLines(file))
    if (!isKey(line, kSizeKey)) lines.push_back(std::move(line));
  lines.push_back(std::string(kSizeKey) + "=" + std::to_string(percent));
  const std::filesystem::path temporary = temporaryBeside(file);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
    // Pushes buffered bytes out now, so that a full disk shows in the stream's state before the
    // old file is replaced.
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  // The inner scope has closed the stream by now; Windows can refuse to rename a file still open.
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace torvix::platform

// The user's configuration folder of a test, empty at its start and gone at
// its end ($XDG_CONFIG_HOME on Linux, %APPDATA% on Windows): what an editor
// remembers for the user (its size) is never the machine's user's.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace torvix::test {

class ScopedConfigHome {
 public:
  ScopedConfigHome() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    // Parameterised names hold a slash.
    for (char& c : name)
      if (c == '/') c = '-';
    folder_ = std::filesystem::temp_directory_path() /
              ("torvix-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
#if defined(_WIN32)
    _wputenv_s(L"APPDATA", folder_.c_str());
#else
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
#endif
  }
  ~ScopedConfigHome() { std::filesystem::remove_all(folder_); }
  ScopedConfigHome(const ScopedConfigHome&) = delete;
  ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace torvix::test

/*
 * Makes a uniquely named folder in the system's temporary directory before each test and deletes
 * it with its contents afterwards.
 */
#include "tests/tools/Scratch.h"

#include <stdlib.h>

#include <filesystem>

namespace torvix::test {

void ScratchTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "torvix-render-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
}

void ScratchTest::TearDown() {
  // Still empty when mkdtemp failed, and then there is nothing to remove.
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

}  // namespace torvix::test

// The per-user settings file: what reading it gives for a file that is
// missing, unreadable or garbled, and what two editors writing at once leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/UserSettings.h"

namespace torvix {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("torvix-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    file = folder / "torvix" / "editor.conf";
  }
  void TearDown() override { fs::remove_all(folder); }
  void write(const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  fs::path folder;
  fs::path file;
};

TEST_F(SettingsFile, MissingUnreadableOrGarbledMeansNoChoice) {
  EXPECT_EQ(platform::readChosenSize(file), 0) << "missing";
  EXPECT_EQ(platform::readChosenSize({}), 0) << "no folder named";
  for (const char* text : {"", "size=", "size=abc", "size=-200", "size=99999", "size 200", "\xff\xfe\x00garbage",
                           "Size=200", "size=2e2"}) {
    write(text);
    EXPECT_EQ(platform::readChosenSize(file), 0) << text;
  }
  // A folder where the file should be cannot be read as one.
  fs::remove(file);
  fs::create_directories(file);
  EXPECT_EQ(platform::readChosenSize(file), 0);
  EXPECT_FALSE(platform::writeChosenSize(file, 200));
}

TEST_F(SettingsFile, ReadsTheChoiceAndKeepsOtherLines) {
  write("# mine\r\nother=1\r\nsize=150\r\n");
  EXPECT_EQ(platform::readChosenSize(file), 150);
  ASSERT_TRUE(platform::writeChosenSize(file, 200));
  EXPECT_EQ(platform::readChosenSize(file), 200);
  std::ifstream in(file);
  const std::string all{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(all.find("other=1"), std::string::npos);
  EXPECT_NE(all.find("# mine"), std::string::npos);
  EXPECT_EQ(all.find("size=150"), std::string::npos);
}

// Each writer renames a whole file of its own over the old one: readers see
// one writer's choice, never a mixture, and nothing is left beside it.
TEST_F(SettingsFile, TwoEditorsWritingAtOnceLeaveOneWholeFile) {
  std::vector<std::thread> writers;
  for (const int size : {125, 175})
    writers.emplace_back([&, size] {
      for (int i = 0; i < 200; ++i) platform::writeChosenSize(file, size);
    });
  for (int i = 0; i < 200; ++i) {
    const int seen = platform::readChosenSize(file);
    EXPECT_TRUE(seen == 0 || seen == 125 || seen == 175) << seen;
  }
  for (std::thread& t : writers) t.join();
  const int last = platform::readChosenSize(file);
  EXPECT_TRUE(last == 125 || last == 175) << last;
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file.parent_path())) ++entries;
  EXPECT_EQ(entries, 1) << "no temporary file left behind";
}

}  // namespace
}  // namespace torvix

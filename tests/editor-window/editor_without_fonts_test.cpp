// A system without any font (here an empty fontconfig configuration): the
// editor opens all the same, its sliders and pictures working, only its
// texts missing.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/editor-window/EditorFixture.h"

namespace torvix::test {
namespace {

class EditorWithoutFonts : public EditorTest {
 protected:
  // Before anything in this process asks fontconfig for a font.
  static void SetUpTestSuite() {
    config = std::filesystem::temp_directory_path() / ("torvix-no-fonts-" + std::to_string(getpid()) + ".conf");
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    EditorTest::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    EditorTest::TearDownTestSuite();
    std::filesystem::remove(config);
  }

  static inline std::filesystem::path config;
};

TEST_F(EditorWithoutFonts, OpensWithWorkingSlidersAndNoText) {
  openEditor();
  expectSlidersWork();
  // Naming another parameter would change the readout if it had a text.
  std::vector<std::vector<uint32_t>> readouts;
  for (const int index : {8, 15}) {
    const SliderPlace hovered = sliderPlace(index);
    editor->parent()->move(hovered.x + 40, hovered.y + 6);
    editor->run(std::chrono::milliseconds(60));
    readouts.push_back(pixelsOf(editor->parent()->capture(), kReadout));
  }
  EXPECT_EQ(readouts[0], readouts[1]);
}

}  // namespace
}  // namespace torvix::test

// Progress is for a person at a terminal watching a long render, and for
// nobody else.
#include <sndfile.h>

#include "tests/tools/Scratch.h"
#include "tests/tools/SoundFiles.h"
#include "tests/tools/ToolRun.h"

namespace torvix::test {
namespace {

// Just over the tool's threshold of 2^20 frames, and just under it.
constexpr size_t kLong = (size_t{1} << 20) + 1;
constexpr size_t kShort = size_t{1} << 20;

class RenderProgressTest : public ScratchTest {
 protected:
  ToolResult render(size_t frames, Stderr stderrTo) {
    // Mono at a low rate keeps the file small; one stage keeps it quick.
    writeSound(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, testSound(1, frames, 8000, 5));
    return runTool({path("in.wav"), "-o", path("out.wav"), "--set", "3=0"}, stderrTo);
  }
};

TEST_F(RenderProgressTest, ALongRenderOnATerminalShowsItsProgress) {
  const ToolResult run = render(kLong, Stderr::Terminal);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string label = "\rrendering " + path("in.wav") + ": ";
  EXPECT_NE(run.err.find(label + "  0%"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(label + " 50%"), std::string::npos) << run.err;
  // The terminal turns the final newline into a carriage return and newline.
  const std::string end = label + "100%\r\n";
  ASSERT_GE(run.err.size(), end.size());
  EXPECT_EQ(run.err.substr(run.err.size() - end.size()), end);
}

TEST_F(RenderProgressTest, NothingIsShownForAShortRenderOrWithoutATerminal) {
  const ToolResult shortRun = render(kShort, Stderr::Terminal);
  EXPECT_EQ(shortRun.status, 0);
  EXPECT_EQ(shortRun.err, "");
  const ToolResult logged = render(kLong, Stderr::File);
  EXPECT_EQ(logged.status, 0);
  EXPECT_EQ(logged.err, "");
}

}  // namespace
}  // namespace torvix::test

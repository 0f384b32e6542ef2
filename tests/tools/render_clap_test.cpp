// torvix-render given the CLAP module or the VST 3 bundle: the same bits as
// through the VST 2 library, programs and overrides included, and the
// presets or the program list as its programs.
#include <sndfile.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/Scratch.h"
#include "tests/tools/SoundFiles.h"
#include "tests/tools/ToolRun.h"
#include "tests/vst2/PluginFixture.h"

namespace torvix::test {
namespace {

class RenderClapTest : public ScratchTest {};

// Returns the lines of text that begin with start, in their order and without their newlines.
std::vector<std::string> linesStarting(const std::string& text, const std::string& start) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    // On a last line without a newline, end is npos and the oversized length makes substr take the
    // rest.
    const std::string line = text.substr(at, end - at);
    if (line.rfind(start, 0) == 0) lines.push_back(line);
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The VST 3 bundle beside the VST 2 library, where the build puts it.
std::string vst3Bundle(const std::string& vst2) {
  return (std::filesystem::path(vst2).parent_path() / "Torvix.vst3").string();
}

TEST_F(RenderClapTest, RendersTheVst2BuildsBitsAndListsItsPrograms) {
  const char* vst2 = std::getenv("TORVIX_PLUGIN");
  ASSERT_TRUE(vst2);
  writeSound(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, testSound(2, 20001, 48000, 5));
  const std::vector<std::string> options = {"--program", "4", "--set", "3=1", "--set", "0=0.5", "--block", "100"};
  const auto render = [&](const std::string& plugin, const std::string& output) {
    std::vector<std::string> arguments{path("in.wav"), "-o", path(output), "--plugin", plugin};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const ToolResult run = runTool(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return readSound(path(output));
  };
  const Sound fromVst2 = render(vst2, "vst2.wav");
  const ToolResult vst2List = runTool({"--list", "--plugin", vst2});
  for (const std::string& plugin : {clapPath(), vst3Bundle(vst2)}) {
    SCOPED_TRACE(plugin);
    const Sound other = render(plugin, "other.wav");
    ASSERT_EQ(other.frames(), 20001u);
    ASSERT_EQ(other.samples.size(), fromVst2.samples.size());
    EXPECT_EQ(std::memcmp(other.samples.data(), fromVst2.samples.data(), other.samples.size() * sizeof(float)), 0);

    const ToolResult list = runTool({"--list", "--plugin", plugin});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(linesStarting(list.out, "program\t"), linesStarting(vst2List.out, "program\t"));
    EXPECT_EQ(linesStarting(list.out, "parameter\t").size(), 23u) << "the used parameters only";

    const ToolResult outside = runTool({path("in.wav"), "-o", path("x.wav"), "--plugin", plugin, "--set", "23=1"});
    EXPECT_NE(outside.status, 0) << "index 23 is no parameter of this format";
  }
}

// The tool run from inside a folder, as a user in it would.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

struct BareNameCase {
  const char* what;
  const char* name;      // given to --plugin
  std::string inFolder;  // the file of that name in the current folder, if any
  std::string message;   // empty when it loads
};

TEST_F(RenderClapTest, APluginsBareNameIsTheFileInTheCurrentFolder) {
  const char* vst2 = std::getenv("TORVIX_PLUGIN");
  ASSERT_TRUE(vst2);
  // The search path holds a torvix.so; a bare name never reaches it.
  const std::string searched = std::filesystem::path(vst2).parent_path().string();
  setenv("LD_LIBRARY_PATH", searched.c_str(), 1);
  const BareNameCase cases[] = {
      {"a .clap module", "torvix.clap", clapPath(), ""},
      {"a VST 2 library", "torvix.so", vst2, ""},
      {"a VST 2 library that is not here", "torvix.so", "", "cannot load the plug-in: ./torvix.so: "},
  };
  for (const BareNameCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path(c.name));
    if (!c.inFolder.empty()) std::filesystem::create_symlink(c.inFolder, path(c.name));
    const InFolder here(dir());
    const ToolResult run = runTool({"--list", "--plugin", c.name});
    if (c.message.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_NE(run.out.find("program\t7\tChaotic\n"), std::string::npos);
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find("torvix-render: " + c.message), std::string::npos) << run.err;
    }
  }
  unsetenv("LD_LIBRARY_PATH");
}

}  // namespace
}  // namespace torvix::test

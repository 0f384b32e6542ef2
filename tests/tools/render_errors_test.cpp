// Every way a torvix-render command can go wrong gives its reason and its
// exit status, writes no output, and never touches the input.
#include <sndfile.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/vst2/Module.h"
#include "host/vst2/Plugin.h"
#include "tests/tools/Scratch.h"
#include "tests/tools/SoundFiles.h"
#include "tests/tools/ToolRun.h"

namespace torvix::test {
namespace {

// The cases below use 1 when the command is well formed but a file or the plug-in fails it, and 2
// when the command line itself is wrong.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Binary mode keeps the bytes as they are on disk, so two results can be compared exactly. A file
// that cannot be opened gives an empty string.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fills the scratch folder, anew for each test, with one good input and with files that are each
// wrong in one way: three channels, no audio, a directory, cut short, or a link that leads
// nowhere.
class RenderErrorsTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    writeSound(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, testSound(2, 4000, 44100, 3));
    writeSound(path("three.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, testSound(3, 4000, 44100, 4));
    std::ofstream(path("text.wav")) << "not audio at all\n";
    std::filesystem::create_directory(path("folder.wav"));
    // Cut off after 2500 of their 44100 frames, their headers unchanged.
    writeShortened(path("short.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 2);
    writeShortened(path("short.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 1, 3);
    // A link may be made before its target exists, so the two can point at each other. The targets
    // are relative and resolve in the links' own folder, not in the current one.
    std::filesystem::create_symlink("loop-b.wav", path("loop-a.wav"));
    std::filesystem::create_symlink("loop-a.wav", path("loop-b.wav"));
    std::filesystem::create_symlink("self.wav", path("self.wav"));
  }

  // The samples come last in both formats, so cutting the file cuts them.
  void writeShortened(const std::string& file, int format, int channels, int sampleBytes) {
    writeSound(file, format, testSound(channels, 44100, 44100, 5));
    // The bytes of the 41600 frames to drop: 41600 * 2 * 2 = 166400 for short.wav and 41600 * 1 *
    // 3 = 124800 for short.aiff. sampleBytes must match the format's sample size, or the 2500
    // frames in the expected messages no longer hold.
    const auto missing = static_cast<std::uintmax_t>((44100 - 2500) * channels * sampleBytes);
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - missing);
  }
};

// One command line and what it must give. The message is searched for as a part of standard error,
// so one that ends in a colon and a space leaves the reason after it open.
struct ErrorCase {
  std::vector<std::string> arguments;  // "@" stands for the scratch folder
  int status;
  std::string message;  // "@" likewise
};

// Puts dir in place of each "@", as the folder is known only at run time: with dir "/tmp/a",
// "@/in.wav" becomes "/tmp/a/in.wav".
std::string expand(const std::string& text, const std::string& dir) {
  std::string out;
  for (char c : text) out += c == '@' ? dir : std::string(1, c);
  return out;
}

// All cases run in one folder, filled once before the first. That works because no command here
// may create out.wav or change the files the later cases need.
TEST_F(RenderErrorsTest, EachMistakeSaysWhatIsWrong) {
  // The name of 252 letters plus ".wav" has 256 bytes, one more than the 255 that Linux file
  // systems commonly allow. Index 8 for programs and 26 for parameters are the first values past
  // the end, as -1 is the first one before the start.
  const ErrorCase cases[] = {
      {{"@/missing.wav", "-o", "@/out.wav"}, kFailed, "cannot open input '@/missing.wav': No such file or directory"},
      {{"@/text.wav", "-o", "@/out.wav"}, kFailed, "cannot read input '@/text.wav': "},
      {{"@/folder.wav", "-o", "@/out.wav"}, kFailed, "input '@/folder.wav' is a directory"},
      {{"@/three.wav", "-o", "@/out.wav"},
       kFailed,
       "input '@/three.wav' has 3 channels; only mono and stereo files can be rendered"},
      {{"@/short.wav", "-o", "@/out.wav"},
       kFailed,
       "input '@/short.wav' ends after 2500 of the 44100 frames its header declares"},
      {{"@/short.aiff", "-o", "@/out.wav"},
       kFailed,
       "input '@/short.aiff' ends after 2500 of the 44100 frames its header declares"},
      {{"@/in.wav", "-o", "@/out.wav", "--frobnicate"}, kUsage, "unknown option '--frobnicate'"},
      {{"@/in.wav", "-o"}, kUsage, "-o needs a value"},
      {{"@/in.wav", "-o", "@/out.wav", "--program"}, kUsage, "--program needs a value"},
      {{"@/in.wav", "-o", "@/out.wav", "--set"}, kUsage, "--set needs a value"},
      {{"@/in.wav", "-o", "@/out.wav", "--block"}, kUsage, "--block needs a value"},
      {{"@/in.wav", "-o", "@/out.wav", "--plugin"}, kUsage, "--plugin needs a value"},
      {{"@/in.wav", "-o", "@/out.wav", "--program", "8"}, kUsage, "program 8 is outside 0..7"},
      {{"@/in.wav", "-o", "@/out.wav", "--program", "-1"}, kUsage, "program -1 is outside 0..7"},
      {{"@/in.wav", "-o", "@/out.wav", "--program", "2.5"}, kUsage, "--program needs a whole number, got '2.5'"},
      {{"@/in.wav", "-o", "@/out.wav", "--set", "26=0.5"}, kUsage, "parameter index 26 is outside 0..25"},
      {{"@/in.wav", "-o", "@/out.wav", "--set", "-1=0.5"}, kUsage, "parameter index -1 is outside 0..25"},
      {{"@/in.wav", "-o", "@/out.wav", "--set", "x=0.5"}, kUsage, "--set's INDEX needs a whole number, got 'x'"},
      {{"@/in.wav", "-o", "@/out.wav", "--set", "3=loud"}, kUsage, "parameter value 'loud' is not a number"},
      {{"@/in.wav", "-o", "@/out.wav", "--set", "3=nan"}, kUsage, "parameter value 'nan' is not a number"},
      {{"@/in.wav", "-o", "@/out.wav", "--set", "3="}, kUsage, "parameter value '' is not a number"},
      {{"@/in.wav", "-o", "@/out.wav", "--set", "3=1.5"}, kUsage, "parameter value 1.5 is outside 0..1"},
      {{"@/in.wav", "-o", "@/out.wav", "--set", "3"}, kUsage, "--set needs INDEX=VALUE, got '3'"},
      {{"@/in.wav", "-o", "@/out.wav", "--block", "0"}, kUsage, "block size 0 is outside 1..65536"},
      {{"@/in.wav"}, kUsage, "no output file given (-o OUTPUT)"},
      {{"@/in.wav", "-o", "@/out.mp3"},
       kUsage,
       "cannot tell the format of '@/out.mp3': give it the extension .wav, .flac, .aif or .aiff"},
      {{"@/in.wav", "@/in.wav", "-o", "@/out.wav"}, kUsage, "more than one INPUT: '@/in.wav'"},
      {{"--list", "@/in.wav"}, kUsage, "--list takes no INPUT"},
      {{"--write-default-input", "@/out.wav", "@/in.wav"}, kUsage, "--write-default-input takes no INPUT"},
      {{"@/in.wav", "-o", "@/no/such/folder/out.wav"}, kFailed, "cannot write output '@/no/such/folder/out.wav': "},
      {{"@/in.wav", "-o", "@/folder.wav"}, kFailed, "cannot write output '@/folder.wav': Is a directory"},
      {{"@/in.wav", "-o", "@/loop-a.wav"},
       kFailed,
       "cannot write output '@/loop-a.wav': its links lead round in a loop"},
      {{"@/in.wav", "-o", "@/self.wav"}, kFailed, "cannot write output '@/self.wav': its links lead round in a loop"},
      {{"@/in.wav", "-o", "@/" + std::string(252, 'x') + ".wav"},
       kFailed,
       "cannot write output '@/" + std::string(252, 'x') + ".wav': File name too long"},
      {{"@/in.wav", "-o", "@/out.wav", "--plugin", "@/missing.so"}, kFailed, "cannot load the plug-in: "},
      {{"@/in.wav", "-o", "@/out.wav", "--plugin", "@/text.wav"}, kFailed, "cannot load the plug-in: "},
  };
  for (const ErrorCase& c : cases) {
    std::vector<std::string> arguments;
    for (const std::string& a : c.arguments) arguments.push_back(expand(a, dir()));
    const std::string message = expand(c.message, dir());
    SCOPED_TRACE(message);
    const ToolResult run = runTool(arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find("torvix-render: " + message), std::string::npos) << run.err;
    // Checks both directions: the hint must appear after a usage error and must be absent after
    // any other failure.
    EXPECT_EQ(run.err.find("Try 'torvix-render --help'.") != std::string::npos, c.status == kUsage) << run.err;
    EXPECT_EQ(run.out, "");
    // Checked after every case, so that a file left behind is reported under the command that made
    // it.
    EXPECT_FALSE(std::filesystem::exists(path("out.wav")));
  }
  // Refused, not replaced by a file.
  for (const char* link : {"loop-a.wav", "loop-b.wav", "self.wav"})
    EXPECT_TRUE(std::filesystem::is_symlink(path(link)));
}

// Gives the input as the output under four spellings: its own path, a detour through a subfolder,
// a symbolic link and a hard link. Comparing path strings would find only the first, and resolving
// links would still miss the hard link, which shares nothing but the file itself.
TEST_F(RenderErrorsTest, TheInputIsNeverOverwritten) {
  const std::string before = contents(path("in.wav"));
  std::filesystem::create_directory(path("sub"));
  std::filesystem::create_symlink(path("in.wav"), path("link.wav"));
  std::filesystem::create_hard_link(path("in.wav"), path("hard.wav"));
  const std::string spellings[] = {path("in.wav"), path("sub/../in.wav"), path("link.wav"), path("hard.wav")};
  for (const std::string& output : spellings) {
    SCOPED_TRACE(output);
    const ToolResult run = runTool({path("in.wav"), "-o", output});
    EXPECT_EQ(run.status, kFailed);
    EXPECT_NE(run.err.find("torvix-render: the output '" + output + "' is the input file; it is never overwritten"),
              std::string::npos)
        << run.err;
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both contents on a failure, each
    // over 32000 bytes of samples (4000 frames * 2 channels * 4 bytes).
    EXPECT_TRUE(contents(path("in.wav")) == before);
  }
  // Through a link the other way round, too.
  EXPECT_EQ(runTool({path("link.wav"), "-o", path("in.wav")}).status, kFailed);
  EXPECT_TRUE(contents(path("in.wav")) == before);
}

TEST_F(RenderErrorsTest, HelpGoesToStandardOutput) {
  const ToolResult run = runTool({"--help"});
  EXPECT_EQ(run.status, 0);
  // rfind with position 0 can match only at the very start, so this tests a prefix and leaves the
  // rest of the help text free to change.
  EXPECT_EQ(run.out.rfind("Usage: torvix-render [OPTIONS] [INPUT] -o OUTPUT\n", 0), 0u) << run.out;
  EXPECT_EQ(run.err, "");
}

// Builds the expected list from the names the plug-in reports when loaded directly. The tool gets
// no --plugin here, so the test relies on its default having the same names as the plug-in in
// TORVIX_PLUGIN.
TEST_F(RenderErrorsTest, ListGivesThePluginsOwnNames) {
  const ToolResult run = runTool({"--list"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string error;
  const char* pluginPath = std::getenv("TORVIX_PLUGIN");
  auto module = host::Module::load(pluginPath ? pluginPath : "", error);
  ASSERT_TRUE(module) << error;
  auto plugin = host::Plugin::create(*module);
  ASSERT_TRUE(plugin);
  // Programs 0 to 7 come first, then parameters 0 to 25, with tabs between the fields. The whole
  // output is compared, so an extra line or another order fails as well.
  std::string expected;
  for (int i = 0; i < 8; ++i)
    expected += "program\t" + std::to_string(i) + "\t" + plugin->getProgramNameIndexed(i) + "\n";
  for (int i = 0; i < 26; ++i)
    expected += "parameter\t" + std::to_string(i) + "\t" + plugin->getParameterName(i) + "\n";
  EXPECT_EQ(run.out, expected);
  // Pins one name as fixed text, because the comparison above would also pass if the tool and the
  // plug-in agreed on a wrong one.
  EXPECT_NE(run.out.find("program\t7\tChaotic\n"), std::string::npos);
}

}  // namespace
}  // namespace torvix::test

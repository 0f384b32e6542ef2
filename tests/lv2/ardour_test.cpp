// Ardour's headless tools: its Lua session tool loads the plug-in by URI
// with each of its presets, and its export tool renders a session through it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/lv2/Bundle.h"
#include "formats/lv2/PortValue.h"
#include "model/Parameters.h"
#include "tests/lv2/ArdourTools.h"
#include "tests/lv2/BundlePath.h"
#include "tests/lv2/Process.h"
#include "tests/lv2/Vst2Reference.h"
#include "tests/tools/Scratch.h"
#include "tests/tools/SoundFiles.h"

namespace torvix::test {
namespace {

using namespace std::chrono_literals;

constexpr size_t kSessionFrames = 2 * 44100;  // the range the session script adds

class ArdourTest : public ScratchTest {
 protected:
  static void SetUpTestSuite() { putBundleOnLv2Path(); }
  void SetUp() override {
    ScratchTest::SetUp();
    // Ardour keeps its configuration under the home folder: the generator
    // and the export preset go there.
    setenv("HOME", dir().c_str(), 1);
    const std::filesystem::path config = std::filesystem::path(dir()) / ".config" / "ardour7";
    const std::filesystem::path scripts = TORVIX_ARDOUR_SCRIPTS;
    std::filesystem::create_directories(config / "scripts");
    std::filesystem::create_directories(config / "export");
    std::filesystem::copy_file(scripts / "song_sine.lua", config / "scripts" / "song_sine.lua");
    std::filesystem::copy_file(scripts / "float.preset", config / "export" / "float.preset");
  }

  // A session with the sine generator alone, or feeding the plug-in with
  // the preset of that label; what the script printed.
  // `controls` are INDEX=VALUE settings of Ardour's control inputs; the
  // plug-in is the LV2 bundle's unless another TYPE:ID is given.
  std::string makeSession(const std::string& name, const std::string& preset = "",
                          const std::vector<std::string>& controls = {},
                          const std::string& plugin = std::string("LV2:") + lv2::kPluginUri) {
    std::vector<std::string> arguments{script("session.lua"), path(name), name, plugin};
    if (!preset.empty()) arguments.push_back(preset);
    arguments.insert(arguments.end(), controls.begin(), controls.end());
    return runArdourLua(arguments);
  }

  Sound exportSession(const std::string& name) { return exportArdourSession(path(name), name, path(name + ".wav")); }

  // Two takes of the session's two seconds, exported one after the other
  // by one Ardour process.
  std::pair<Sound, Sound> exportTwice(const std::string& name) {
    const ProcessResult result =
        runProcess({"ardour7-lua", script("export_twice.lua"), path(name), name, path(name + "-takes")}, kArdourLimit);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.out.find("Error"), std::string::npos) << result.out;
    return {readSound(path(name + "-takes/take1.wav")), readSound(path(name + "-takes/take2.wav"))};
  }

  static std::string script(const char* name) { return (std::filesystem::path(TORVIX_ARDOUR_SCRIPTS) / name).string(); }

  Vst2Reference vst2;
};

TEST_F(ArdourTest, LoadsEveryPresetWithTheVst2ProgramsValues) {
  const std::vector<int> controls = vst2.namedParameters();
  for (int program = 0; program < vst2.plugin().effect().numPrograms; ++program) {
    const std::string label = vst2.plugin().getProgramNameIndexed(program);
    SCOPED_TRACE(label);
    auto reference = vst2.newInstance();
    reference->setProgram(program);
    std::istringstream lines(makeSession("program" + std::to_string(program), label));
    size_t values = 0;
    for (std::string word; lines >> word;) {
      if (word != "value") continue;
      int index = 0;
      double value = 0.0;
      lines >> index >> value;
      ++values;
      const int parameter = controls.at(static_cast<size_t>(index));
      EXPECT_EQ(static_cast<float>(value), lv2::portValue(parameter, reference->getParameter(parameter))) << index;
    }
    EXPECT_EQ(values, controls.size());
  }
}

TEST_F(ArdourTest, ExportsASessionThroughThePlugin) {
  makeSession("plain");
  makeSession("torvix", "Chimey");
  const Sound plain = exportSession("plain");
  const Sound processed = exportSession("torvix");
  ASSERT_EQ(plain.frames(), kSessionFrames);
  ASSERT_EQ(processed.frames(), kSessionFrames);
  ASSERT_EQ(processed.channels, 2);
  float peak = 0.0f;
  for (const float sample : processed.samples) {
    ASSERT_TRUE(std::isfinite(sample));
    peak = std::max(peak, std::fabs(sample));
  }
  EXPECT_GT(peak, 0.01f) << "the generator's sine came through";
  EXPECT_NE(processed.samples, plain.samples) << "the plug-in processed it";
}

// Ardour runs the instance between takes: in Free the second take's sweeps
// are elsewhere; following the song, both takes are the same bits. The LV2
// bundle first, then the VST 2 library, which Ardour's scanner indexes from
// ~/.lxvst.
TEST_F(ArdourTest, TwoExportsAreIdenticalWhenTheSweepsFollowTheSong) {
  const std::string sweepSync = std::to_string(lv2::kSweepSyncPort - lv2::kFirstControlPort) + "=";
  const struct {
    const char* mode;
    const char* value;
    bool identical;
  } cases[] = {{"free", "0", false}, {"song", "1", true}, {"tempo", "2", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    makeSession(c.mode, "Chimey", {sweepSync + c.value});
    const auto [first, second] = exportTwice(c.mode);
    ASSERT_EQ(first.frames(), kSessionFrames);
    ASSERT_EQ(second.frames(), kSessionFrames);
    EXPECT_EQ(first.samples == second.samples, c.identical);
  }
}

TEST_F(ArdourTest, TwoVst2ExportsAreIdenticalWhenTheSweepsFollowTheSong) {
  const std::filesystem::path folder = path(".lxvst");
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(vst2.path(), folder / "torvix.so");
  // Installed a while before the scan: Ardour takes a cache entry no newer
  // than the library for one made before the library changed.
  std::filesystem::last_write_time(folder / "torvix.so", std::filesystem::file_time_type::clock::now() - 60s);
  setenv("LXVST_PATH", folder.c_str(), 1);
  const ProcessResult scan = runProcess({"env", "LD_LIBRARY_PATH=/usr/lib/ardour7",
                                         "/usr/lib/ardour7/ardour-vst-scanner", "-v", (folder / "torvix.so").string()},
                                        kArdourLimit);
  ASSERT_EQ(scan.status, 0) << scan.out << scan.err;
  const struct {
    const char* mode;
    const char* value;
    bool identical;
  } cases[] = {{"vst2-free", "0", false}, {"vst2-song", "0.5", true}, {"vst2-tempo", "1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    makeSession(c.mode, "Chimey", {std::to_string(ParamSweepSync) + "=" + c.value}, "LXVST:Torvix");
    const auto [first, second] = exportTwice(c.mode);
    ASSERT_EQ(first.frames(), kSessionFrames);
    EXPECT_EQ(first.samples == second.samples, c.identical);
  }
}

}  // namespace
}  // namespace torvix::test

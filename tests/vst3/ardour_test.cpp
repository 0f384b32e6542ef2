// Ardour's headless tools with the VST 3 bundle: its scanner indexes the
// bundle where a user installs it, its Lua session tool loads the plug-in on
// a track, lists its program list and loads each of its programs, and its
// export tool renders a session through it.
//
// Ardour 7.3 selects a program by calling setParamNormalized on the program
// parameter while holding a lock its restartComponent takes again: the
// controller tells it of the new values only at its next call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "tests/lv2/ArdourTools.h"
#include "tests/lv2/Process.h"
#include "tests/lv2/Vst2Reference.h"
#include "tests/tools/Scratch.h"
#include "tests/tools/SoundFiles.h"
#include "tests/vst3/Vst3Fixture.h"

namespace torvix::test {
namespace {

using namespace std::chrono_literals;

constexpr size_t kSessionFrames = 2 * 44100;  // the range the session script adds
// Ardour's own tools; the scanner finds Ardour's libraries through the
// library path Ardour gives it.
constexpr const char* kArdourLibraries = "/usr/lib/ardour7";
constexpr const char* kProcessorId = "56535473505353746F72766978000000";

class ArdourVst3Test : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    // Ardour keeps its configuration and plug-in cache under the home
    // folder, and looks for VST 3 bundles in ~/.vst3.
    setenv("HOME", dir().c_str(), 1);
    std::filesystem::create_directories(path(".vst3"));
    std::filesystem::copy(vst3Path(), bundle(), std::filesystem::copy_options::recursive);
    // Installed a while before the scan: Ardour takes a cache entry no
    // newer than the bundle for one made before the bundle changed.
    const auto installed = std::filesystem::file_time_type::clock::now() - 60s;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(bundle()))
      std::filesystem::last_write_time(entry.path(), installed);
    std::filesystem::last_write_time(bundle(), installed);
    const ProcessResult scan = runProcess({"env", std::string("LD_LIBRARY_PATH=") + kArdourLibraries,
                                           std::string(kArdourLibraries) + "/ardour-vst3-scanner", "-v", bundle()},
                                          kArdourLimit);
    ASSERT_EQ(scan.status, 0) << scan.out << scan.err;
    scanned = scan.out + scan.err;
  }

  std::string bundle() const { return path(".vst3/Torvix.vst3"); }

  // A session with the sine generator alone, or feeding the plug-in with
  // that program; what the script printed.
  std::string makeSession(const std::string& name, const std::string& program = "",
                          const std::vector<std::string>& listed = {}) {
    std::vector<std::string> arguments{TORVIX_ARDOUR_VST3_SCRIPT, path(name), name};
    if (!program.empty()) arguments.push_back(program);
    arguments.insert(arguments.end(), listed.begin(), listed.end());
    return runArdourLua(arguments);
  }

  Sound exportSession(const std::string& name) { return exportArdourSession(path(name), name, path(name + ".wav")); }

  // The plug-in's controls as the saved session holds them, by name.
  std::map<std::string, double> pluginControls(const std::string& name) const {
    std::stringstream text;
    text << std::ifstream(path(name) + "/" + name + ".ardour").rdbuf();
    const std::string session = text.str();
    const size_t start = session.find(std::string("type=\"vst3\" unique-id=\"") + kProcessorId + "\"");
    if (start == std::string::npos) return {};
    const size_t end = session.find("</Processor>", start);
    static const std::regex control("<Controllable name=\"([^\"]*)\"[^>]* value=\"([^\"]*)\" parameter=");
    std::map<std::string, double> controls;
    for (std::sregex_iterator found(session.begin() + static_cast<std::ptrdiff_t>(start),
                                    session.begin() + static_cast<std::ptrdiff_t>(end), control);
         found != std::sregex_iterator(); ++found)
      controls[(*found)[1].str()] = std::stod((*found)[2].str());
    return controls;
  }

  std::string scanned;
  Vst2Reference vst2;
};

TEST_F(ArdourVst3Test, TheScannerFindsTheEffectUnderItsVst2DerivedId) {
  EXPECT_NE(scanned.find("Found Plugin: Torvix"), std::string::npos) << scanned;
  EXPECT_NE(scanned.find(std::string("uid=\"") + kProcessorId + "\""), std::string::npos) << scanned;
  EXPECT_NE(scanned.find("vendor=\"Quillmox\""), std::string::npos) << scanned;
  EXPECT_NE(scanned.find("n_inputs=\"2\" n_outputs=\"2\""), std::string::npos) << scanned;
  EXPECT_EQ(scanned.find("Skipping non-effect class: Audio Module Class"), std::string::npos);
}

// Ardour lists the program list's entries as the plug-in's programs; each
// one loaded, the 22 parameters Ardour holds (and saves) under the VST 2
// names are that program's VST 2 values.
TEST_F(ArdourVst3Test, LoadsEveryProgramWithItsVst2Values) {
  host::Plugin& names = vst2.plugin();
  std::vector<std::string> programs;
  for (int program = 0; program < names.effect().numPrograms; ++program)
    programs.push_back(names.getProgramNameIndexed(program));
  for (int program = 0; program < names.effect().numPrograms; ++program) {
    const std::string& label = programs.at(static_cast<size_t>(program));
    SCOPED_TRACE(label);
    const std::string name = "program" + std::to_string(program);
    std::istringstream lines(makeSession(name, label, programs));
    std::vector<std::string> listed;
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string kind, uri, entry;
      words >> kind >> uri;
      if (kind != "program") continue;
      std::getline(words >> std::ws, entry);
      EXPECT_NE(uri.find(kProcessorId), std::string::npos) << uri;
      listed.push_back(entry);
    }
    EXPECT_EQ(listed, programs) << "every program of the plug-in's own list, by name";
    auto reference = vst2.newInstance();
    reference->setProgram(program);
    const std::map<std::string, double> held = pluginControls(name);
    size_t values = 0;
    for (int i = 0; i < 22; ++i) {
      const auto control = held.find(names.getParameterName(i));
      if (control == held.end()) continue;
      EXPECT_EQ(static_cast<float>(control->second), reference->getParameter(i)) << control->first;
      ++values;
    }
    EXPECT_EQ(values, 22u) << "the 22 parameters under their VST 2 names";
  }
}

TEST_F(ArdourVst3Test, ExportsASessionThroughThePlugin) {
  makeSession("plain");
  // A program other than the start program: a program change on the way.
  makeSession("torvix", vst2.plugin().getProgramNameIndexed(0));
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

}  // namespace
}  // namespace torvix::test

// Debian's own LV2 tools on the built bundle: the validator, the listing
// tools, and lv2apply, which loads the DSP library as any host does and
// must give the VST 2 build's audio bit for bit.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "formats/lv2/Bundle.h"
#include "formats/lv2/PortValue.h"
#include "model/ParameterModel.h"
#include "tests/lv2/BundlePath.h"
#include "tests/lv2/PortValues.h"
#include "tests/lv2/Process.h"
#include "tests/lv2/Vst2Reference.h"
#include "tests/tools/Scratch.h"
#include "tests/tools/SoundFiles.h"

namespace torvix::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kToolLimit = 60s;

// Looks at the bundle folder itself, not at folders below it, and returns the files in whatever
// order the file system lists them.
std::vector<std::string> bundleTtlFiles() {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(bundleDir()))
    if (entry.path().extension() == ".ttl") files.push_back(entry.path().string());
  return files;
}

class DebianToolsTest : public ScratchTest {
 protected:
  // Runs once per test suite, before its first test; Lv2applyTest inherits it. The tools started
  // later find the plug-in by its URI alone, so the path has to be set before any of them runs.
  static void SetUpTestSuite() { putBundleOnLv2Path(); }
  Vst2Reference vst2;
};

TEST_F(DebianToolsTest, ValidatorFindsNoErrorInTheBundle) {
  std::vector<std::string> command{"lv2_validate"};
  const std::vector<std::string> files = bundleTtlFiles();
  // Fixes the count first, so that a missing file fails here and the validator cannot pass by
  // being given less to check.
  ASSERT_EQ(files.size(), 3u) << "manifest, plug-in and presets";
  command.insert(command.end(), files.begin(), files.end());
  const ProcessResult result = runProcess(command, kToolLimit);
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  // The summary is looked for in both streams, so it does not matter which of them the tool prints
  // it to.
  EXPECT_NE((result.out + result.err).find("Found 0 errors"), std::string::npos) << result.out << result.err;
}

TEST_F(DebianToolsTest, Lv2lsListsThePluginByUriAndName) {
  const ProcessResult uris = runProcess({"lv2ls"}, kToolLimit);
  ASSERT_EQ(uris.status, 0) << uris.err;
  // The line breaks around the URI make this a match of a whole line, so a longer URI that merely
  // contains this one does not count. The one put before the output lets the first line match too.
  EXPECT_NE(("\n" + uris.out).find(std::string("\n") + lv2::kPluginUri + "\n"), std::string::npos) << uris.out;
  const ProcessResult names = runProcess({"lv2ls", "-n"}, kToolLimit);
  EXPECT_NE(("\n" + names.out).find("\nTorvix\n"), std::string::npos) << names.out;
}

// lv2bench runs the plug-in with its default values in blocks of any size;
// only that it runs to its end counts here (speed is measured in bench/).
TEST_F(DebianToolsTest, Lv2benchRunsThePluginInBlocksOfEverySize) {
  for (const char* block : {"1", "31", "4096"}) {
    SCOPED_TRACE(std::string("blocks of ") + block);
    const ProcessResult result = runProcess({"lv2bench", "-n", "20000", "-b", block, lv2::kPluginUri}, kToolLimit);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(lv2::kPluginUri), std::string::npos) << result.out << result.err;
  }
}

// lv2info's report: the plug-in's header fields, its presets and one map of
// fields per port (a field's continuation lines joined to it).
struct Lv2Info {
  std::map<std::string, std::string> fields;
  std::set<std::string> presets;
  // In the order of the report, which the tests take for the port index: ports[0] is the first
  // audio input.
  std::vector<std::map<std::string, std::string>> ports;
};

std::string trimmed(const std::string& text) {
  // Text of blanks alone has no first character to keep and gives an empty string. Otherwise both
  // ends are kept: for two spaces, "a b" and a tab, first is 2 and last is 4, so 3 characters are
  // copied.
  const size_t first = text.find_first_not_of(" \t");
  const size_t last = text.find_last_not_of(" \t");
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// Reads line by line with two pieces of state: the key that continuation lines belong to, and
// whether a port has begun. Until the first "Port N:" line, values go to the presets or the header
// fields; from there on, everything goes to the port begun last.
Lv2Info parseLv2Info(const std::string& report) {
  Lv2Info info;
  std::istringstream lines(report);
  std::string key;
  for (std::string line; std::getline(lines, line);) {
    const std::string text = trimmed(line);
    if (text.empty()) {
      // A blank line ends the field, so that text after it is not joined to the key before it.
      key.clear();
      continue;
    }
    if (text.rfind("Port ", 0) == 0 && text.back() == ':') {
      info.ports.emplace_back();
      key.clear();
      continue;
    }
    const size_t colon = text.find(':');
    const bool keyed = colon != std::string::npos && text.compare(colon, 3, "://") != 0;
    if (keyed) key = text.substr(0, colon);
    const std::string value = trimmed(keyed ? text.substr(colon + 1) : text);
    if (!info.ports.empty()) {
      // Continuation lines are joined with one space. A key whose own line has no value leaves the
      // field empty, so the first continuation gets no space in front of it.
      std::string& field = info.ports.back()[key];
      field += (field.empty() ? "" : " ") + value;
    } else if (key == "Presets") {
      if (!value.empty()) info.presets.insert(value);
    } else {
      info.fields.emplace(key, value);  // the first one: the plug-in's, not its UI's
    }
  }
  return info;
}

TEST_F(DebianToolsTest, Lv2infoShowsTheVst2PluginsIdentityPortsAndPrograms) {
  const ProcessResult result = runProcess({"lv2info", lv2::kPluginUri}, kToolLimit);
  ASSERT_EQ(result.status, 0) << result.err;
  const Lv2Info info = parseLv2Info(result.out);

  EXPECT_EQ(info.fields.at("Name"), vst2.plugin().getEffectName());
  EXPECT_EQ(info.fields.at("Author"), vst2.plugin().getVendorString());
  const std::string pluginClass = info.fields.at("Class");
  EXPECT_TRUE(pluginClass == "Phaser Plugin" || pluginClass == "Delay Plugin") << pluginClass;
  EXPECT_NE(result.out.find("http://lv2plug.in/ns/extensions/ui#X11UI"), std::string::npos);
  EXPECT_NE(result.out.find(std::string("torvix.lv2/") + lv2::kUiBinary), std::string::npos);

  // Compared as sets: the order in which the tool lists the presets does not matter, but a missing
  // or an extra name fails.
  std::set<std::string> programs;
  for (int p = 0; p < vst2.plugin().effect().numPrograms; ++p) programs.insert(vst2.plugin().getProgramNameIndexed(p));
  EXPECT_EQ(info.presets, programs);

  const std::vector<int> named = vst2.namedParameters();
  // The layout the port indexes below rely on: the audio ports first, then one control port for
  // each named parameter, then the time port as the last.
  ASSERT_EQ(info.ports.size(), lv2::kTimePort + 1);
  ASSERT_EQ(lv2::kTimePort, lv2::kFirstControlPort + named.size());
  // One entry for each port below kFirstControlPort, inputs before outputs. The loop indexes this
  // array by port, so another audio port needs another entry here.
  const char* audio[] = {"InputPort", "InputPort", "OutputPort", "OutputPort"};
  for (uint32_t port = 0; port < lv2::kFirstControlPort; ++port) {
    EXPECT_NE(info.ports[port].at("Type").find("AudioPort"), std::string::npos) << port;
    EXPECT_NE(info.ports[port].at("Type").find(audio[port]), std::string::npos) << port;
  }
  std::set<std::string> symbols;
  for (const int i : named) {
    SCOPED_TRACE("parameter " + std::to_string(i));
    const auto& port = info.ports.at(lv2::controlPortOf(i));
    EXPECT_NE(port.at("Type").find("ControlPort"), std::string::npos);
    EXPECT_NE(port.at("Type").find("InputPort"), std::string::npos);
    EXPECT_EQ(port.at("Name"), vst2.plugin().getParameterName(i));
    // The insertion reports false for a symbol already in the set, so two ports sharing a symbol
    // fail here.
    EXPECT_TRUE(symbols.insert(port.at("Symbol")).second) << port.at("Symbol");
    // The report is compared as text, so the expected number is written with six decimals like the
    // tool's: -10 becomes "-10.000000".
    const auto shown = [](float value) {
      char text[32];
      std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
      return std::string(text);
    };
    EXPECT_EQ(port.at("Minimum"), shown(lv2::portValue(i, 0.0f)));
    EXPECT_EQ(port.at("Maximum"), shown(lv2::portValue(i, 1.0f)));
    EXPECT_EQ(port.at("Default"), shown(lv2::portValue(i, vst2.startValue(i))));
    // Rates along a logarithmic scale with Off at the bottom, whole stages,
    // Sweep Sync a choice of its modes.
    const ParameterLaw::Kind kind = parameterRow(i)->law.kind();
    // A port without properties may have no such field at all, so it is looked up with find; at()
    // would throw.
    const auto properties = port.find("Properties");
    const std::string listed = properties == port.end() ? "" : properties->second;
    // Each comparison works both ways: the property has to be listed for the kinds named and has
    // to be absent for the others.
    EXPECT_EQ(listed.find("port-props#logarithmic") != std::string::npos, kind == ParameterLaw::Kind::SweepSpeed);
    const bool choice = kind == ParameterLaw::Kind::SweepSync;
    EXPECT_EQ(listed.find("lv2core#integer") != std::string::npos, kind == ParameterLaw::Kind::StageCount || choice);
    EXPECT_EQ(listed.find("lv2core#enumeration") != std::string::npos, choice);
    if (choice) {
      for (const char* mode : {"0.0 = \"Free\"", "1.0 = \"Song\"", "2.0 = \"Tempo\""})
        EXPECT_NE(port.at("Scale Points").find(mode), std::string::npos) << mode;
    }
    if (kind == ParameterLaw::Kind::SweepSpeed) {
      // The Off rate is 55/2048 = 0.02685546875, here rounded to eight significant digits. The
      // whole field is compared, so a second scale point on a rate port would fail.
      EXPECT_EQ(port.at("Scale Points"), "0.026855469 = \"Off\"");
    }
  }
}

std::vector<float> samplesOf(const std::string& path) { return readSound(path).samples; }

// lv2apply runs the plug-in one frame per call, with separate input and
// output buffers; torvix-render drives the VST 2 build in blocks of one.
class Lv2applyTest : public DebianToolsTest {
 protected:
  void SetUp() override {
    DebianToolsTest::SetUp();
    // Two channels and two seconds at 44100 Hz. Written anew for each test, in the test's own
    // folder, and read by both renderers. Float samples keep the input from being rounded to whole
    // numbers on the way.
    writeSound(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, testSound(2, 2 * 44100, 44100, 14));
  }

  // Takes pairs of port symbol and value, the value in the port's unit and as text. The output
  // file is overwritten by the next call, which is why the samples are read before returning.
  std::vector<float> lv2apply(const std::vector<std::pair<std::string, std::string>>& controls) {
    std::vector<std::string> command{"lv2apply", "-i", path("in.wav"), "-o", path("lv2.wav")};
    for (const auto& [symbol, value] : controls) command.insert(command.end(), {"-c", symbol, value});
    command.push_back(lv2::kPluginUri);
    const ProcessResult result = runProcess(command, kToolLimit);
    EXPECT_EQ(result.status, 0) << result.err;
    return samplesOf(path("lv2.wav"));
  }

  // Blocks of one frame match the way lv2apply calls the plug-in, so both builds see the same
  // sequence of calls. The library is passed by path, so this is the same VST 2 build that the
  // vst2 member asks about.
  std::vector<float> torvixRender(const std::vector<std::string>& options) {
    std::vector<std::string> command{TORVIX_RENDER_PATH, path("in.wav"), "-o", path("vst2.wav"), "--block", "1",
                                     "--plugin",         vst2.path()};
    command.insert(command.end(), options.begin(), options.end());
    const ProcessResult result = runProcess(command, kToolLimit);
    EXPECT_EQ(result.status, 0) << result.err;
    return samplesOf(path("vst2.wav"));
  }
};

// Stricter than ==: 0.0 and -0.0 differ, while a NaN equals a NaN of the same bits. The sizes are
// compared first because memcmp reads a's length from both.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST_F(Lv2applyTest, EveryPresetRendersAsTheVst2ProgramOfItsName) {
  const std::vector<PortValues> presets = portValuesIn(bundleDir() + "/presets.ttl");
  // Without this, an empty or short list of presets would pass, since the loop checks only what it
  // finds.
  ASSERT_EQ(static_cast<int>(presets.size()), vst2.plugin().effect().numPrograms);
  for (const PortValues& preset : presets) {
    SCOPED_TRACE(preset.label);
    const int program = vst2.programNamed(preset.label);
    ASSERT_GE(program, 0);
    const std::vector<float> lv2 = lv2apply(preset.values);
    const std::vector<float> reference = torvixRender({"--program", std::to_string(program)});
    // Two channels of 2 * 44100 frames are 176400 samples. Checked before the comparison, since
    // two empty results would also count as the same bits.
    ASSERT_EQ(lv2.size(), 2u * 2 * 44100);
    EXPECT_TRUE(sameBits(lv2, reference));
  }
}

TEST_F(Lv2applyTest, ValuesGivenOnTheCommandLineRenderAsTheSameVst2Parameters) {
  // 16 stages, no limiter threshold, full dry and two sweeps stopped (Off,
  // the slowest rate): the ends of the ranges in their units, on top of the
  // start program's values.
  const std::vector<float> lv2 = lv2apply({{"bands", "16"},
                                           {"limit", "-10"},
                                           {"dry", "0"},
                                           {"initial_in_delay_speed", "0.02685546875"},
                                           {"final_out_delay_speed", "0.02685546875"}});
  // The same five settings by parameter index, in the 0..1 range: 16 stages are the top of
  // parameter 3, hence 3=1; a limit of -10 is the bottom of parameter 2, hence 2=0; a dry level of
  // 0 is the top of parameter 1. Rates 14 and 21 are Off at 0.
  const std::vector<float> reference =
      torvixRender({"--set", "3=1", "--set", "2=0", "--set", "1=1", "--set", "14=0", "--set", "21=0"});
  EXPECT_TRUE(sameBits(lv2, reference));
}

}  // namespace
}  // namespace torvix::test

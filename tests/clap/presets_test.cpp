// The eight programs as factory presets: listed by the preset-discovery
// factory without an instance, loaded by their keys with the values and
// names the VST 2 build gives the same programs.
#include <string>
#include <vector>

#include "formats/clap/abi/PresetDiscovery.h"
#include "host/clap/ClapPresetIndex.h"
#include "tests/clap/ClapFixture.h"

namespace torvix::test {
namespace {

// Lists the factory presets from the module alone, then loads each by the key found in that list
// and compares the outcome with the VST 2 program of the same number. The order of the list
// therefore matters: preset i has to be program i. Loads are judged by the parameter values and by
// what the plug-in reported to the host, failed ones by the unchanged saved state.
TEST_F(ClapBesideVst2Test, FactoryPresetsAreTheVst2Programs) {
  std::string error;
  const auto index = host::indexPresets(*clapModule, error);
  ASSERT_TRUE(index) << error;
  ASSERT_EQ(index->locations.size(), 1u);
  const host::ClapPresetLocation& location = index->locations[0];
  EXPECT_EQ(location.kind, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN);
  EXPECT_FALSE(location.hasLocation) << "presets inside the plug-in have no path";
  EXPECT_EQ(location.flags, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
  EXPECT_FALSE(location.name.empty());
  EXPECT_TRUE(index->errors.empty());

  auto vst2 = newVst2();
  ASSERT_TRUE(vst2);
  ASSERT_EQ(index->presets.size(), 8u);
  for (int32_t i = 0; i < 8; ++i) {
    const host::ClapPresetEntry& preset = index->presets[static_cast<size_t>(i)];
    EXPECT_EQ(preset.name, vst2->getProgramNameIndexed(i));
    EXPECT_TRUE(preset.hasLoadKey) << "mandatory inside a container";
    // The plug-in format and the plug-in's id, joined by a colon.
    EXPECT_EQ(preset.pluginIds, std::vector<std::string>{"clap:com.quillmox.torvix"});
  }
}

TEST_F(ClapBesideVst2Test, LoadingAPresetSetsItsValuesAsVst2SelectsIt) {
  std::string error;
  const auto index = host::indexPresets(*clapModule, error);
  ASSERT_TRUE(index) << error;
  auto clap = newClap();
  ASSERT_TRUE(clap);
  // One CLAP instance takes all eight presets in turn, so a value that a load fails to overwrite
  // would remain from the preset before; the VST 2 side starts fresh each time.
  for (int32_t i = 0; i < 8; ++i) {
    const std::string& key = index->presets[static_cast<size_t>(i)].loadKey;
    auto vst2 = newVst2();
    ASSERT_TRUE(vst2);
    vst2->setProgram(i);
    // Forgets the reports of the previous round, so that the lists below can be compared as
    // exactly one load and one rescan.
    clap->clearRequests();
    ASSERT_TRUE(clap->loadPreset(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, key.c_str())) << key;
    for (clap_id id = 0; id < 22; ++id)
      EXPECT_EQ(clap->paramValue(id), static_cast<double>(vst2->getParameter(static_cast<int32_t>(id))))
          << "preset " << i << ", parameter " << id;
    const host::ClapRequests asked = clap->requests();
    EXPECT_EQ(asked.presetsLoaded, std::vector<std::string>{key});
    EXPECT_EQ(asked.rescans, std::vector<uint32_t>{CLAP_PARAM_RESCAN_VALUES});
  }
}

TEST_F(ClapTest, LoadingWhatIsNoPresetFailsAndChangesNothing) {
  auto clap = newClap();
  ASSERT_TRUE(clap);
  // The whole saved state is compared, which also catches a change to the current program or to
  // the stored bank that the 22 values would not show.
  const auto before = clap->saveState();
  struct Case {
    uint32_t kind;
    const char* location;
    const char* key;
  };
  // Keys must match exactly: "8" is the first past the eight programs, and "01" would read as 1 if
  // it were merely parsed as a number. Presets inside the plug-in take no location, and files are
  // not accepted.
  for (const Case& c : {Case{CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "8"},
                        Case{CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "-1"},
                        Case{CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "01"},
                        Case{CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, ""},
                        Case{CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr},
                        Case{CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, "presets", "1"},
                        Case{CLAP_PRESET_DISCOVERY_LOCATION_FILE, "torvix.preset", nullptr}}) {
    clap->clearRequests();
    EXPECT_FALSE(clap->loadPreset(c.kind, c.location, c.key)) << (c.key ? c.key : "(null)");
    // Every refusal has to reach the host as exactly one error, in addition to the false return.
    EXPECT_EQ(clap->requests().presetErrors.size(), 1u);
    EXPECT_TRUE(clap->requests().presetsLoaded.empty());
  }
  EXPECT_EQ(clap->saveState(), before);
}

}  // namespace
}  // namespace torvix::test

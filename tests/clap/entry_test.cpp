// The module as a host meets it before any instance: the entry, its counted
// init, the factories and the one descriptor.
#include <cstring>
#include <string>
#include <vector>

#include "formats/clap/abi/PresetDiscovery.h"
#include "model/ProductIdentity.h"
#include "tests/clap/ClapFixture.h"

namespace torvix::test {
namespace {

// Questions the loaded module through its C entry points, mostly before any instance is at work.
// The entry hands out factories by id, the plug-in factory describes its single plug-in, and
// creation is tried with wrong ids, a null host and a host of an incompatible version. Most cases
// need only the module that the fixture has loaded; a few create an instance to show that the
// module still works or to borrow a valid host pointer.
TEST_F(ClapTest, EntryIsACompatibleVersion) {
  const clap_version_t v = clapModule->entry().clap_version;
  EXPECT_EQ(v.major, 1u);
  EXPECT_GE(v.minor, 2u);
}

TEST_F(ClapTest, NestedInitAndDeinitKeepTheModuleUsable) {
  const clap_plugin_entry_t& entry = clapModule->entry();
  // The module was initialised once by the loader; two more, then undone.
  ASSERT_TRUE(entry.init(clapModule->path().c_str()));
  // The count now stands at three; the two calls below bring it back to the loader's one, so the
  // module must still create instances.
  ASSERT_TRUE(entry.init(clapModule->path().c_str()));
  entry.deinit();
  entry.deinit();
  auto instance = newClap();
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->paramCount(), 23u);
}

TEST_F(ClapTest, FactoriesByIdAndNothingForOtherIds) {
  EXPECT_NE(clapModule->factory("clap.plugin-factory"), nullptr);
  const void* presets = clapModule->factory("clap.preset-discovery-factory/2");
  EXPECT_NE(presets, nullptr);
  // The draft id is an alias: it must give the very same factory, not merely one that works.
  EXPECT_EQ(clapModule->factory("clap.preset-discovery-factory/draft-2"), presets);
  // Near misses, one character short or without the version suffix, show that ids are compared
  // whole and not by prefix.
  for (const char* id : {"", "clap.plugin-factory/2", "clap.plugin-factor", "clap.preset-discovery-factory"})
    EXPECT_EQ(clapModule->factory(id), nullptr) << id;
  EXPECT_EQ(clapModule->entry().get_factory(nullptr), nullptr);
}

TEST_F(ClapTest, OneDescriptorNamesTorvix) {
  const clap_plugin_factory_t* factory = clapModule->pluginFactory();
  ASSERT_TRUE(factory);
  ASSERT_EQ(factory->get_plugin_count(factory), 1u);
  // With a count of 1, index 1 is the first one out of range.
  EXPECT_EQ(factory->get_plugin_descriptor(factory, 1), nullptr);
  EXPECT_EQ(factory->get_plugin_descriptor(factory, UINT32_MAX), nullptr);
  const clap_plugin_descriptor_t* d = factory->get_plugin_descriptor(factory, 0);
  ASSERT_TRUE(d);
  EXPECT_TRUE(clap_version_is_compatible(d->clap_version));
  EXPECT_STREQ(d->id, "com.quillmox.torvix");
  EXPECT_STREQ(d->name, product::kName);
  EXPECT_STREQ(d->vendor, product::kVendor);
  ASSERT_TRUE(d->version);
  EXPECT_STREQ(d->version, product::kVersionText);
  for (const char* text : {d->url, d->manual_url, d->support_url, d->description}) EXPECT_TRUE(text);
  std::vector<std::string> features;
  // The feature list has no length; a null pointer ends it.
  for (const char* const* f = d->features; f && *f; ++f) features.emplace_back(*f);
  EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "stereo", "phaser", "delay"}));
}

TEST_F(ClapTest, FactoryRefusesOtherIdsAndIncompatibleHosts) {
  const clap_plugin_factory_t* factory = clapModule->pluginFactory();
  ASSERT_TRUE(factory);
  // Lends its valid host to the calls below, so that a refusal there can only come from the id.
  auto probe = newClap();
  ASSERT_TRUE(probe);
  for (const char* id : {"com.quillmox.torvi", "com.quillmox.torvix2", "", "Torvix"})
    EXPECT_EQ(factory->create_plugin(factory, probe->host(), id), nullptr) << id;
  EXPECT_EQ(factory->create_plugin(factory, probe->host(), nullptr), nullptr);
  // The reverse case: the right id, but no host.
  EXPECT_EQ(factory->create_plugin(factory, nullptr, "com.quillmox.torvix"), nullptr);
  EXPECT_EQ(host::ClapInstance::create(*clapModule, {clap_version_t{0, 9, 0}}), nullptr) << "a pre-release host";
}

TEST_F(ClapTest, CreatingAnInstanceCallsNoHostFunction) {
  auto instance = host::ClapInstance::create(*clapModule);
  ASSERT_TRUE(instance);
  // Read before init(), because CLAP forbids a plug-in to call the host while it is being created.
  const host::ClapRequests asked = instance->requests();
  EXPECT_EQ(asked.restart + asked.process + asked.callback + asked.flush + asked.markDirty, 0);
  EXPECT_TRUE(asked.log.empty());
  EXPECT_TRUE(instance->init());
}

}  // namespace
}  // namespace torvix::test

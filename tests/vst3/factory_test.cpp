// The module as a host meets it before any instance: the factory, its two
// classes with the IDs hosts derive from the VST 2 build, and the objects
// its classes make.
#include <cstring>
#include <string>

#include "formats/vst3/abi/Factory.h"
#include "model/ProductIdentity.h"
#include "tests/vst3/Vst3Fixture.h"

namespace torvix::test {
namespace {

// 'VST' + 'sPSS' + "torvix" and 'VSE' + the same: the rule hosts use to
// find the VST 3 class that replaces a VST 2 plug-in.
const vst3::Uid kProcessorId = vst3::toUid(0x56535473, 0x50535374, 0x6F727669, 0x78000000);
// Differs from the processor's ID in a single byte, the third: 0x45 ('E') where that one has 0x54
// ('T'). The name ends at the 0x78, so the last three bytes are zero padding in both IDs.
const vst3::Uid kControllerId = vst3::toUid(0x56534573, 0x50535374, 0x6F727669, 0x78000000);

TEST_F(Vst3Test, FactoryIsTheVendorsAndUnicode) {
  const auto info = vst3Module->factoryInfo();
  // Stops here on an empty result, since the next lines read through it.
  ASSERT_TRUE(info);
  EXPECT_STREQ(info->vendor, product::kVendor);
  EXPECT_TRUE(info->flags & vst3::kFactoryUnicode);
  EXPECT_TRUE(host::queryInterface<vst3::IPluginFactory3>(vst3Module->factory()));
}

TEST_F(Vst3Test, AnEffectClassAndItsControllerClass) {
  const auto classes = vst3Module->classes();
  // Fatal on purpose: the references below index the first two entries. The order counts too, the
  // effect first and its controller second.
  ASSERT_EQ(classes.size(), 2u);
  const host::Vst3ClassInfo& effect = classes[0];
  const host::Vst3ClassInfo& controller = classes[1];
  EXPECT_EQ(effect.cid, kProcessorId);
  EXPECT_EQ(effect.category, vst3::kAudioEffectClass);
  EXPECT_EQ(effect.name, product::kName);
  EXPECT_EQ(effect.vendor, product::kVendor) << "hosts show the class's vendor";
  // rfind with position 0 can match at the start and nowhere else, so this is a "starts with" test
  // that lets further subcategories follow.
  EXPECT_EQ(effect.subCategories.rfind("Fx|Modulation", 0), 0u) << effect.subCategories;
  EXPECT_EQ(effect.cardinality, vst3::kManyInstances);
  // The dot closes the number: without it a product version of 1 would also accept a text such as
  // "10.2".
  EXPECT_EQ(effect.version.rfind(std::to_string(product::kVersion) + ".", 0), 0u) << effect.version;
  EXPECT_EQ(effect.sdkVersion.rfind("VST 3.", 0), 0u) << effect.sdkVersion;
  EXPECT_EQ(controller.cid, kControllerId);
  EXPECT_EQ(controller.category, vst3::kComponentControllerClass);
  EXPECT_EQ(controller.vendor, product::kVendor);

  // The older infos say the same.
  vst3::PClassInfo info{};
  vst3::PClassInfo2 info2{};
  auto factory2 = host::queryInterface<vst3::IPluginFactory2>(vst3Module->factory());
  ASSERT_TRUE(factory2);
  // Each older getter must describe the same class at the same index as the newest info does. The
  // subcategories are compared with the second struct alone, because the first has no such field.
  for (vst3::int32 i = 0; i < 2; ++i) {
    ASSERT_EQ(vst3Module->factory()->getClassInfo(i, &info), vst3::kResultOk);
    ASSERT_EQ(factory2->getClassInfo2(i, &info2), vst3::kResultOk);
    EXPECT_TRUE(classes[static_cast<size_t>(i)].cid.matches(info.cid));
    EXPECT_TRUE(classes[static_cast<size_t>(i)].cid.matches(info2.cid));
    EXPECT_EQ(classes[static_cast<size_t>(i)].name, info.name);
    EXPECT_EQ(classes[static_cast<size_t>(i)].subCategories, info2.subCategories);
  }
  // 2 is the first index past the end, -1 catches a check of the upper bound alone, and 1000 lies
  // far outside.
  for (vst3::int32 index : {2, -1, 1000}) {
    EXPECT_EQ(vst3Module->factory()->getClassInfo(index, &info), vst3::kInvalidArgument) << index;
    EXPECT_EQ(factory2->getClassInfo2(index, &info2), vst3::kInvalidArgument) << index;
  }
}

TEST_F(Vst3Test, CreateInstanceAnswersOnlyItsClassesAndInterfaces) {
  vst3::IPluginFactory* factory = vst3Module->factory();
  // Pointing obj at itself gives it a value that is not null, so the check after the call proves
  // that the factory cleared it. It is set again before each refusal for the same reason.
  void* obj = &obj;
  vst3::Uid other = kProcessorId;
  // Byte 15 is zero in the real ID, so this unknown class differs from the processor in its last
  // byte alone. A comparison that stopped early would take it for a match.
  other.bytes[15] = 1;
  EXPECT_EQ(factory->createInstance(other.bytes, vst3::IComponent::iid.bytes, &obj), vst3::kNoInterface);
  EXPECT_EQ(obj, nullptr);
  obj = &obj;
  // A known class asked for an interface it lacks, as opposed to the unknown class above.
  EXPECT_EQ(factory->createInstance(kProcessorId.bytes, vst3::IBStream::iid.bytes, &obj), vst3::kNoInterface);
  EXPECT_EQ(obj, nullptr);
  obj = &obj;
  EXPECT_EQ(factory->createInstance(kControllerId.bytes, vst3::IComponent::iid.bytes, &obj), vst3::kNoInterface);
  EXPECT_EQ(obj, nullptr);

  // The processor by either of its interfaces, with one identity.
  auto component = vst3Module->create<vst3::IComponent>(kProcessorId);
  // This is a second object, not another view of the first. The identity check below therefore
  // starts both of its queries from component and leaves this one out.
  auto processor = vst3Module->create<vst3::IAudioProcessor>(kProcessorId);
  ASSERT_TRUE(component && processor);
  // The COM rule: whichever interface of an object is asked for FUnknown, the pointer that comes
  // back is the same. Hosts compare those pointers to tell whether two interfaces belong to one
  // object.
  auto identity = component.query<vst3::FUnknown>();
  auto viaProcessor = component.query<vst3::IAudioProcessor>().query<vst3::FUnknown>();
  EXPECT_EQ(identity.get(), viaProcessor.get());
  EXPECT_TRUE(component.query<vst3::IConnectionPoint>());
  EXPECT_TRUE(component.query<vst3::IProcessContextRequirements>());
  EXPECT_FALSE(component.query<vst3::IEditController>()) << "processor and controller are separate classes";
  // Even before initialize, the component names its controller.
  vst3::TUID named{};
  ASSERT_EQ(component->getControllerClassId(named), vst3::kResultTrue);
  EXPECT_TRUE(kControllerId.matches(named));
  auto controller = vst3Module->create<vst3::IEditController>(kControllerId);
  ASSERT_TRUE(controller);
  EXPECT_TRUE(controller.query<vst3::IConnectionPoint>());
  EXPECT_TRUE(controller.query<vst3::IUnitInfo>());
  EXPECT_FALSE(controller.query<vst3::IComponent>());
}

TEST_F(Vst3Test, CountsHoldAcrossAddRefAndRelease) {
  auto component = vst3Module->create<vst3::IComponent>(kProcessorId);
  ASSERT_TRUE(component);
  // Compared with the count addRef reports, not with a fixed number, so the test does not depend
  // on how many references creation leaves.
  const vst3::uint32 up = component->addRef();
  EXPECT_EQ(component->release(), up - 1);
  auto processor = component.query<vst3::IAudioProcessor>();
  // Drops the reference the object was created with. The one taken by the query for
  // IAudioProcessor must now be enough to keep it alive for the call below.
  component.reset();
  ASSERT_TRUE(processor);
  EXPECT_EQ(processor->getLatencySamples(), 0u) << "alive while any interface holds it";
}

}  // namespace
}  // namespace torvix::test

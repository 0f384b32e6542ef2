// The declarations against the facts a host relies on that the compiler
// cannot check by itself: vtable slots, identifier bytes and texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formats/vst3/abi/Component.h"
#include "formats/vst3/abi/Controller.h"
#include "formats/vst3/abi/Factory.h"
#include "formats/vst3/abi/HostApplication.h"
#include "formats/vst3/abi/Message.h"
#include "formats/vst3/abi/ParameterChanges.h"
#include "formats/vst3/abi/Processor.h"
#include "formats/vst3/abi/RunLoop.h"
#include "formats/vst3/abi/Stream.h"
#include "formats/vst3/abi/Units.h"
#include "formats/vst3/abi/View.h"

namespace {

// GCC and mingw g++ both follow the Itanium C++ ABI, where a pointer to a
// virtual member holds 1 + the method's byte offset in the vtable.
template <typename Method>
size_t slotOf(Method method) {
  // GCC's pointer to a member function is two machine words: the code address or vtable offset,
  // then an adjustment to the object pointer. The slot comes from the first word alone.
  struct {
    uintptr_t ptr;
    ptrdiff_t adjust;
  } representation;
  // Stops the build where member pointers have another size, since the copy below would then read
  // a layout this struct does not describe.
  static_assert(sizeof(Method) == sizeof(representation));
  // No cast leads from a member pointer to its two words, so its bytes are copied out.
  memcpy(&representation, &method, sizeof representation);
  // With 8-byte pointers, the fifth virtual method sits at byte offset 32 and its pointer holds
  // 33: (33 - 1) / 8 gives slot 4. A non-virtual method would hold its code address here, and the
  // result would mean nothing.
  return (representation.ptr - 1) / sizeof(void*);
}

// One row of the table below: the slot the compiler gave the method beside the slot a host calls.
struct SlotCase {
  const char* method;
  size_t slot;
  size_t expected;
};

// Builds the printed name and the member pointer from the same two tokens, so a failure message
// cannot name a method other than the one measured.
#define SLOT(type, method, expected) \
  SlotCase { #type "::" #method, slotOf(&vst3::type::method), expected }

// A host calls by slot number, so adding, removing or moving a virtual method breaks it without a
// compile error. Slots count from 0, and the three FUnknown methods take 0 to 2, so an interface
// derived straight from it starts at 3. IPluginBase adds slots 3 and 4, which is why IComponent's
// own methods begin at 5. A method late in its interface also checks how many virtuals come before
// it.
TEST(Vst3Abi, EveryMethodSitsInItsDocumentedSlot) {
  const SlotCase cases[] = {
      SLOT(FUnknown, queryInterface, 0),
      SLOT(FUnknown, release, 2),
      SLOT(IPluginBase, terminate, 4),
      SLOT(IPluginFactory, createInstance, 6),
      SLOT(IPluginFactory2, getClassInfo2, 7),
      SLOT(IPluginFactory3, getClassInfoUnicode, 8),
      SLOT(IPluginFactory3, setHostContext, 9),
      SLOT(IPluginCompatibility, getCompatibilityJSON, 3),
      SLOT(IComponent, getControllerClassId, 5),
      SLOT(IComponent, getBusCount, 7),
      SLOT(IComponent, setActive, 11),
      SLOT(IComponent, getState, 13),
      SLOT(IAudioProcessor, setBusArrangements, 3),
      SLOT(IAudioProcessor, setupProcessing, 7),
      SLOT(IAudioProcessor, process, 9),
      SLOT(IAudioProcessor, getTailSamples, 10),
      SLOT(IProcessContextRequirements, getProcessContextRequirements, 3),
      SLOT(IAudioPresentationLatency, setAudioPresentationLatencySamples, 3),
      SLOT(IEditController, setComponentState, 5),
      SLOT(IEditController, getParameterInfo, 9),
      SLOT(IEditController, normalizedParamToPlain, 12),
      SLOT(IEditController, setParamNormalized, 15),
      SLOT(IEditController, createView, 17),
      SLOT(IEditController2, openAboutBox, 5),
      SLOT(IEditControllerHostEditing, endEditFromHost, 4),
      SLOT(IMidiMapping, getMidiControllerAssignment, 3),
      SLOT(IRemapParamID, getCompatibleParamID, 3),
      SLOT(IUnitInfo, getProgramName, 7),
      SLOT(IUnitInfo, getSelectedUnit, 11),
      SLOT(IUnitInfo, setUnitProgramData, 14),
      SLOT(IUnitHandler, notifyProgramListChange, 4),
      SLOT(IComponentHandler, performEdit, 4),
      SLOT(IComponentHandler, restartComponent, 6),
      SLOT(IComponentHandler2, finishGroupEdit, 6),
      SLOT(IBStream, seek, 5),
      SLOT(IBStream, tell, 6),
      SLOT(IParameterChanges, addParameterData, 5),
      SLOT(IParamValueQueue, getPoint, 5),
      SLOT(IParamValueQueue, addPoint, 6),
      SLOT(IEventList, addEvent, 5),
      SLOT(IConnectionPoint, notify, 5),
      SLOT(IMessage, getAttributes, 5),
      SLOT(IAttributeList, setString, 7),
      SLOT(IAttributeList, getBinary, 10),
      SLOT(IHostApplication, createInstance, 4),
      SLOT(IPlugInterfaceSupport, isPlugInterfaceSupported, 3),
      SLOT(IPlugView, attached, 4),
      SLOT(IPlugView, getSize, 9),
      SLOT(IPlugView, setFrame, 12),
      SLOT(IPlugView, checkSizeConstraint, 14),
      SLOT(IPlugFrame, resizeView, 3),
      SLOT(IPlugViewContentScaleSupport, setContentScaleFactor, 3),
      SLOT(IRunLoop, registerEventHandler, 3),
      SLOT(IRunLoop, unregisterTimer, 6),
      SLOT(IEventHandler, onFDIsSet, 3),
      SLOT(ITimerHandler, onTimer, 3),
  };
  // EXPECT lets the loop go on after a mismatch, so one run shows how far a shifted vtable
  // reaches.
  for (const SlotCase& c : cases) EXPECT_EQ(c.slot, c.expected) << c.method;
}

// Prints the bytes in memory order, two upper-case digits for each, so the expected strings below
// read as a host sees the identifier.
std::string hex(const vst3::Uid& uid) {
  std::string text;
  // Room for two digits and the terminator.
  char digits[4];
  for (char byte : uid.bytes) {
    // Where plain char is signed, 0xE8 without the cast would widen to FFFFFFE8 and be cut to FFF
    // by the buffer size.
    snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(byte));
    text += digits;
  }
  return text;
}

// The processor and controller IDs hosts derive from the VST 2 build, with
// the bytes the facts list for each platform.
TEST(Vst3Abi, IdentifiersTakeEachPlatformsByteOrder) {
  // The two identifiers differ in one byte, 0x54 against 0x45 in the first word, so a mix-up of
  // processor and controller shows.
  const vst3::UidWords processor{0x56535473, 0x50535374, 0x6F727669, 0x78000000};
  const vst3::UidWords controller{0x56534573, 0x50535374, 0x6F727669, 0x78000000};
#if defined(_WIN32)
  // Windows stores the first word and both halves of the second in little-endian order: 0x56535473
  // becomes 73 54 53 56, and 0x50535374 becomes 53 50 74 53. The last two words keep their written
  // order.
  EXPECT_EQ(hex(vst3::toUid(processor)), "73545356535074536F72766978000000");
  EXPECT_EQ(hex(vst3::toUid(controller)), "73455356535074536F72766978000000");
  EXPECT_EQ(hex(vst3::IComponent::iid), "31FF31E8D5F20143928EBBEE25697802");
#else
  EXPECT_EQ(hex(vst3::toUid(processor)), "56535473505353746F72766978000000");
  EXPECT_EQ(hex(vst3::toUid(controller)), "56534573505353746F72766978000000");
  EXPECT_EQ(hex(vst3::IComponent::iid), "E831FF31F2D54301928EBBEE25697802");
#endif
  // COM's IUnknown, whose bytes read the same either way.
  EXPECT_EQ(hex(vst3::FUnknown::iid), "0000000000000000C000000000000046");
  // The text form prints the words as written on every platform, so it stands outside the platform
  // branches.
  EXPECT_STREQ(vst3::toText(processor).digits, "56535473505353746F72766978000000");
  // The first word starts with zeros, which the text must keep: eight digits for each word.
  EXPECT_STREQ(vst3::toText(vst3::UidWords{0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB}).digits,
               "0007B650F24B4C0BA464EDB9F00B2ABB");
}

TEST(Vst3Abi, UidMatchesOnlyItsOwnBytes) {
  const vst3::Uid a = vst3::IComponent::iid;
  vst3::TUID bytes;
  a.copyTo(bytes);
  EXPECT_TRUE(a.matches(bytes));
  // Flipping one bit of the last byte shows that the comparison runs through all 16 bytes.
  bytes[15] ^= 1;
  EXPECT_FALSE(a.matches(bytes));
  // A null identifier must compare as different and not be read.
  EXPECT_FALSE(a.matches(nullptr));
  EXPECT_FALSE(vst3::IComponent::iid == vst3::IAudioProcessor::iid);
}

}  // namespace

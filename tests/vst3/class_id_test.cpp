// The class IDs hosts derive from the VST 2 build, against the worked values
// of the published rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formats/vst3/ClassIds.h"

namespace torvix::vst3 {
namespace {

struct WorkedId {
  const char* what;
  abi::UidWords words;
  const char* text;
  unsigned char linuxBytes[16];
  unsigned char windowsBytes[16];
};

const WorkedId kWorked[] = {
    {"processor",
     kProcessorClass,
     "56535473505353746F72766978000000",
     {0x56, 0x53, 0x54, 0x73, 0x50, 0x53, 0x53, 0x74, 0x6F, 0x72, 0x76, 0x69, 0x78, 0x00, 0x00, 0x00},
     {0x73, 0x54, 0x53, 0x56, 0x53, 0x50, 0x74, 0x53, 0x6F, 0x72, 0x76, 0x69, 0x78, 0x00, 0x00, 0x00}},
    {"controller",
     kControllerClass,
     "56534573505353746F72766978000000",
     {0x56, 0x53, 0x45, 0x73, 0x50, 0x53, 0x53, 0x74, 0x6F, 0x72, 0x76, 0x69, 0x78, 0x00, 0x00, 0x00},
     {0x73, 0x45, 0x53, 0x56, 0x53, 0x50, 0x74, 0x53, 0x6F, 0x72, 0x76, 0x69, 0x78, 0x00, 0x00, 0x00}},
};

TEST(ClassIds, MatchTheWorkedValuesInTextAndInThisPlatformsBytes) {
  for (const WorkedId& id : kWorked) {
    SCOPED_TRACE(id.what);
    EXPECT_STREQ(abi::toText(id.words).digits, id.text);
#if defined(_WIN32)
    const unsigned char* expected = id.windowsBytes;
#else
    const unsigned char* expected = id.linuxBytes;
#endif
    EXPECT_EQ(std::memcmp(abi::toUid(id.words).bytes, expected, 16), 0);
  }
}

// Upper-case letters would give 0x50535354 for the second word: hosts lower
// the name first. Names shorter than nine bytes are zero-padded, longer ones
// cut.
TEST(ClassIds, LowerTheNameAndTakeItsFirstNineBytes) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"Torvix", "56535473505353746F72766978000000"},
      {"TORVIX", "56535473505353746F72766978000000"},
      {"", "56535473505353000000000000000000"},
      {"abcdefghijkl", "56535473505353616263646566676869"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(abi::toText(classIdFromVst2("VST", 0x73505353, c.name)).digits, c.text);
  }
}

}  // namespace
}  // namespace torvix::vst3

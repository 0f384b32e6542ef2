// The adapter's text conversion between UTF-8 and VST 3's UTF-16 strings.
#include <gtest/gtest.h>

#include <string>

#include "formats/vst3/Utf16.h"

namespace torvix::vst3 {
namespace {

TEST(Utf16, ConvertsUtf8BothWays) {
  struct Case {
    const char* utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"-35.1dB", u"-35.1dB"},
      {"31,2ms", u"31,2ms"},
      {"\xC2\xB5s", u"\u00B5s"},            // two bytes
      {"\xE2\x82\xAC", u"\u20AC"},          // three
      {"\xF0\x9F\x8E\xB5", u"\U0001F3B5"},  // four: a surrogate pair
      {"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    char16_t out[16];
    toUtf16(c.utf8, out, 16);
    EXPECT_EQ(std::u16string(out), c.utf16);
    EXPECT_EQ(fromUtf16(c.utf16.c_str(), 16), c.utf8);
  }
}

// Program names from old projects may be in any 8-bit encoding.
TEST(Utf16, TakesBytesThatAreNoUtf8AsLatin1) {
  struct Case {
    const char* bytes;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"Caf\xE9", u"Caf\u00E9"},                // a lone lead byte
      {"\xC0\xAF", u"\u00C0\u00AF"},            // an overlong slash
      {"\xED\xA0\x80", u"\u00ED\u00A0\u0080"},  // an encoded surrogate
      {"\xE2\x82", u"\u00E2\u0082"},            // cut short by the end
  };
  for (const Case& c : cases) {
    char16_t out[16];
    toUtf16(c.bytes, out, 16);
    EXPECT_EQ(std::u16string(out), c.utf16) << c.bytes;
  }
}

// The terminator always fits, a pair is never split, the rest is zero.
TEST(Utf16, StopsWithinItsRoomBeforeACharacterThatWouldNotFit) {
  char16_t out[4] = {u'x', u'x', u'x', u'x'};
  toUtf16("ab\xF0\x9F\x8E\xB5", out, 4);
  EXPECT_EQ(std::u16string(out), u"ab");
  EXPECT_EQ(out[3], u'\0');
  toUtf16("abcdef", out, 4);
  EXPECT_EQ(std::u16string(out), u"abc");
  char16_t untouched = u'x';
  toUtf16("abc", &untouched, 0);
  EXPECT_EQ(untouched, u'x');
}

TEST(Utf16, ReadsNoFurtherThanItsRoomAndReplacesLoneSurrogates) {
  const char16_t unterminated[3] = {u'a', u'b', u'c'};
  EXPECT_EQ(fromUtf16(unterminated, 3), "abc");
  const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
  EXPECT_EQ(fromUtf16(lone, 5),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  const char16_t pairCut[] = {0xD83C, 0xDFB5};
  EXPECT_EQ(fromUtf16(pairCut, 1), "\xEF\xBF\xBD");
  EXPECT_EQ(fromUtf16(nullptr, 8), "");
}

}  // namespace
}  // namespace torvix::vst3

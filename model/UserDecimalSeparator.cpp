#include "model/UserDecimalSeparator.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <initializer_list>
#endif

namespace torvix {
namespace {

constexpr char kDefault = '.';

// A host's text buffer has room for one byte of separator, and a digit or a
// sign there would make the text read as another number.
char usable(unsigned int c) {
  const bool plain = c > ' ' && c < 0x7F;
  const bool partOfNumber = (c >= '0' && c <= '9') || c == '-' || c == '+';
  return plain && !partOfNumber ? static_cast<char>(c) : kDefault;
}

#ifndef _WIN32
const char* environmentLocale() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* name = std::getenv(variable);
    if (name && *name) return name;
  }
  return nullptr;
}
#endif

}  // namespace

char userDecimalSeparator() {
#ifdef _WIN32
  wchar_t text[8];
  // The count includes the terminator: one character gives 2.
  const int count = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, 8);
  return count == 2 ? usable(static_cast<unsigned int>(text[0])) : kDefault;
#else
  const char* name = environmentLocale();
  if (!name) return kDefault;
  const locale_t numbers = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
  if (numbers == static_cast<locale_t>(0)) return kDefault;
  const char* radix = nl_langinfo_l(RADIXCHAR, numbers);
  const char separator =
      radix && radix[0] != '\0' && radix[1] == '\0' ? usable(static_cast<unsigned char>(radix[0])) : kDefault;
  freelocale(numbers);
  return separator;
#endif
}

}  // namespace torvix

/*
 * The environment is read again at each conversion, so a changed setting counts from the next
 * character; only the exact text "852" selects that code page, anything else gives 437.
 */
#include "platform/core/codepage.h"

#include <cstdlib>
#include <string_view>

#include "platform/core/cp437.h"
#include "platform/core/cp852.h"

namespace core {

CodePage MediaCodePage() {
  const char* setting = std::getenv("DORVEX_CODEPAGE");
  return setting && std::string_view(setting) == "852" ? CodePage::k852 : CodePage::k437;
}

char32_t MediaToUnicode(uint8_t code) {
  return MediaCodePage() == CodePage::k852 ? Cp852ToUnicode(code) : Cp437ToUnicode(code);
}

uint8_t UnicodeToMedia(char32_t ch) {
  return MediaCodePage() == CodePage::k852 ? UnicodeToCp852(ch) : UnicodeToCp437(ch);
}

}  // namespace core

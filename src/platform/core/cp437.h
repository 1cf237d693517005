// Code page 437, the PC's character set, to Unicode and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The glyph of a code as the PC's text mode shows it (0 and 255 show as a blank).
char32_t Cp437ToUnicode(uint8_t code);

// The code of a Unicode character, or '?' when CP437 has none.
uint8_t UnicodeToCp437(char32_t ch);

std::string Cp437ToUtf8(std::string_view cp437Text);
std::string Utf8ToCp437(std::string_view utf8Text);

}  // namespace core

// Code page 437, the PC's character set, to Unicode and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

// The glyph of a code as the PC's text mode shows it (0 and 255 show as a blank).
char32_t ToUnicode(uint8_t code);

// The code of a Unicode character, or '?' when CP437 has none.
uint8_t FromUnicode(char32_t ch);

std::string ToUtf8(std::string_view cp437Text);
std::string FromUtf8(std::string_view utf8Text);
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace cp437

// The code page of the text on the user's media: the names DOS wrote on diskettes, their
// DESCRIPT.ION files, archive comments. CP437, the PC's own, unless DORVEX_CODEPAGE says
// 852 (Latin 2, as Croatian DOS machines wrote). The screen always shows CP437 glyphs;
// what the program writes back keeps the bytes it read.
#pragma once

#include <cstdint>

namespace core {

enum class CodePage : uint16_t { k437 = 437, k852 = 852 };

// The setting as the environment gives it now.
CodePage MediaCodePage();

// A code of the media's code page as Unicode, and back ('?' when the code page has none).
char32_t MediaToUnicode(uint8_t code);
uint8_t UnicodeToMedia(char32_t ch);

}  // namespace core

// Code page 852, the Latin 2 code page of Croatian and other central European DOS
// machines, to Unicode and back.
#pragma once

#include <cstdint>

namespace core {

// The character of a code (ASCII below 128).
char32_t Cp852ToUnicode(uint8_t code);
// The code of a Unicode character, or '?' when CP852 has none.
uint8_t UnicodeToCp852(char32_t ch);

}  // namespace core

// Text written by Linux programs, as the DOS side takes it. Host names and data lines are
// often UTF-8; DOS knows one byte per character. Text that is valid UTF-8 with characters
// beyond ASCII is taken character by character; anything else is left as the bytes it is
// (a DOS program's own CP437 text among them).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dos {

// The nearest ASCII character of a non-ASCII one (C for Č, s for ß, - for a dash); 0 when
// there is none.
char NearestAscii(char32_t ch);

// Calls each(ch) for every character of valid UTF-8 text and gives true; gives false,
// calling nothing, when the text is no valid UTF-8 or holds nothing beyond ASCII.
template <class Each>
bool ForEachUtf8(std::string_view text, Each each);

// Text for a DOS screen: valid UTF-8 with characters beyond ASCII becomes one CP437 code
// per character (its glyph where CP437 has one, else the nearest ASCII character, else
// '?'); other text is taken in the media's code page (CodePageText).
std::string DosText(std::string_view hostText);

// Text in the media's code page (core/codepage.h) for the CP437 screen: as it is under
// CP437; under another code page each code as its CP437 glyph, else the nearest ASCII
// letter (c for č), else '?'. One code for one code: columns stay where they are.
std::string CodePageText(std::string_view mediumText);

// Text of a DOS medium (its names) as the host writes it: ASCII as it is, every other
// code as its character in the media's code page, in UTF-8.
std::string HostText(std::string_view dosText);

// ---- implementation -------------------------------------------------------------------

namespace detail {
inline constexpr char32_t kMalformed = 0x110000;
// The character starting at text[pos], advancing pos; kMalformed for a malformed sequence.
char32_t DecodeUtf8(std::string_view text, size_t& pos);
}  // namespace detail

template <class Each>
bool ForEachUtf8(std::string_view text, Each each) {
  bool wide = false;
  for (size_t pos = 0; pos < text.size();) {
    char32_t ch = detail::DecodeUtf8(text, pos);
    if (ch == detail::kMalformed) return false;
    wide |= ch >= 0x80;
  }
  if (!wide) return false;
  for (size_t pos = 0; pos < text.size();) each(detail::DecodeUtf8(text, pos));
  return true;
}

}  // namespace dos

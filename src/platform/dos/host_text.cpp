/*
 * Converts text between the host's UTF-8, the medium's code page and the CP437 codes of the
 * screen, with Unicode as the step between. Characters CP437 lacks fall back to a similar ASCII
 * character where the tables here have one. HostText goes the other way, from code page bytes to
 * UTF-8.
 */
#include "platform/dos/host_text.h"

#include "platform/core/codepage.h"
#include "platform/core/cp437.h"
#include "platform/core/utf8.h"

namespace dos {

namespace detail {

// Reads the character at pos, which must be below text.size(), and moves pos on even when the
// bytes are malformed, so a caller's loop always advances.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  int more = lead < 0x80         ? 0
             : (lead >> 5) == 6  ? 1
             : (lead >> 4) == 14 ? 2
             : (lead >> 3) == 30 ? 3
                                 : -1;
  if (more < 0 || pos + static_cast<size_t>(more) >= text.size()) {
    ++pos;
    return kMalformed;
  }
  // The mask strips the length bits from the lead byte. For C3 A9, more is 1: C3 & 1F is 3, then 3
  // << 6 | 29 gives E9.
  char32_t ch = more == 0 ? lead : lead & (0x3F >> more);
  for (int i = 1; i <= more; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return kMalformed;
    }
    ch = (ch << 6) | (byte(pos + i) & 0x3F);
  }
  // From here a rejected sequence is skipped whole; the earlier failures skip one byte.
  pos += more + 1;
  // Overlong forms, surrogates and code points beyond Unicode are no valid UTF-8.
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (ch < kLeast[more] || (ch >= 0xD800 && ch < 0xE000) || ch > 0x10FFFF) return kMalformed;
  return ch;
}

}  // namespace detail

char NearestAscii(char32_t ch) {
  // Latin-1 letters from U+00C0, then Latin Extended-A from U+0100, two per letter there.
  static constexpr std::string_view kLatin1 =
      "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
  static constexpr std::string_view kExtendedA =
      "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOo"
      "RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
  if (ch < 0x80) return static_cast<char>(ch);
  // The tables are indexed by code point, so each letter must keep its place: U+00E9 is index 41,
  // an 'e'.
  if (ch >= 0xC0 && ch < 0x100) return kLatin1[ch - 0xC0];
  if (ch >= 0x100 && ch < 0x100 + kExtendedA.size()) return kExtendedA[ch - 0x100];
  switch (ch) {
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212:
      return '-';
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032:
      return '\'';
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x00AB:
    case 0x00BB:
      return '"';
    case 0x2026:
      return '.';
    case 0x00A0:
    case 0x2002:
    case 0x2003:
    case 0x2009:
      return ' ';
    default:
      // Zero means no likeness; ScreenCode then keeps the '?'.
      return 0;
  }
}

namespace {

// The CP437 code the screen shows a character as.
char ScreenCode(char32_t ch) {
  uint8_t code = core::UnicodeToCp437(ch);
  // A '?' for any other character is taken as having no CP437 code.
  char nearest = code == '?' && ch != '?' ? NearestAscii(ch) : 0;
  return nearest ? nearest : static_cast<char>(code);
}

}  // namespace

std::string DosText(std::string_view hostText) {
  std::string out;
  bool converted = ForEachUtf8(hostText, [&](char32_t ch) { out += ScreenCode(ch); });
  // All or nothing: if the text is not UTF-8 throughout, the partial result is dropped and the
  // original bytes are read as code page text.
  return converted ? out : CodePageText(hostText);
}

std::string CodePageText(std::string_view mediumText) {
  if (core::MediaCodePage() == core::CodePage::k437) return std::string(mediumText);
  std::string out;
  for (char c : mediumText) {
    auto code = static_cast<uint8_t>(c);
    out += code < 0x80 ? c : ScreenCode(core::MediaToUnicode(code));
  }
  return out;
}

std::string HostText(std::string_view dosText) {
  std::string out;
  for (char c : dosText) {
    auto code = static_cast<uint8_t>(c);
    if (code < 0x80) {
      out += c;
    } else {
      // One byte can become several, so the result may be longer than dosText.
      core::AppendUtf8(out, core::MediaToUnicode(code));
    }
  }
  return out;
}

}  // namespace dos

#include "platform/dos/fat/long_names.h"

#include <cstring>

#include "platform/core/codepage.h"
#include "platform/dos/host_text.h"
#include "platform/dos/path.h"

namespace dos::fat {
namespace {

constexpr size_t kMostLongChars = 255;
constexpr size_t kPartChars = 13;
constexpr int kMostTail = 999999;

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string Lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

// Every character of UTF-8 text; a byte that starts no valid character stands for U+FFFD.
template <class Each>
void ForEachChar(std::string_view text, Each each) {
  for (size_t pos = 0; pos < text.size();) {
    char32_t ch = detail::DecodeUtf8(text, pos);
    each(ch == detail::kMalformed ? char32_t{0xFFFD} : ch);
  }
}

// A byte a short name holds: a DOS name character, not in lower case, or a letter of the
// code page.
bool ShortByte(char c) {
  return static_cast<unsigned char>(c) >= 0x80 || (IsNameChar(c) && !(c >= 'a' && c <= 'z'));
}

bool ShortPart(std::string_view part, size_t most) {
  if (part.empty() || part.size() > most) return false;
  for (char c : part) {
    if (!ShortByte(c)) return false;
  }
  return true;
}

// The 8.3 name that realName is in the medium's code page when it is a plain upper-case
// 8.3 name there (as DOS wrote names); empty otherwise.
std::string PlainShortName(std::string_view realName) {
  std::string bytes;
  bool fits = true;
  ForEachChar(realName, [&](char32_t ch) {
    uint8_t code = ch < 0x80 ? static_cast<uint8_t>(ch) : core::UnicodeToMedia(ch);
    fits = fits && (ch < 0x80 || code >= 0x80);
    bytes += static_cast<char>(code);
  });
  size_t dot = bytes.find('.');
  bool plain = fits && ShortPart(std::string_view(bytes).substr(0, dot), 8) &&
               (dot == std::string::npos || ShortPart(bytes.substr(dot + 1), 3));
  return plain ? bytes : std::string();
}

// One character of a short name's basis for a character of the real name: blanks and dots
// dropped, letters of other alphabets by their nearest ASCII letter, what a short name
// cannot hold as '_'; lossy tells that the name lost something.
void AppendBasis(std::string& out, char32_t ch, bool& lossy) {
  if (ch == ' ' || ch == '.') {
    lossy = true;
    return;
  }
  char c = ch < 0x80 ? static_cast<char>(ch) : NearestAscii(ch);
  lossy = lossy || ch >= 0x80;
  if (c == 0 || !IsNameChar(c)) {
    c = '_';
    lossy = true;
  }
  out += c;
}

struct Basis {
  std::string base, ext;
  bool lossy = false;
};

// Leading dots start no extension; the last dot does.
Basis BasisOf(std::string_view realName) {
  Basis b;
  size_t start = realName.find_first_not_of('.');
  b.lossy = start != 0;
  std::string_view rest = start == std::string_view::npos ? "" : realName.substr(start);
  size_t dot = rest.rfind('.');
  ForEachChar(rest.substr(0, dot), [&](char32_t ch) { AppendBasis(b.base, ch, b.lossy); });
  if (dot != std::string_view::npos) {
    ForEachChar(rest.substr(dot + 1), [&](char32_t ch) { AppendBasis(b.ext, ch, b.lossy); });
  }
  if (b.base.empty()) {
    b.base = "_";
    b.lossy = true;
  }
  b.lossy = b.lossy || b.base.size() > 8 || b.ext.size() > 3;
  b.base = Upper(b.base);
  b.ext = Upper(b.ext.substr(0, 3));
  return b;
}

std::string Fcb(std::string_view base, std::string_view ext) {
  std::string name11(base);
  name11.resize(8, ' ');
  name11 += ext;
  name11.resize(11, ' ');
  return name11;
}

// The short name of a real name that is no plain 8.3 name, free in dir: the basis itself
// when it lost nothing but letter case, else the basis with the first free numeric tail.
std::string GeneratedName(const Directory& dir, std::string_view realName) {
  Basis b = BasisOf(realName);
  if (!b.lossy && !dir.Find(Fcb(b.base, b.ext))) return Fcb(b.base, b.ext);
  std::string name11;
  for (int n = 1; n <= kMostTail; ++n) {
    std::string tail = "~" + std::to_string(n);
    name11 = Fcb(b.base.substr(0, 8 - tail.size()) + tail, b.ext);
    if (!dir.Find(name11)) break;
  }
  return name11;
}

// The UTF-16 characters of a long name; what FAT forbids in one is '_'.
std::u16string LongChars(std::string_view realName) {
  std::u16string out;
  ForEachChar(realName, [&](char32_t ch) {
    if (ch < 0x20 || (ch < 0x80 && std::strchr("\"*/:<>?\\|", static_cast<int>(ch)))) ch = '_';
    if (ch >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(ch);
    }
  });
  return out;
}

// The parts of a long name, the last first: 13 characters each, the name ended by 0x0000
// where room is left and padded with 0xFFFF.
std::vector<LongPart> PartsOf(const std::u16string& name, const std::string& name11) {
  uint8_t checksum = NameChecksum(reinterpret_cast<const uint8_t*>(name11.data()));
  int count = static_cast<int>((name.size() + kPartChars - 1) / kPartChars);
  std::vector<LongPart> parts;
  for (int order = count; order >= 1; --order) {
    LongPart p;
    p.order = order;
    p.last = order == count;
    p.checksum = checksum;
    for (size_t i = 0; i < kPartChars; ++i) {
      size_t at = static_cast<size_t>(order - 1) * kPartChars + i;
      p.chars[i] = at < name.size() ? name[at] : at == name.size() ? u'\0' : u'\xFFFF';
    }
    parts.push_back(p);
  }
  return parts;
}

}  // namespace

std::string StoredLongName(const Listed& listed) {
  if (!listed.longName.empty()) return listed.longName;
  const ShortEntry& e = listed.entry;
  if (!(e.caseFlags & (kLowerBase | kLowerExtension))) return {};
  std::string base = Trimmed(std::string_view(e.name11).substr(0, 8));
  std::string ext = Trimmed(std::string_view(e.name11).substr(8, 3));
  if (e.caseFlags & kLowerBase) base = Lowered(base);
  if (e.caseFlags & kLowerExtension) ext = Lowered(ext);
  return HostText(ext.empty() ? base : base + "." + ext);
}

std::string RealNameOf(const Listed& listed) {
  std::string stored = StoredLongName(listed);
  return stored.empty() ? HostText(FcbToName(Upper(listed.entry.name11))) : stored;
}

const Listed* FindByRealName(const Directory& dir, std::string_view realName) {
  return dir.FindName(Upper(realName));
}

bool NameSlotsFor(const Directory& dir, std::string_view realName, NameSlots& slots) {
  std::string plain = PlainShortName(realName);
  if (!plain.empty() && !dir.Find(ToFcb(plain))) {
    slots = NameSlots{ToFcb(plain), {}};
    return true;
  }
  std::u16string chars = LongChars(realName);
  if (chars.size() > kMostLongChars) return false;
  slots.name11 = GeneratedName(dir, realName);
  slots.parts = PartsOf(chars, slots.name11);
  return true;
}

}  // namespace dos::fat

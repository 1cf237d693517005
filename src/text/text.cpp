// Number, date and text conversions, and the case-blind comparisons the lists and the
// catalogue match names with. Only a-z and A-Z change case: the catalogue's texts are
// code page 437, whose accented letters keep their codes.
#include "text/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace text {
namespace {

// Fields of a packed DOS date and time: date in the upper 16 bits (year - 1980 in bits
// 15-9, month 8-5, day 4-0), time in the lower (hours 15-11, minutes 10-5, seconds/2).
struct Stamp {
  int year, month, day, hour;
};

Stamp Unpack(uint32_t stamp) {
  uint32_t date = stamp >> 16;
  return {1980 + static_cast<int>(date >> 9), static_cast<int>((date >> 5) & 0x0F),
          static_cast<int>(date & 0x1F), static_cast<int>((stamp >> 11) & 0x1F)};
}

std::string TwoDigits(int n) {
  return ZeroPaddedNumber(n % 100, 2);
}

std::string PaddedLeft(std::string text, size_t width, char fill) {
  if (text.size() < width) text.insert(0, width - text.size(), fill);
  return text;
}

int Sign(int v) {
  return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// By character code (0-255), a proper prefix first.
int CompareCodes(std::string_view a, std::string_view b) {
  size_t common = std::min(a.size(), b.size());
  int byCode = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  if (byCode != 0) return Sign(byCode);
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Pattern against name: with a star at either end, 0 when the name matches and 1 when
// not; without one, their order. Only one star goes: "*ABC*" looks for "ABC*". A star in
// front always means "occurs anywhere"; a star at the end means "begins with" unless
// anywhere is asked for.
int StarCompare(std::string_view pattern, std::string_view name, bool anywhere) {
  std::string p = UpperText(pattern), n = UpperText(name);
  bool leading = !p.empty() && p.front() == '*', trailing = !p.empty() && p.back() == '*';
  if (!leading && !trailing) return CompareCodes(p, n);
  if (p == "*") return 0;
  if (leading) {
    p.erase(0, 1);
  } else {
    p.pop_back();
  }
  bool match = (leading || anywhere) ? n.find(p) != std::string::npos : n.starts_with(p);
  return match ? 0 : 1;
}

}  // namespace

std::string NumberText(int32_t n) {
  return std::to_string(n);
}

int32_t TextNumber(std::string_view text) {
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return 0;
  }
  return static_cast<int32_t>(value);
}

std::string GroupedNumberText(int64_t n) {
  // The magnitude as unsigned, so that the most negative number has one too. Written from
  // the right: lists write one for each of thousands of rows.
  uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  char text[32];
  char* at = text + sizeof text;
  for (int digits = 0; digits == 0 || magnitude > 0; ++digits, magnitude /= 10) {
    if (digits > 0 && digits % 3 == 0) *--at = ',';
    *--at = static_cast<char>('0' + magnitude % 10);
  }
  if (n < 0) *--at = '-';
  return std::string(at, text + sizeof text);
}

std::string UnitSizeText(uint64_t bytes) {
  constexpr char kUnits[] = {'K', 'M', 'G'};
  double value = static_cast<double>(bytes) / 1024;
  size_t unit = 0;
  while (unit + 1 < sizeof kUnits && value >= 1024) {
    value /= 1024;
    ++unit;
  }
  char out[32];
  std::snprintf(out, sizeof out, value < 9.95 ? "%.1f%c" : "%.0f%c", value, kUnits[unit]);
  return out;
}

std::string ZeroPaddedNumber(int32_t n, int width) {
  // The zeros go after a minus sign: -5 in three digits is -05.
  if (n < 0) {
    std::string magnitude = std::to_string(-static_cast<int64_t>(n));
    return "-" + PaddedLeft(magnitude, std::max(0, width - 1), '0');
  }
  return PaddedLeft(std::to_string(n), std::max(0, width), '0');
}

std::string RightAlignedNumber(int32_t n, int width) {
  return PaddedLeft(std::to_string(n), std::max(0, width), ' ');
}

std::string StampText(uint32_t stamp) {
  std::string text = DateOnlyText(stamp);
  return text.append(1, ' ').append(TwoDigits(Unpack(stamp).hour)).append(1, 'h');
}

std::string DateOnlyText(uint32_t stamp) {
  // Every field is at least 0; lists write one for each of thousands of rows.
  Stamp s = Unpack(stamp);
  char text[9] = {0, 0, '-', 0, 0, '-', 0, 0, '.'};
  for (auto [at, n] : {std::pair{0, s.day}, std::pair{3, s.month}, std::pair{6, s.year}}) {
    text[at] = static_cast<char>('0' + n % 100 / 10);
    text[at + 1] = static_cast<char>('0' + n % 10);
  }
  return std::string(text, sizeof text);
}

uint32_t DateTextToStamp(std::string_view text) {
  auto part = [text](size_t from, size_t count) {
    return from < text.size() ? TextNumber(text.substr(from, count)) : 0;
  };
  // Each field kept within what its bits hold, so that a date outside 1980-2107 (or a
  // missing one) still orders before or after every stored stamp instead of wrapping.
  uint32_t day = std::min(part(0, 2), 31), month = std::min(part(3, 2), 15);
  uint32_t year = std::clamp(part(6, 4), 1980, 2107) - 1980;
  return ((year << 9) | (month << 5) | day) << 16;
}

std::string FileCountWord(uint16_t count) {
  uint8_t low = static_cast<uint8_t>(count & 0xFF);
  if (low >= 2 && low <= 4) return "datoteke";
  return count == 1 ? "datoteci" : "datoteka";
}

std::string DiskKindName(uint8_t code) {
  switch (code) {
    case 1:
      return "5.25\"";
    case 2:
      return "3.5\"";
    case 3:
      return "Hard disk";
    case 4:
      return "CD-ROM";
    default:
      return "<nije upisana>";
  }
}

bool BitIsSet(uint8_t value, int n) {
  return n >= 1 && n <= 8 && ((value >> (n - 1)) & 1);
}

std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string LowerLatinText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

std::string SpacePaddedRight(std::string_view text, size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string SpacePaddedLeft(std::string_view text, size_t width) {
  return PaddedLeft(std::string(text), width, ' ');
}

std::string TrailingSpacesTrimmed(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

std::string Cut(std::string_view text, size_t capacity) {
  return std::string(text.substr(0, capacity));
}

std::string WithBackslash(std::string_view path) {
  std::string out(path);
  if (out.empty() || out.back() != '\\') out += '\\';
  return out;
}

int ComparePrefixNoCase(std::string_view a, std::string_view b) {
  size_t common = std::min(a.size(), b.size());
  return CompareCodes(UpperText(a.substr(0, common)), UpperText(b.substr(0, common)));
}

int CompareNoCase(std::string_view a, std::string_view b) {
  return CompareCodes(UpperText(a), UpperText(b));
}

int StarPatternCompare(std::string_view pattern, std::string_view name) {
  return StarCompare(pattern, name, false);
}

int StarContainsCompare(std::string_view pattern, std::string_view name) {
  return StarCompare(pattern, name, true);
}

}  // namespace text

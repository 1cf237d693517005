// Building panel lines from directory entries and reading their columns back.
#include "panel/panel.h"

#include <algorithm>

#include "platform/dos/dos.h"
#include "text/text.h"

namespace panel {
namespace {

std::string Trimmed(std::string_view text) {
  return text::TrailingSpacesTrimmed(text);
}

constexpr size_t kLengthWidth = 10;
constexpr uint64_t kFieldDigitsLimit = 10'000'000'000;  // eleven digits no longer fit
// Ten digits fill the field and run into the extension before it.
constexpr int64_t kShownDigitsLimit = 1'000'000'000;

// Skips other characters instead of stopping at them, so blanks and a unit letter do no harm; text
// without digits gives 0.
int64_t DigitsOf(std::string_view text) {
  int64_t n = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

std::string NameField(std::string_view dosName) {
  std::string field(12, ' ');
  size_t dot = dosName.find('.');
  if (dot == std::string_view::npos || dosName == "." || dosName == "..") {
    dosName.substr(0, 12).copy(field.data(), 12);
  } else {
    // The base has nine places, the last of them column 11 of the line, blank after a base of
    // eight. "READ.ME" becomes "READ", five blanks, "ME" and one blank.
    dosName.substr(0, std::min<size_t>(dot, 9)).copy(field.data(), 9);
    dosName.substr(dot + 1, 3).copy(field.data() + 9, 3);
  }
  return field;
}

// Padding the name to 14 puts "<DIR>" in columns 17-21, and the four blanks after it bring the
// date to column 26 as in a file's line.
PanelLine DirectoryLine(std::string_view dosName, uint32_t stamp) {
  return "  " + text::SpacePaddedRight(NameField(dosName), 14) + "<DIR>    " +
         text::StampText(stamp) + " ";
}

PanelLine FileLine(std::string_view dosName, uint8_t attr, uint64_t size, uint32_t stamp) {
  std::string field = NameField(dosName);
  bool hasDot = dosName.find('.') != std::string_view::npos;
  // Only a split name has column 11 free; in a dotless one it may be part of the name. An
  // attribute of 0 is marked too, as it differs from plain archive.
  if (attr != dos::kArchive && hasDot) field[8] = kAttributeMarker;
  PanelLine line;
  // With room for the description: the line is not moved again when one comes.
  line.reserve(kDescriptionColumn - 1 + kDescriptionWidth);
  // The parts add up to 39 columns (2 + 12 + 10 + 1 + 13 + 1), so a description appended later
  // starts in column 40.
  line.append("  ").append(field).append(LengthField(size)).append(1, ' ');
  return line.append(text::StampText(stamp)).append(1, ' ');
}

std::string LengthField(uint64_t size) {
  if (size < kFieldDigitsLimit) {  // digits that fit, written straight into the field
    std::string field(kLengthWidth, ' ');
    size_t at = kLengthWidth;
    // Fills the field from the right; the test at the end lets a length of 0 still write its one
    // digit.
    do {
      field[--at] = static_cast<char>('0' + size % 10);
      size /= 10;
    } while (size > 0);
    return field;
  }
  std::string digits = std::to_string(size);
  // Each round divides by 1024, rounding down, until digits and unit fit: 10000000000 becomes
  // "9765625K", while 10000000000000 would need eleven characters in K and becomes "9536743M".
  for (char unit : {'K', 'M', 'G'}) {
    if (digits.size() <= kLengthWidth) break;
    size /= 1024;
    // No disk holds a billion G; an archive header may claim more.
    if (unit == 'G') size = std::min<uint64_t>(size, 999'999'999);
    digits = std::to_string(size) + unit;
  }
  return text::SpacePaddedLeft(digits, kLengthWidth);
}

std::string Columns(const PanelLine& line, int from, int to) {
  if (to < from) return {};
  size_t first = static_cast<size_t>(from - 1), width = static_cast<size_t>(to - from + 1);
  std::string out(width, ' ');
  // The test also keeps copy from throwing on a start beyond the line's end. The result has the
  // full width in every case, so callers may index into it.
  if (first < line.size()) line.copy(out.data(), std::min(width, line.size() - first), first);
  return out;
}

// Column 11 belongs neither here nor to Extension, which keeps the attribute marker out of names.
std::string BaseName(const PanelLine& line) {
  return Trimmed(Columns(line, 3, 10));
}
std::string Extension(const PanelLine& line) {
  return Trimmed(Columns(line, 12, 14));
}

std::string EntryName(const PanelLine& line) {
  std::string name = BaseName(line), ext = Extension(line);
  if (!ext.empty()) name.append(1, '.').append(ext);
  return name;
}

std::string DottedName(const PanelLine& line) {
  // Trimmed after joining, so an empty extension leaves the dot: "MAKE" gives "MAKE.".
  return Trimmed(BaseName(line) + "." + Columns(line, 12, 14));
}

bool IsDirectoryLine(const PanelLine& line) {
  // A file has only blanks, digits and a unit letter in these columns, so its length can't be
  // taken for a directory.
  return Columns(line, 17, 21) == "<DIR>";
}
bool IsParentLine(const PanelLine& line) {
  return Columns(line, 3, 4) == "..";
}
bool IsMarked(const PanelLine& line) {
  return !line.empty() && line[0] != ' ';
}

int64_t EntryLength(const PanelLine& line) {
  std::string field = Columns(line, 15, 25);
  int64_t n = DigitsOf(field), scale = 1;
  // "9765625K" gives 9765625 * 1024 = 10000000000. What LengthField rounded away stays lost, so
  // 10000000001 reads back as the same number. The largest field, 999999999G, still fits in 64
  // bits.
  for (char unit : {'K', 'M', 'G'}) {
    scale *= 1024;
    if (field.find(unit) != std::string::npos) return n * scale;
  }
  return n;
}

std::string ShownLengthField(const PanelLine& line) {
  int64_t length = EntryLength(line);
  // Only the displayed text changes; the line itself keeps up to ten digits, from which
  // EntryLength reads the exact value.
  if (IsDirectoryLine(line) || length < kShownDigitsLimit) return Columns(line, 15, 24);
  return text::SpacePaddedLeft(text::UnitSizeText(static_cast<uint64_t>(length)), kLengthWidth);
}

std::string LineDescription(const PanelLine& line) {
  return Trimmed(Columns(line, kDescriptionColumn, kDescriptionColumn + 39));
}

int MarkNumber(const PanelLine& line) {
  if (line.size() < kMarkColumn) return 0;
  // Starts at column 80, whose blank DigitsOf skips.
  return static_cast<int>(DigitsOf(std::string_view(line).substr(kMarkColumn - 2)));
}

int LayoutColumns(uint8_t layout) {
  switch (layout) {
    case 2:
    case 4:
    case 6:
      return layout;
    default:
      return 1;
  }
}

// Columns times width must stay within the 80 of the screen: 2 * 40, 4 * 20 and 6 * 13 = 78.
int CellWidth(uint8_t layout) {
  switch (layout) {
    case 2:
      return 40;
    case 4:
      return 20;
    case 6:
      return 13;
    default:
      return 80;
  }
}

int PageSize(uint8_t layout) {
  // Layout 6 holds 6 * 19 = 114 entries, layouts 1 and 7 hold 19.
  return LayoutColumns(layout) * kPanelRows;
}

uint8_t NextLayout(uint8_t layout) {
  switch (layout) {
    case 1:
      return 2;
    case 2:
      return 4;
    case 4:
      return 6;
    case 6:
      return 7;
    // Reached from 7 and also from an unknown code, which so finds its way back into the cycle.
    default:
      return 1;
  }
}

}  // namespace panel

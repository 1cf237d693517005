/*
 * Turns the path text a program passes into one canonical spelling and tests names against the 8.3
 * rules and wildcard patterns. MakeCanonical starts from the root or the drive's current
 * directory, then applies the components one by one, each brought to 8.3 form by NormalComponent.
 * ToFcb spreads a name over eleven fixed positions so that FcbMatch can compare pattern and name
 * position by position, and FcbToName goes back. Nothing is kept between calls, and a path or
 * component that is refused comes back as an empty string.
 */
#include "platform/dos/path.h"

#include <cstring>

namespace dos {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// DOS takes the codes above 127 in names as they are: the letters of the code page that
// names written by DOS itself (and short names made by mtools) hold.
bool IsPartChar(char c) {
  return IsNameChar(c) || c == '*' || c == '?' || static_cast<unsigned char>(c) >= 0x80;
}

// Brings one path component to its DOS form: upper case, trailing dots gone, name and
// extension cut to 8 and 3. Empty when DOS would refuse the name.
std::string NormalComponent(std::string_view part) {
  while (!part.empty() && part.back() == '.') part.remove_suffix(1);
  if (part.empty()) return {};
  // The split is at the first dot: "A.B.C" leaves "B.C" as extension and is refused, as is ".TXT"
  // for its empty base.
  size_t dot = part.find('.');
  std::string_view base = part.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : part.substr(dot + 1);
  if (base.empty() || ext.find('.') != std::string_view::npos) return {};
  // The whole component is checked before it is cut, so a forbidden character refuses the name
  // even where the cut would drop it.
  for (char c : part) {
    if (c != '.' && !IsPartChar(c)) return {};
  }
  // "longfilename.text" becomes "LONGFILE.TEX".
  std::string out = Upper(base.substr(0, 8));
  if (!ext.empty()) out += "." + Upper(ext.substr(0, 3));
  return out;
}

void FillPart(std::string_view part, size_t width, std::string& out) {
  size_t used = 0;
  for (char c : part) {
    if (used == width) break;
    if (c == '*') {
      out.append(width - used, '?');
      return;
    }
    out += c;
    ++used;
  }
  out.append(width - used, ' ');
}

}  // namespace

bool IsNameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating NUL of its string, so NUL has to be ruled out first.
  return c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

bool IsValid83(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  if (base.empty() || base.size() > 8) return false;
  if (dot != std::string_view::npos) {
    std::string_view ext = name.substr(dot + 1);
    // "NAME." fails here, although MakeCanonical accepts it as "NAME". A second dot fails below,
    // since a dot is no name character.
    if (ext.empty() || ext.size() > 3) return false;
    for (char c : ext) {
      if (!IsNameChar(c)) return false;
    }
  }
  for (char c : base) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

bool CanBeRealName(std::string_view name) {
  constexpr size_t kMostBytes = 255;
  return !name.empty() && name != "." && name != ".." && name.size() <= kMostBytes &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperChar(c);
  return out;
}

std::string ToFcb(std::string_view name) {
  std::string out;
  // Split at the dot like other names, "." would have an empty base and extension and come out as
  // eleven blanks.
  if (name == "." || name == "..") {
    out = name;
    out.resize(11, ' ');
    return out;
  }
  size_t dot = name.find('.');
  FillPart(name.substr(0, dot), 8, out);
  FillPart(dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1), 3, out);
  return out;
}

bool FcbMatch(std::string_view pattern11, std::string_view name11) {
  // Text of another length matches nothing, so callers must pass both sides in the padded form.
  if (pattern11.size() != 11 || name11.size() != 11) return false;
  for (size_t i = 0; i < 11; ++i) {
    if (pattern11[i] != '?' && UpperChar(pattern11[i]) != UpperChar(name11[i])) return false;
  }
  return true;
}

std::string FcbToName(std::string_view fcb11) {
  auto trimmed = [](std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
  };
  std::string base = trimmed(fcb11.substr(0, 8));
  std::string ext = fcb11.size() > 8 ? trimmed(fcb11.substr(8, 3)) : std::string();
  return ext.empty() ? base : base + "." + ext;
}

std::string MakeCanonical(std::string_view path, char currentDrive,
                          const CurrentDirOf& currentDirOf) {
  if (path.empty()) return {};
  char drive = currentDrive;
  if (path.size() >= 2 && path[1] == ':') {
    drive = UpperChar(path[0]);
    if (drive < 'A' || drive > 'Z') return {};
    path.remove_prefix(2);
  }
  std::optional<std::string> current = currentDirOf(drive);
  if (!current) return {};
  std::vector<std::string> parts;
  // The current directory is that of the drive named in the path, not of the current drive:
  // "D:FILE" with D: in "\SUB" gives "D:\SUB\FILE".
  if (path.empty() || !IsSeparator(path[0])) parts = SplitComponents(*current);
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = pos;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::string_view part = path.substr(pos, end - pos);
    pos = end + 1;
    // Doubled and trailing separators yield empty parts, which are skipped: "\A\\B\" is "\A\B".
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Climbing above the root makes the whole path invalid instead of stopping at the root.
      if (parts.empty()) return {};
      parts.pop_back();
      continue;
    }
    std::string normal = NormalComponent(part);
    if (normal.empty()) return {};
    parts.push_back(std::move(normal));
  }
  std::string out{drive, ':'};
  for (const auto& p : parts) out += "\\" + p;
  // The loop writes a backslash only before a part, so a root would otherwise be left as "C:".
  if (parts.empty()) out += "\\";
  return out;
}

std::vector<std::string> SplitText(std::string_view text, char sep) {
  std::vector<std::string> parts;
  size_t pos = 0;
  // The bound includes text.size() so that a trailing separator gives a last empty part: "a;" is
  // {"a", ""}, and an empty text is one empty part.
  while (pos <= text.size()) {
    size_t end = text.find(sep, pos);
    if (end == std::string_view::npos) end = text.size();
    parts.emplace_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return parts;
}

std::vector<std::string> SplitComponents(std::string_view drivePath) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos < drivePath.size()) {
    size_t end = drivePath.find('\\', pos);
    if (end == std::string_view::npos) end = drivePath.size();
    if (end > pos) parts.emplace_back(drivePath.substr(pos, end - pos));
    pos = end + 1;
  }
  return parts;
}

void SplitLast(std::string_view canonical, std::string& dir, std::string& name) {
  size_t slash = canonical.rfind('\\');
  if (slash == std::string_view::npos) {
    dir = canonical;
    name.clear();
    return;
  }
  name = canonical.substr(slash + 1);
  dir = canonical.substr(0, slash);
  // The cut took the root's own backslash. This holds with or without a drive letter: "\NAME"
  // gives "\" and "NAME".
  if (dir.empty() || (dir.size() == 2 && dir[1] == ':')) dir += '\\';  // the root
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (out.empty() || out.back() != '\\') out += '\\';
  out += name;
  return out;
}

}  // namespace dos

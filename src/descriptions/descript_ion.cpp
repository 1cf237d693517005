#include "descriptions/descript_ion.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "platform/dos/dos.h"
#include "platform/dos/host_text.h"
#include "text/text.h"

namespace descriptions {
namespace {

constexpr std::string_view kFileName = "descript.ion";
constexpr size_t kBufferSize = 32768;
constexpr size_t kLookupWindow = 60;
constexpr char kCtrlZ = '\x1A';

bool IsAscii(std::string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Where the name that the line belongs to ends, or npos when it belongs to none.
size_t NameEnd(std::string_view line, std::string_view name) {
  std::string upper = text::UpperText(name);
  std::array<std::string, 2> names = LineNames(line);
  for (size_t start = 0; start < names.size(); ++start) {
    if (!names[start].empty() && names[start] == upper) return start + upper.size();
  }
  return std::string_view::npos;
}

// What becomes of one present line: the lines written in its place (none drops it).
using LineChange = std::function<std::vector<std::string>(const std::string&)>;

int WriteLine(dos::RecordFile& out, std::string_view line) {
  std::string bytes = std::string(line) + "\r\n";
  return out.WriteSome(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Whether change changes a line of the file; rc the error of a read that failed.
bool Changes(std::string_view path, const LineChange& change, int& rc) {
  LineReader in;
  if ((rc = in.Open(path)) != dos::kOk) return false;
  for (std::string line; in.Next(line);) {
    std::vector<std::string> lines = change(line);
    if (lines.size() != 1 || lines[0] != line) return true;
  }
  rc = in.Error();
  return false;
}

// Erases the file, made archive only first as DOS needs it; its attributes stay when it
// cannot go.
int EraseFile(std::string_view path) {
  uint8_t attr = dos::kArchive;
  dos::GetAttr(path, attr);
  dos::SetAttr(path, dos::kArchive);
  int rc = dos::Erase(path);
  if (rc != dos::kOk) dos::SetAttr(path, attr);
  return rc;
}

// Writes the changed present lines and then `added` (when not empty) into a new file
// beside path, and puts it in path's place; with no line left, path is deleted. Nothing
// of path changes before the new file is whole on the disk.
int Rewrite(std::string_view path, const LineChange& change, std::string_view added) {
  // A directory that is not there, or a medium taken out, is a fault also where there
  // was only a line to remove.
  uint8_t attr = 0;
  int rc = dos::GetAttr(path, attr);
  if (rc != dos::kOk && rc != dos::kFileNotFound) return rc;
  bool exists = rc == dos::kOk;
  if (!exists && added.empty()) return dos::kOk;
  if (added.empty() && !Changes(path, change, rc)) return rc;
  dos::RemoveStrayReplacements(path.substr(0, path.rfind('\\') + 1));
  dos::RecordFile out(1);
  if ((rc = out.CreateReplacement(path)) != dos::kOk) return rc;
  size_t written = 0;
  if (exists) {
    LineReader in;
    if ((rc = in.Open(path)) != dos::kOk) return rc;  // out drops the replacement
    for (std::string line; rc == dos::kOk && in.Next(line);) {
      for (const std::string& kept : change(line)) {
        if (rc == dos::kOk) rc = WriteLine(out, kept);
        ++written;
      }
    }
    if (rc == dos::kOk) rc = in.Error();
  }
  if (rc == dos::kOk && !added.empty()) {
    rc = WriteLine(out, added);
    ++written;
  }
  if (rc != dos::kOk) return rc;
  if (written == 0) {
    out.Close();  // drops the replacement
    return EraseFile(path);
  }
  if ((rc = out.CommitReplacement()) != dos::kOk) return rc;
  // The change is stored; the attribute only hides the file, as DOS tools leave it.
  dos::SetAttr(path, dos::kHidden);
  return dos::kOk;
}

// An empty description gives no line at all, which is how a removal passes through SetLines.
std::string Joined(std::string_view name, std::string_view description) {
  return description.empty() ? "" : std::string(name) + " " + std::string(description);
}

}  // namespace

std::string FilePath(std::string_view directory) {
  return (directory.empty() ? "" : text::WithBackslash(directory)) + std::string(kFileName);
}

LineReader::LineReader() : file_(1) {}

int LineReader::Open(std::string_view path) {
  buffer_.clear();
  pos_ = 0;
  ended_ = false;
  error_ = dos::kOk;
  return file_.OpenRead(path);
}

bool LineReader::Fill() {
  if (ended_ || !file_.IsOpen()) return false;
  buffer_.resize(kBufferSize);
  uint32_t got = 0;
  error_ = file_.ReadSome(buffer_.data(), kBufferSize, got);
  buffer_.resize(got);
  pos_ = 0;
  if (buffer_.empty() || error_ != dos::kOk) ended_ = true;
  return !buffer_.empty();
}

// Whole runs of a line are taken at a time: a description file of many thousand lines is
// read at the speed of its buffer, not of its characters.
bool LineReader::Next(std::string& line) {
  line.clear();
  bool begun = false;
  while (pos_ < buffer_.size() || Fill()) {
    std::string_view rest = std::string_view(buffer_).substr(pos_);
    size_t end = rest.find('\n');
    if (size_t stop = rest.substr(0, end).find(kCtrlZ); stop != std::string_view::npos) end = stop;
    std::string_view part = rest.substr(0, end);
    begun = begun || !part.empty();
    for (size_t cr; !part.empty();
         part.remove_prefix(cr == std::string_view::npos ? part.size() : cr + 1)) {
      cr = part.find('\r');
      std::string_view run = part.substr(0, cr);
      line.append(run.substr(0, kLineCapacity - std::min(kLineCapacity, line.size())));
    }
    if (end == std::string_view::npos) {
      pos_ = buffer_.size();
      continue;
    }
    if (rest[end] == kCtrlZ) {
      ended_ = true;
      buffer_.clear();
      pos_ = 0;
      return begun;
    }
    pos_ += end + 1;
    return true;
  }
  return begun;
}

std::array<std::string, 2> LineNames(std::string_view line) {
  std::array<std::string, 2> names;
  for (size_t start = 0; start < names.size() && start < line.size(); ++start) {
    // A name from the second character on only behind a blank, tab or quote: otherwise
    // "AB.TXT" would also be a line of B.TXT, and rewriting B.TXT's line would drop it.
    if (start == 1 && line[0] != ' ' && line[0] != '\t' && line[0] != '"') break;
    auto stop = std::find_if(line.begin() + start, line.end(),
                             [](char c) { return c == ' ' || c == '\t' || c == '"'; });
    size_t end = static_cast<size_t>(stop - line.begin());
    names[start] = text::UpperText(line.substr(start, end - start));
  }
  return names;
}

bool BelongsTo(std::string_view line, std::string_view name) {
  return NameEnd(line, name) != std::string_view::npos;
}

std::string DescriptionBytes(std::string_view hostLine, size_t nameLength, size_t window) {
  // A line a Linux tool wrote in UTF-8 is cut by its characters: starts[i] is where the
  // i-th begins. Any other line is cut by its bytes, and needs no table of them.
  std::vector<size_t> starts;
  if (!IsAscii(hostLine) && dos::ForEachUtf8(hostLine, [&](char32_t) {})) {
    for (size_t i = 0; i <= hostLine.size(); ++i) {
      if (i == hostLine.size() || (static_cast<unsigned char>(hostLine[i]) & 0xC0) != 0x80) {
        starts.push_back(i);
      }
    }
  }
  auto start = [&](size_t i) { return starts.empty() ? i : starts[i]; };
  size_t count = starts.empty() ? hostLine.size() : starts.size() - 1;
  if (nameLength + 1 >= count) return {};
  size_t from = nameLength + 1, to = window == std::string_view::npos ? count : from + window;
  while (from < std::min(to, count) && hostLine[start(from)] == ' ') ++from;
  to = std::min({to, count, from + kDescriptionWidth});
  return from >= to ? std::string()
                    : std::string(hostLine.substr(start(from), start(to) - start(from)));
}

std::string DescriptionText(std::string_view hostLine, size_t nameLength, size_t window) {
  std::string bytes = DescriptionBytes(hostLine, nameLength, window);
  if (IsAscii(bytes)) return bytes;  // the same in UTF-8 and in every code page
  // The line as a whole tells whether it is UTF-8: a cut part may look like it by chance.
  return dos::ForEachUtf8(hostLine, [](char32_t) {}) ? dos::DosText(bytes)
                                                     : dos::CodePageText(bytes);
}

std::string Lookup(std::string_view path, std::string_view name) {
  // "README." is looked up as "README".
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  LineReader reader;
  if (reader.Open(path) != dos::kOk) return {};
  for (std::string line; reader.Next(line);) {
    if (BelongsTo(line, name)) return DescriptionText(line, name.size(), kLookupWindow);
  }
  return {};
}

std::unordered_map<std::string, std::string> LookupAll(std::string_view path) {
  std::unordered_map<std::string, std::string> found;
  LineReader reader;
  if (reader.Open(path) != dos::kOk) return found;
  for (std::string line; reader.Next(line);) {
    for (const std::string& name : LineNames(line)) {
      if (name.empty() || found.count(name)) continue;
      found.emplace(name, DescriptionBytes(line, name.size(), kLookupWindow));
    }
  }
  return found;
}

int SetLine(std::string_view path, std::string_view name, std::string_view description) {
  return SetLines(path, {{std::string(name), std::string(description)}});
}

int SetLines(std::string_view path, const std::vector<NamedDescription>& entries) {
  std::unordered_set<std::string> names;
  std::string added;
  for (const NamedDescription& e : entries) {
    names.insert(text::UpperText(e.name));
    std::string line = Joined(e.name, e.description);
    if (line.empty()) continue;
    if (!added.empty()) added += "\r\n";
    added += line;
  }
  auto others = [&](const std::string& line) -> std::vector<std::string> {
    for (const std::string& n : LineNames(line)) {
      if (!n.empty() && names.count(n)) return {};
    }
    return {line};
  };
  return Rewrite(path, others, added);
}

int AppendLine(std::string_view path, std::string_view name, std::string_view description) {
  auto all = [](const std::string& line) -> std::vector<std::string> { return {line}; };
  return Rewrite(path, all, Joined(name, description));
}

int RemoveLine(std::string_view path, std::string_view name) {
  return SetLine(path, name, "");
}

int RenameLines(std::string_view path, const std::vector<Renamed>& names) {
  auto renamed = [&](const std::string& line) -> std::vector<std::string> {
    for (const Renamed& n : names) {
      size_t end = NameEnd(line, n.from);
      if (end != std::string_view::npos) return {n.to + line.substr(end)};
    }
    return {line};
  };
  return Rewrite(path, renamed, "");
}

int CopyLines(std::string_view path, const std::vector<Renamed>& names) {
  auto copied = [&](const std::string& line) -> std::vector<std::string> {
    for (const Renamed& n : names) {
      if (BelongsTo(line, n.to)) return {};
      size_t end = NameEnd(line, n.from);
      if (end != std::string_view::npos) return {line, n.to + line.substr(end)};
    }
    return {line};
  };
  return Rewrite(path, copied, "");
}

}  // namespace descriptions

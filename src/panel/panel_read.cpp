// Reading a directory into the panel: directories first in the order DOS returns them,
// then the files of each wildcard pattern, then the descriptions of the description file.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <unordered_set>
#include <vector>

#include "config/config.h"
#include "descriptions/descript_ion.h"
#include "panel/panel.h"
#include "platform/dos/dos.h"
#include "text/text.h"

namespace panel {
namespace {

// Calling an empty std::function throws, so a callback that was not given is skipped here for all
// readers.
void Report(const std::function<void(int)>& sink, int n) {
  if (sink) sink(n);
}

int LineCount(const DirectoryPanel& panel) {
  return static_cast<int>(panel.lines.size());
}

void ReadDirectories(DirectoryPanel& panel, const ReadProgress& progress) {
  dos::SearchRec rec;
  int rc = dos::FindFirst("*.*", dos::kDirectory | dos::kArchive, rec);
  for (; rc == dos::kOk; rc = dos::FindNext(rec)) {
    // The DOS attribute mask adds directories to the ordinary files instead of selecting them
    // alone, so files are dropped here. ".." is kept and becomes the parent line.
    if (!(rec.attr & dos::kDirectory) || rec.name == ".") continue;
    Report(progress.entries, LineCount(panel) + 1);
    panel.lines.push_back(DirectoryLine(rec.name, rec.stamp));
  }
}

// The name field of a line as ReadPattern compares it, without the attribute marker, so
// that a read-only file matched by two patterns is still listed once.
std::string PlainNameField(const PanelLine& line) {
  std::string field = Columns(line, 3, 14);
  // Index 8 is column 11. With the marker blanked, the field equals what NameField makes of the
  // same DOS name, which is the key ReadPattern looks up.
  if (field[8] == kAttributeMarker) field[8] = ' ';
  return field;
}

// Columns of a line with their trailing blanks removed (at, 0-based, for count).
std::string_view TrimmedColumns(const PanelLine& line, size_t at, size_t count) {
  std::string_view part = std::string_view(line).substr(std::min(at, line.size()), count);
  return part.substr(0, part.find_last_not_of(' ') + 1);
}

// Whether EntryName(line) is name, without building the name.
bool Named(const PanelLine& line, std::string_view name) {
  std::string_view base = TrimmedColumns(line, 2, 8), ext = TrimmedColumns(line, 11, 3);
  if (ext.empty()) return name == base;
  return name.size() == base.size() + 1 + ext.size() && name.starts_with(base) &&
         name[base.size()] == '.' && name.ends_with(ext);
}

// FNV-1a over the bytes of pieces, one after another.
uint64_t HashOf(std::initializer_list<std::string_view> pieces) {
  uint64_t h = 14695981039346656037ull;
  for (std::string_view piece : pieces) {
    for (char c : piece) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return h;
}

// The hash of EntryName(line), without building the name.
uint64_t NameHash(const PanelLine& line) {
  std::string_view base = TrimmedColumns(line, 2, 8), ext = TrimmedColumns(line, 11, 3);
  return ext.empty() ? HashOf({base}) : HashOf({base, ".", ext});
}

// Entry names to their first line, for matching description lines: open addressing over
// the lines' indexes (a directory of many thousand entries gets no node per name).
class NameIndex {
 public:
  explicit NameIndex(const DirectoryPanel& panel) : panel_(panel) {
    size_t size = 16;
    while (size < 2 * panel.lines.size()) size *= 2;
    slots_.assign(size, kEmpty);
    for (size_t i = 0; i < panel.lines.size(); ++i) {
      const PanelLine& line = panel.lines[i];
      uint64_t hash = NameHash(line);
      size_t slot = Find(hash, [&](const PanelLine& other) {
        return NameHash(other) == hash && EntryName(other) == EntryName(line);
      });
      if (slots_[slot] == kEmpty) slots_[slot] = static_cast<uint32_t>(i);
    }
  }
  std::optional<size_t> Lookup(std::string_view name) const {
    uint32_t line =
        slots_[Find(HashOf({name}), [&](const PanelLine& other) { return Named(other, name); })];
    return line == kEmpty ? std::nullopt : std::optional<size_t>(line);
  }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  // The slot of the line same as the name hashed, or the empty one where it would go.
  template <class Same>
  size_t Find(uint64_t hash, Same same) const {
    size_t mask = slots_.size() - 1;
    size_t slot = hash & mask;
    while (slots_[slot] != kEmpty && !same(panel_.lines[slots_[slot]])) slot = (slot + 1) & mask;
    return slot;
  }
  const DirectoryPanel& panel_;
  std::vector<uint32_t> slots_;
};

// The first entry of the panel that a description line belongs to, and the length of
// its name.
struct Owner {
  size_t line;
  size_t nameLength;
};
std::optional<Owner> OwnerOf(const NameIndex& index, std::string_view line) {
  std::optional<Owner> owner;
  for (const std::string& name : descriptions::LineNames(line)) {
    if (name.empty()) continue;  // no entry has no name
    std::optional<size_t> found = index.Lookup(name);
    if (found && (!owner || *found < owner->line)) owner = Owner{*found, name.size()};
  }
  return owner;
}

void ApplyDescriptionWildcard(DirectoryPanel& panel) {
  if (panel.descriptionWildcard == "*") return;
  std::erase_if(panel.lines, [&](const PanelLine& line) {
    if (IsParentLine(line)) return false;
    std::string_view text = std::string_view(line).substr(
        std::min(line.size(), size_t{kDescriptionColumn - 1}), kDescriptionWidth);
    return text::StarContainsCompare(panel.descriptionWildcard, text) != 0;
  });
}

void ClampCursor(DirectoryPanel& panel, int pageSize) {
  int count = LineCount(panel);
  if (panel.cursorIndex > count) {
    panel.cursorIndex = count;
    panel.topIndex = 1;
    // With the top back at 1, this asks whether the last entry fits the first page. For a page of
    // 19, a cursor at 50 goes to 10 in a list of 10, but to 1 in a list of 30.
    if (panel.topIndex - 1 + pageSize < panel.cursorIndex) panel.cursorIndex = 1;
  }
  // An empty list has just given 0; the index is 1-based and goes back to 1.
  if (panel.cursorIndex <= 0) panel.cursorIndex = 1;
}

}  // namespace

char PanelDrive(const DirectoryPanel& panel) {
  return panel.panelDirectory.empty() ? dos::CurrentDrive() : panel.panelDirectory[0];
}

bool DiskChangedSinceRead(const DirectoryPanel& panel) {
  return dos::DiskChanges(PanelDrive(panel)) != panel.diskChanges;
}

void ReadPattern(DirectoryPanel& panel, std::string_view pattern, const ReadProgress& progress) {
  // One search gives each name once, and no file has a directory's name: only files an
  // earlier pattern listed can come again.
  bool earlier = panel.listedCount > 0;
  std::unordered_set<std::string> listed;
  if (earlier) {
    for (const PanelLine& line : panel.lines) listed.insert(PlainNameField(line));
  }
  uint8_t mask = config::Config().ATRIBUTI == 1
                     ? dos::kArchive
                     : dos::kReadOnly | dos::kHidden | dos::kSystem | dos::kArchive;
  dos::SearchRec rec;
  int rc = dos::FindFirst(pattern, mask, rec);
  for (; rc == dos::kOk; rc = dos::FindNext(rec)) {
    if (rec.attr & dos::kDirectory) continue;
    Report(progress.entries, LineCount(panel) + 1);
    if (earlier && !listed.insert(NameField(rec.name)).second) continue;
    panel.lines.push_back(FileLine(rec.name, rec.attr, rec.fullSize, rec.stamp));
    panel.listedBytes += static_cast<int64_t>(rec.fullSize);
    ++panel.listedCount;
  }
}

void LoadDescriptions(DirectoryPanel& panel, const ReadProgress& progress) {
  descriptions::LineReader file;
  if (file.Open(descriptions::FilePath("")) != dos::kOk) return;
  int counter = 0;
  Report(progress.descriptions, counter);
  NameIndex index(panel);
  for (std::string line; file.Next(line);) {
    Report(progress.descriptions, ++counter);
    std::optional<Owner> owner = OwnerOf(index, line);
    if (!owner) continue;
    PanelLine& entry = panel.lines[owner->line];
    entry += descriptions::DescriptionText(line, owner->nameLength);
    if (entry.size() > kLineCapacity) entry.resize(kLineCapacity);
  }
  ApplyDescriptionWildcard(panel);
}

void ReadDirectory(DirectoryPanel& panel, const ReadProgress& progress) {
  panel.lines.clear();
  panel.archiveKind = ArchiveKind::kNone;
  panel.homeDirectory = dos::CurrentDir();
  if (dos::ChangeDir(panel.panelDirectory) != dos::kOk) {
    panel.panelDirectory = panel.homeDirectory;
    dos::ChangeDir(panel.homeDirectory);
  }
  panel.listedCount = panel.markedCount = 0;
  panel.listedBytes = panel.markedBytes = 0;
  panel.panelDirectory = dos::CurrentDir().substr(0, kDirectoryCapacity);
  panel.diskChanges = dos::DiskChanges(PanelDrive(panel));  // before: a change meanwhile shows
  ReadDirectories(panel, progress);
  std::string_view wildcard = panel.fileWildcard;
  for (size_t semi; (semi = wildcard.find(';')) != std::string_view::npos;) {
    ReadPattern(panel, wildcard.substr(0, semi), progress);
    wildcard.remove_prefix(semi + 1);
  }
  ReadPattern(panel, wildcard, progress);
  LoadDescriptions(panel, progress);
  dos::ChangeDir(panel.homeDirectory);
  ClampCursor(panel, PageSize(config::Config().MOD_ISPISA));
}

}  // namespace panel

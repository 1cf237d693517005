// Reading a directory into the panel: directories first in the order DOS returns them,
// then the files of each wildcard pattern, then the descriptions of the description file.
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "config/config.h"
#include "descriptions/descript_ion.h"
#include "panel/panel.h"
#include "platform/dos/dos.h"
#include "text/text.h"

namespace panel {
namespace {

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
    if (!(rec.attr & dos::kDirectory) || rec.name == ".") continue;
    Report(progress.entries, LineCount(panel) + 1);
    panel.lines.push_back(DirectoryLine(rec.name, rec.stamp));
  }
}

// The name field of a line as ReadPattern compares it, without the attribute marker, so
// that a read-only file matched by two patterns is still listed once.
std::string PlainNameField(const PanelLine& line) {
  std::string field = Columns(line, 3, 14);
  if (field[8] == kAttributeMarker) field[8] = ' ';
  return field;
}

// Entry names to their first line index, for matching description lines.
using NameIndex = std::unordered_map<std::string, size_t>;

NameIndex IndexNames(const DirectoryPanel& panel) {
  NameIndex index;
  for (size_t i = 0; i < panel.lines.size(); ++i) index.emplace(EntryName(panel.lines[i]), i);
  return index;
}

// The first entry of the panel that a description line belongs to.
std::optional<size_t> OwnerOf(const NameIndex& index, std::string_view line) {
  std::optional<size_t> owner;
  for (const std::string& name : descriptions::LineNames(line)) {
    auto found = index.find(name);
    if (found != index.end() && (!owner || found->second < *owner)) owner = found->second;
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
    if (panel.topIndex - 1 + pageSize < panel.cursorIndex) panel.cursorIndex = 1;
  }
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
  std::unordered_set<std::string> listed;
  for (const PanelLine& line : panel.lines) listed.insert(PlainNameField(line));
  uint8_t mask = config::Config().ATRIBUTI == 1
                     ? dos::kArchive
                     : dos::kReadOnly | dos::kHidden | dos::kSystem | dos::kArchive;
  dos::SearchRec rec;
  int rc = dos::FindFirst(pattern, mask, rec);
  for (; rc == dos::kOk; rc = dos::FindNext(rec)) {
    if (rec.attr & dos::kDirectory) continue;
    Report(progress.entries, LineCount(panel) + 1);
    if (!listed.insert(NameField(rec.name)).second) continue;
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
  NameIndex index = IndexNames(panel);
  for (std::string line; file.Next(line);) {
    Report(progress.descriptions, ++counter);
    std::optional<size_t> owner = OwnerOf(index, line);
    if (!owner) continue;
    PanelLine& entry = panel.lines[*owner];
    std::string name = EntryName(entry);
    entry += descriptions::DescriptionText(line, name.size());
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

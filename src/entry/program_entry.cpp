#include "entry/program_entry.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "archive_readers/volumes.h"
#include "catalogue/category_tree/category_tree.h"
#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "config/config.h"
#include "entry/disk_entry.h"
#include "entry_forms/program_form.h"
#include "fileops/disk_info.h"
#include "fileops/marked.h"
#include "platform/dos/aliases.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "platform/dos/host_text.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace entry {
namespace {

constexpr size_t kNameMax = 30, kFileNameMax = 8, kExtensionMax = 3, kDescriptionMax = 40;
constexpr uint8_t kTreeAttributes =
    dos::kReadOnly | dos::kHidden | dos::kSystem | dos::kDirectory | dos::kArchive;

struct Facts {
  uint32_t stamp = 0;
  uint32_t size = 0;
};

// The size of a regular file and its date, unless the caller knows it; nullopt for
// anything that does not open as one.
std::optional<Facts> ReadFacts(const std::string& path,
                               std::optional<uint32_t> stamp = std::nullopt) {
  dos::RecordFile file(1);
  if (file.OpenRead(path) != dos::kOk) return std::nullopt;
  Facts facts;
  facts.size = static_cast<uint32_t>(std::clamp<int64_t>(file.Size(), 0, UINT32_MAX));
  file.Close();
  if (stamp) {
    facts.stamp = *stamp;
  } else if (dos::GetStamp(path, facts.stamp) != dos::kOk) {
    return std::nullopt;
  }
  return facts;
}

// The dates of a directory's files by DOS name, from one look at the directory: marked
// files by the hundred each need theirs, and a look-up by path costs a search of the
// directory on an image.
using Stamps = std::unordered_map<std::string, uint32_t>;
Stamps StampsIn(const std::string& directory) {
  constexpr uint8_t kFiles = dos::kReadOnly | dos::kHidden | dos::kSystem | dos::kArchive;
  Stamps stamps;
  dos::SearchRec rec;
  for (int rc = dos::FindFirst(text::WithBackslash(directory) + "*.*", kFiles, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    stamps.emplace(rec.name, rec.stamp);
  }
  return stamps;
}
std::optional<uint32_t> StampOf(const Stamps& stamps, const panel::PanelLine& line) {
  auto found = stamps.find(panel::EntryName(line));
  return found == stamps.end() ? std::nullopt : std::optional(found->second);
}

std::string FilePath(const ProgramFile& file) {
  std::string path = text::WithBackslash(file.directory) + file.name;
  return file.extension.empty() ? path : path + "." + file.extension;
}

// The date and hour a panel line shows (columns 26-38, "DD-MM-YY. HHh"): what an
// archive's listing leaves of a member's stamp.
uint32_t PanelStamp(const panel::PanelLine& line) {
  std::string text = panel::Columns(line, 26, 38);
  auto part = [&text](size_t at) { return text::TextNumber(text.substr(at, 2)); };
  int yy = part(6);
  return dos::PackStamp(yy < 80 ? 2000 + yy : 1900 + yy, part(3), part(0), part(10), 0, 0);
}

ProgramFile FileOfLine(const panel::DirectoryPanel& panel, const panel::PanelLine& line) {
  return {panel::BaseName(line), panel::Extension(line), panel.panelDirectory,
          panel::LineDescription(line)};
}

// A member of the archive level the panel shows, with its length and date. From the
// listing when the line is found there: the name's 8.3 view (the name itself when it is
// one, else the alias a host file of that name gets) and the member's own figures; else
// what the line's columns say.
ProgramFile MemberOfLine(const panel::DirectoryPanel& panel, const panel::PanelLine& line,
                         const archive_readers::Listing* level) {
  ProgramFile file = FileOfLine(panel, line);
  const int i = level ? archive_readers::LineIndex(*level, line) : -1;
  if (i < 0) {
    file.stamp = PanelStamp(line);
    file.length = static_cast<int32_t>(std::min<int64_t>(panel::EntryLength(line), INT32_MAX));
    return file;
  }
  const auto at = static_cast<size_t>(i);
  const std::string dosName = dos::DosNamesFor({level->names[at]}).front();
  const size_t dot = dosName.find('.');
  file.name = dosName.substr(0, dot);
  file.extension = dot == std::string::npos ? "" : dosName.substr(dot + 1);
  std::string comment = dos::DosText(level->comments[at]);
  std::replace_if(
      comment.begin(), comment.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  file.description = text::TrailingSpacesTrimmed(comment.substr(0, 40));
  file.stamp = level->stamps[at];
  file.length = static_cast<int32_t>(std::min<uint64_t>(level->sizes[at], INT32_MAX));
  return file;
}

// The disk's own index file in its root is the catalogue's mark, never a program, however
// it was marked (Gray+ marks hidden files too).
bool IsIndexFileLine(const panel::DirectoryPanel& panel, const panel::PanelLine& line) {
  const std::string& dir = panel.panelDirectory;
  bool root = (dir.size() == 2 || (dir.size() == 3 && dir[2] == '\\')) && dir[1] == ':';
  return root && panel.archiveKind == panel::ArchiveKind::kNone &&
         probe::IsIndexFileName(panel::BaseName(line) + "." + panel::Extension(line));
}

std::vector<const panel::PanelLine*> MarkedLines(const panel::DirectoryPanel& panel) {
  std::vector<const panel::PanelLine*> marked;
  for (const panel::PanelLine& line : panel.lines) {
    if (panel::IsMarked(line) && !panel::IsParentLine(line) && !IsIndexFileLine(panel, line))
      marked.push_back(&line);
  }
  return marked;
}

char DriveOf(const std::string& path) {
  // A path without a drive letter belongs to the current drive.
  return path.size() > 1 && path[1] == ':' ? path[0] : dos::CurrentDrive();
}

// ARJ and RAR for an archive whose first volume the name may be, else none.
panel::ArchiveKind VolumeKind(const std::string& extension) {
  if (extension == "ARJ") return panel::ArchiveKind::kArj;
  if (extension == "RAR") return panel::ArchiveKind::kRar;
  return panel::ArchiveKind::kNone;
}

struct TreeSum {
  uint32_t latest = 0;
  dos::TreeWalk walk;
  std::vector<dos::PassedOver> passedOver;
};

int64_t Walk(const std::string& directory, TreeSum& sum) {
  int64_t total = 0;
  dos::SearchRec rec;
  for (int rc = dos::FindFirst(directory + "*.*", kTreeAttributes, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    if (rec.name == "." || rec.name == "..") continue;
    std::string path = directory + rec.name;
    if (dos::IsLinkOrSpecial(path)) continue;
    sum.latest = std::max(sum.latest, rec.stamp);
    if ((rec.attr & dos::kDirectory) == 0) {
      total += static_cast<int64_t>(rec.fullSize);
      continue;
    }
    dos::Descent d = sum.walk.Enter(path);
    if (d != dos::Descent::kEnter) {
      sum.passedOver.push_back({path, d});
      continue;
    }
    total += Walk(path + "\\", sum);
    sum.walk.Leave();
  }
  return total;
}

}  // namespace

std::string ProgramNameFor(const std::string& fileName, const std::string& extension,
                           const std::string& description, uint8_t ime) {
  std::string dosName = extension.empty() ? fileName : fileName + "." + extension;
  switch (ime) {
    case 1:
      return text::Cut(dosName, kNameMax);
    case 2:
      return text::Cut(description, kNameMax);
    case 3:
      return text::Cut(description.empty() ? dosName : description, kNameMax);
    default:
      return "";
  }
}

void EnterProgramFile(ProgramFile file, FileFacts facts, const records::DiskRecord& disk) {
  if (facts != FileFacts::kGiven) {
    std::optional<Facts> read =
        ReadFacts(FilePath(file),
                  facts == FileFacts::kLengthFromFile ? std::optional(file.stamp) : std::nullopt);
    if (!read) return;
    file.stamp = read->stamp;
    file.length = static_cast<int32_t>(std::min<uint32_t>(read->size, INT32_MAX));
  }
  records::ProgramRecord program;
  program.fileName = text::Cut(file.name, kFileNameMax);
  program.extension = text::Cut(file.extension, kExtensionMax);
  program.category =
      category_tree::CurrentCategory();  // numbered when it is stored, under the lock
  program.firstDisk = disk.index;
  program.diskCount = 1;
  program.description = text::Cut(file.description, kDescriptionMax);
  program.stamp = file.stamp;
  program.length = file.length;
  program.name =
      ProgramNameFor(program.fileName, program.extension, file.description, config::Config().IME);
  entry_forms::ProgramEntryForm(program, {.save = true, .nameGiven = true});
  category_tree::CurrentCategory() = program.category;
}

int64_t TreeTotals(const std::string& directory, uint32_t& latest,
                   std::vector<dos::PassedOver>* passedOver) {
  TreeSum sum{latest, dos::TreeWalk(directory), {}};
  int64_t total = Walk(text::WithBackslash(directory), sum);
  latest = sum.latest;
  if (passedOver) *passedOver = std::move(sum.passedOver);
  return total;
}

bool MakeSureCatalogued(char drive, records::DiskRecord& disk, bool severalDisks) {
  probe::DiskProbe probe = probe::ProbeDisk(drive);
  if (!probe.ready) {
    toolkit::ShowMessage(fileops::DriveNotReadyText(drive));
    return false;
  }
  disk = probe.disk;
  probe::DiskCheck check = probe::CheckDisk(disk).result;
  if (check != probe::DiskCheck::kCatalogued) {
    EnterDisk(drive, severalDisks, disk);
    if (check == probe::DiskCheck::kStaleIndex) EnterDisk(drive, severalDisks, disk);
  }
  // The disk form gives the record its index before it stores anything.
  if (disk.index > 0 && records::FindDiskByIndex(disk.index)) return true;
  toolkit::ShowMessage("Disk nije upisan u katalog!!!");
  return false;
}

void EnterDirectoryTree(const std::string& directory) {
  uint32_t latest = 0;
  std::vector<dos::PassedOver> passedOver;
  int64_t total = TreeTotals(directory, latest, &passedOver);
  if (!passedOver.empty()) {
    std::string more = passedOver.size() > 1
                           ? " (i jos " + std::to_string(passedOver.size() - 1) + ")"
                           : std::string();
    toolkit::ShowMessage(fileops::PassedOverText(passedOver[0]) + more);
  }
  records::DiskRecord disk;
  if (!MakeSureCatalogued(DriveOf(directory), disk)) return;
  records::ProgramRecord program;
  program.category = category_tree::CurrentCategory();
  program.stamp = latest;
  records::AddToLength(program, total);
  program.firstDisk = disk.index;
  program.diskCount = 1;
  entry_forms::ProgramEntryForm(program, {.save = true, .nameGiven = true});
  category_tree::CurrentCategory() = program.category;
}

void EnterEachMarked(const panel::DirectoryPanel& panel, records::DiskRecord& currentDisk,
                     const VolumeSetEntry& enterVolumeSet, const archive_readers::Listing* level) {
  if (!toolkit::AskYesNo("Da li zelis upisati u katalog oznacene datoteke? (D/N)? ")) return;
  if (!MakeSureCatalogued(DriveOf(panel.panelDirectory), currentDisk)) return;
  bool inArchive = panel.archiveKind != panel::ArchiveKind::kNone;
  // Without the form the whole batch is one change: each catalogue file is put in place
  // once, at its end, and each program sees the ones stored before it.
  std::optional<records::CatalogueChange> batch;
  if (config::Config().ZAVI == 1) batch.emplace();
  const Stamps stamps = inArchive ? Stamps() : StampsIn(panel.panelDirectory);
  for (const panel::PanelLine* line : MarkedLines(panel)) {
    if (inArchive) {
      EnterProgramFile(MemberOfLine(panel, *line, level), FileFacts::kGiven, currentDisk);
      continue;
    }
    ProgramFile file = FileOfLine(panel, *line);
    panel::ArchiveKind kind = VolumeKind(file.extension);
    if (enterVolumeSet && kind != panel::ArchiveKind::kNone &&
        archive_readers::HasNextVolumeFile(FilePath(file), kind)) {
      // The set asks for disks: the catalogue is not held meanwhile.
      if (batch) {
        dos::Fault fault = batch->Commit();
        batch.reset();
        if (fault) return toolkit::ShowFault(fault, toolkit::FaultPlace::kCatalogue);
      }
      enterVolumeSet(file.name, file.extension, file.directory, file.description);
      if (config::Config().ZAVI == 1) batch.emplace();
      continue;
    }
    std::optional<uint32_t> stamp = StampOf(stamps, *line);
    file.stamp = stamp.value_or(0);
    EnterProgramFile(file, stamp ? FileFacts::kLengthFromFile : FileFacts::kFromFile, currentDisk);
  }
  if (batch) toolkit::ShowFault(batch->Commit(), toolkit::FaultPlace::kCatalogue);
}

void EnterMarkedAsOne(const panel::DirectoryPanel& panel, records::DiskRecord& currentDisk,
                      const archive_readers::Listing* level) {
  std::vector<const panel::PanelLine*> marked = MarkedLines(panel);
  if (marked.empty()) return toolkit::ShowMessage("Nisi oznacio niti jednu datoteku");
  if (!MakeSureCatalogued(DriveOf(panel.panelDirectory), currentDisk)) return;
  bool inArchive = panel.archiveKind != panel::ArchiveKind::kNone;
  ProgramFile first =
      inArchive ? MemberOfLine(panel, *marked.front(), level) : FileOfLine(panel, *marked.front());
  int64_t total = 0;
  uint32_t latest = 0;
  const Stamps stamps = inArchive ? Stamps() : StampsIn(panel.panelDirectory);
  for (const panel::PanelLine* line : marked) {
    if (inArchive) {
      const ProgramFile member = MemberOfLine(panel, *line, level);
      total += member.length;
      latest = std::max(latest, member.stamp);
    } else if (std::optional<Facts> facts =
                   ReadFacts(FilePath(FileOfLine(panel, *line)), StampOf(stamps, *line))) {
      total += facts->size;
      latest = std::max(latest, facts->stamp);
    } else if (line == marked.front()) {
      return;  // the program is named after a file that is none
    }
  }
  records::ProgramRecord sum;
  records::AddToLength(sum, total);
  first.length = sum.length;
  first.stamp = latest;
  EnterProgramFile(first, FileFacts::kGiven, currentDisk);
}

}  // namespace entry

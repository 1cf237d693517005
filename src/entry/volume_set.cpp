// A multi-volume archive entered as one program: its volumes found one after another,
// on the disk of the first or on the disks the user puts into the drive.
#include <cctype>
#include <optional>

#include "archive_readers/volumes.h"
#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "entry/disk_set.h"
#include "entry/program_entry.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace entry {
namespace {

constexpr uint8_t kMostDisks = 255;  // diskCount is one byte
constexpr char kTooManyVolumes[] =
    "GRESKA!!! Arhiva ima vise od 255 dijelova, ne mogu je upisati!!!";

enum class Search { kFound, kGivenUp, kDiskNotCatalogued };

// The walk over the volumes after the first, and what it asked of the user.
struct Walk {
  char drive = 'A';
  std::string directory;     // with its backslash
  records::DiskRecord disk;  // the disk in the drive
  bool diskChanged = false;
  std::string firstDiskName;
};

// The DOS name under which the directory holds the file called name, by its DOS name or
// by its long name (NAME.part2.rar, or any name that is no 8.3 name, has only the latter);
// "" when it holds none.
std::string FileCalled(const std::string& directory, const std::string& name) {
  std::string path = dos::Canonical(directory + name);
  if (path.size() >= name.size() &&
      text::CompareNoCase(std::string_view(path).substr(path.size() - name.size()), name) == 0 &&
      dos::FileExists(path)) {
    return text::UpperText(name);
  }
  dos::SearchRec rec;
  for (int rc = dos::FindFirst(directory + "*.*", 0, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    if (text::CompareNoCase(dos::LongName(directory + rec.name), name) == 0) return rec.name;
  }
  return "";
}

// The volume on another disk: the user asked to put it in, each disk probed, checked and
// entered as needed, until the file is there or the user stops.
Search AskForDiskWith(Walk& w, const std::string& volume, std::string& found) {
  toolkit::ShowMessage(std::string("Ubaci sljedecu disketu u drajv ") + w.drive + ". (Trazim " +
                       volume + "...)");
  if (!w.diskChanged) {
    w.firstDiskName = records::DiskNameOf(w.disk.index, "<Nije upisan>").substr(0, 30);
    w.diskChanged = true;
  }
  for (;;) {
    dos::NoteOutsideChanges();  // another disk may be in the drive now
    if (!MakeSureCatalogued(w.drive, w.disk)) return Search::kDiskNotCatalogued;
    found = FileCalled(w.directory, volume);
    if (!found.empty()) return Search::kFound;
    if (!toolkit::AskYesNo("Nisam nasao fajl " + w.directory + volume +
                           ". Da probam ponovo? (D/N)?")) {
      return Search::kGivenUp;
    }
  }
}

// Adds the volumes after the first to the program and its links; false when the command
// ends without storing. The further names follow the first volume's long name when it
// has one, which is where a set keeps its form.
bool WalkVolumes(Walk& w, const std::string& firstName, panel::ArchiveKind kind,
                 records::ProgramRecord& program, std::vector<records::DiskLinkRecord>& links) {
  std::string current = w.directory + firstName;
  std::string longFirst = dos::LongName(current);
  for (int n = 1; archive_readers::HasNextVolumeFile(current, kind); ++n) {
    std::optional<std::string> volume =
        archive_readers::VolumeName(longFirst.empty() ? firstName : longFirst, n);
    if (!volume) return true;
    if (program.diskCount == kMostDisks) {
      toolkit::ShowMessage(kTooManyVolumes);
      return false;
    }
    std::string name = FileCalled(w.directory, *volume);
    if (name.empty()) {
      Search search = AskForDiskWith(w, *volume, name);
      if (search == Search::kDiskNotCatalogued) return false;
      if (search == Search::kGivenUp) return true;
    }
    current = w.directory + name;
    uint32_t size = 0;
    dos::GetSize(current, size);
    records::AddToLength(program, size);
    ++program.diskCount;
    links.push_back({w.disk.index});  // the disk that holds it, the same one again or not
  }
  return true;
}

}  // namespace

void EnterVolumeSet(const std::string& name, const std::string& extension,
                    const std::string& directory, const std::string& description,
                    const SetForm& form) {
  if (directory.empty() || extension.empty()) return;
  Walk w;
  w.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(directory[0])));
  w.directory = text::WithBackslash(directory);
  std::string firstName = name + "." + extension;
  uint32_t size = 0, stamp = 0;
  if (dos::GetSize(w.directory + firstName, size) != dos::kOk ||
      dos::GetStamp(w.directory + firstName, stamp) != dos::kOk) {
    return;
  }
  records::ProgramRecord program;
  program.fileName = name.substr(0, 8);
  program.extension = extension.substr(0, 3);
  program.stamp = stamp;
  records::AddToLength(program, size);
  program.number = records::NextProgramNumber();
  program.category = category_tree::CurrentCategory();
  if (!MakeSureCatalogued(w.drive, w.disk)) return;
  program.firstDisk = w.disk.index;
  program.diskCount = 1;
  program.description = description.substr(0, 40);

  panel::ArchiveKind kind = std::toupper(static_cast<unsigned char>(extension[0])) == 'R'
                                ? panel::ArchiveKind::kRar
                                : panel::ArchiveKind::kArj;
  std::vector<records::DiskLinkRecord> links;
  if (WalkVolumes(w, firstName, kind, program, links)) {
    form(program, &links);
    category_tree::CurrentCategory() = program.category;
  }
  if (w.diskChanged) toolkit::ShowMessage("Vrati 1. disketu u drajv... (" + w.firstDiskName + ").");
}

}  // namespace entry

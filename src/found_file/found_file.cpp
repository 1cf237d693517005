#include "found_file/found_file.h"

#include <string>

#include "catalogue/probe/probe.h"
#include "file_search/file_search.h"
#include "fileops/disk_info.h"
#include "platform/dos/drives.h"
#include "screen/toolkit/toolkit.h"

namespace found_file {
namespace {

std::string DiskText(const records::DiskRecord& disk) {
  return "disk " + disk.name + " (indeks " + std::to_string(disk.index) + ")";
}

// The disk in the drive is the catalogued one: the catalogue finds it under that index (a
// CD-ROM by its checksum and sizes), and its serial is the one stored; another disk may
// carry an index file of the same number.
bool IsTheDisk(const probe::DiskProbe& probed, const records::DiskRecord& disk) {
  records::DiskRecord read = probed.disk;
  const probe::DiskCheck check = probe::CheckDisk(read).result;
  return (check == probe::DiskCheck::kCatalogued || check == probe::DiskCheck::kChanged) &&
         read.index == disk.index && read.serial == disk.serial;
}

// Down the levels of the archive under the cursor to the member, as Enter goes; false
// where a level or the member is not there.
bool OpenMember(browser::Browser& b, const std::string& member) {
  if (!b.connections.openArchiveEntry) return false;
  b.connections.openArchiveEntry(b);
  if (b.panel.archiveKind == panel::ArchiveKind::kNone) return false;
  for (size_t at = 0;;) {
    const size_t end = member.find('\\', at);
    if (!browser::CursorToEntry(b, member.substr(at, end - at))) return false;
    if (end == std::string::npos || end + 1 == member.size()) return true;
    browser::DispatchKey(b, keys::kEnter);
    at = end + 1;
  }
}

}  // namespace

bool AskForDisk(const records::DiskRecord& disk, char drive) {
  const std::string place = std::string(" u drajv ") + drive + ":";
  const std::string ask = "Ubaci " + DiskText(disk) + place + " i pritisni tipku";
  for (;;) {
    if (toolkit::ShowMessageForKey(ask) == keys::kEsc) return false;
    dos::NoteOutsideChanges();  // whatever was read of the drive is of the disk taken out
    const probe::DiskProbe probed = probe::ProbeDisk(drive);
    if (probed.ready && IsTheDisk(probed, disk)) return true;
    const std::string wrong =
        probed.ready ? std::string("GRESKA!!! U drajvu ") + drive + ": nije " + DiskText(disk) + "."
                     : fileops::DriveNotReadyText(drive);
    if (toolkit::ShowMessageForKey(wrong) == keys::kEsc) return false;
  }
}

bool GoToFile(browser::Browser& b, const file_index::Match& match) {
  const char drive = match.drive != 0 ? match.drive : panel::PanelDrive(b.panel);
  if (!AskForDisk(match.disk, drive)) return false;
  const std::string path = std::string(1, drive) + ":" + match.entry.dosPath;
  const size_t slash = path.rfind('\\');
  panel::DirectoryPanel& p = b.panel;
  p.archiveKind = panel::ArchiveKind::kNone;
  p.archiveName.clear();
  p.archivePath.clear();
  p.panelDirectory = path.substr(0, slash == 2 ? 3 : slash);
  p.topIndex = p.cursorIndex = 1;
  browser::ReadPanel(b);
  // The disk may have lost the file since it was read, or the panel's wildcards leave it
  // out: the cursor stays where the way ended.
  if (!browser::CursorToEntry(b, path.substr(slash + 1)) ||
      (match.entry.InArchive() && !OpenMember(b, match.entry.member))) {
    const std::string whole = match.entry.InArchive() ? path + "\\" + match.entry.member : path;
    toolkit::ShowMessage("OPREZ!!! Nije na disku (ili ga wildcard skriva): " + whole);
  }
  return true;
}

void FindFiles(browser::Browser& b) {
  file_search::FileSearchScreen(
      [&b](const file_index::Match& match) { return GoToFile(b, match); });
}

}  // namespace found_file

/*
 * Probes the disk in a drive, checks it against the catalogue and lets the outcome of that check
 * choose between form, message and question. Entering and removing both start with the same look,
 * which reports a drive that is not ready and ends the command. DiskEntryCommand builds on
 * EnterDisk, which probes again by itself, so a second call sees the disk as the first one left
 * it.
 */
#include "entry/disk_entry.h"

#include "catalogue/forms/disk_form.h"
#include "catalogue/forms/record_texts.h"
#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "fileops/disk_info.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/toolkit.h"

namespace ent {
namespace {

using cat::DiskCheck;

constexpr char kRetryQuestion[] = "GRESKA!!! Da probam ponovo? (D/N): ";

// The disk's index file off it, asking whether to try again when it cannot go.
void DeleteIndexFile(const std::string& path) {
  // The attributes are set before each try because DOS refuses to erase a read-only file. A file
  // that is already gone counts as done. After a no the file stays, and the caller is not told.
  for (;;) {
    dos::SetAttr(path, dos::kArchive);
    int rc = dos::Erase(path);
    if (rc == dos::kOk || rc == dos::kFileNotFound || !tk::AskYesNo(kRetryQuestion)) return;
  }
}

// Probe and check, or the drive message; false when the drive is not ready.
bool Look(char drive, cat::DiskProbe& probe, cat::CheckOutcome& check) {
  probe = cat::ProbeDisk(drive);
  if (!probe.ready) {
    tk::ShowMessage(fop::DriveNotReadyText(drive));
    return false;
  }
  check = cat::CheckDisk(probe.disk);
  return true;
}

}  // namespace

void EnterDisk(char drive, bool severalDisks, cat::DiskRecord& disk) {
  cat::DiskProbe probe;
  cat::CheckOutcome check;
  // Returning before the assignment below keeps the caller's record as it was when the drive is
  // not ready.
  if (!Look(drive, probe, check)) return;
  disk = probe.disk;
  switch (check.result) {
    case DiskCheck::kNew:
      cat::DiskEntryForm(disk, severalDisks, drive, true);
      break;
    case DiskCheck::kCatalogued:
      tk::ShowMessage("Disk je vec upisan...");
      break;
    case DiskCheck::kChanged:
      if (tk::AskYesNo("Disk je upisan, ali se podaci razlikuju. Da ga ponovo upisem? (D/N)?")) {
        cat::UpdateDiskRecord(disk);
      }
      break;
    case DiskCheck::kStaleIndex:
      if (tk::AskYesNo("Nasao sam indeks nepostojeceg diska. Da ga obrisem (D/N)?")) {
        // Only the file goes here and nothing is entered. The disk can be entered by a further
        // call, which probes it without the old index.
        DeleteIndexFile(probe.indexFile);
      }
      break;
  }
}

void DiskEntryCommand(char drive, cat::DiskRecord& currentDisk) {
  cat::DiskProbe probe;
  cat::CheckOutcome check;
  if (!Look(drive, probe, check)) return;
  currentDisk = probe.disk;
  if (check.result == DiskCheck::kCatalogued) return tk::ShowMessage("Disk je vec upisan!!!");
  EnterDisk(drive, false, currentDisk);
  // The first call dealt with the stale index file only, so this one probes afresh to reach the
  // entry itself. The test uses the check made before the first call.
  if (check.result == DiskCheck::kStaleIndex) EnterDisk(drive, false, currentDisk);
}

void RemoveDisk(char drive) {
  cat::DiskProbe probe;
  cat::CheckOutcome check;
  if (!Look(drive, probe, check)) return;
  bool cdrom = probe.disk.medium == cat::kMediumCdrom;
  // For a CD-ROM the record to delete is the one the check matched; for other disks the index
  // comes from the probe.
  int32_t index = cdrom ? check.matchedIndex : probe.disk.index;
  if (check.result != DiskCheck::kCatalogued && check.result != DiskCheck::kChanged) {
    return tk::ShowMessage("Disk nije upisan u katalog!!!");
  }
  if (!tk::AskYesNo("Da li sigurno zelis maknuti ovaj disk iz kataloga? (D/N)? ")) return;
  // A CD-ROM has no index file erased. For other disks the file goes first, and the record is
  // deleted even when the user gives up on erasing the file.
  if (!cdrom) DeleteIndexFile(probe.indexFile);
  cat::DeleteDiskRecord(index);
}

}  // namespace ent

#include "entry/disk_entry.h"

#include <optional>

#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "entry/disk_index.h"
#include "entry_forms/disk_form.h"
#include "file_index/file_index.h"
#include "fileops/disk_info.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/toolkit.h"

namespace entry {
namespace {

using probe::DiskCheck;

constexpr char kRetryQuestion[] = "GRESKA!!! Da probam ponovo? (D/N): ";

// The disk's index file off it, asking whether to try again when it cannot go.
void DeleteIndexFile(const std::string& path) {
  for (;;) {
    dos::SetAttr(path, dos::kArchive);
    int rc = dos::Erase(path);
    if (rc == dos::kOk || rc == dos::kFileNotFound || !toolkit::AskYesNo(kRetryQuestion)) return;
  }
}

// Probe and check, or the drive message; false when the drive is not ready.
bool Look(char drive, probe::DiskProbe& probe, probe::CheckOutcome& check) {
  probe = probe::ProbeDisk(drive);
  if (!probe.ready) {
    toolkit::ShowMessage(fileops::DriveNotReadyText(drive));
    return false;
  }
  check = probe::CheckDisk(probe.disk);
  return true;
}

}  // namespace

void EnterDisk(char drive, bool severalDisks, records::DiskRecord& disk) {
  probe::DiskProbe probe;
  probe::CheckOutcome check;
  if (!Look(drive, probe, check)) return;
  disk = probe.disk;
  switch (check.result) {
    case DiskCheck::kNew:
      if (entry_forms::DiskEntryForm(disk, drive,
                                     {.assignIndex = true, .severalDisks = severalDisks})) {
        IndexDiskFilesIfStored(drive, disk);
      }
      break;
    case DiskCheck::kCatalogued:
      toolkit::ShowMessage("Disk je vec upisan...");
      break;
    case DiskCheck::kChanged:
      if (toolkit::AskYesNo(
              "Disk je upisan, ali se podaci razlikuju. Da ga ponovo upisem? (D/N)?")) {
        entry_forms::UpdateDiskRecord(disk);
        IndexDiskFilesIfStored(drive, disk);
      }
      break;
    case DiskCheck::kStaleIndex:
      if (toolkit::AskYesNo("Nasao sam indeks nepostojeceg diska. Da ga obrisem (D/N)?")) {
        DeleteIndexFile(probe.indexFile);
      }
      break;
  }
}

void DiskEntryCommand(char drive, records::DiskRecord& currentDisk) {
  probe::DiskProbe probe;
  probe::CheckOutcome check;
  if (!Look(drive, probe, check)) return;
  currentDisk = probe.disk;
  if (check.result == DiskCheck::kCatalogued) {
    // A disk whose file list a stop or a kill left short, or that was entered before the
    // catalogue kept file lists, has it read now.
    const std::optional<records::DiskRecord> stored = records::FindDiskByIndex(currentDisk.index);
    if (stored && file_index::StateOf(*stored) != file_index::State::kComplete) {
      IndexDiskFiles(drive, *stored);
    }
    return toolkit::ShowMessage("Disk je vec upisan!!!");
  }
  EnterDisk(drive, false, currentDisk);
  if (check.result == DiskCheck::kStaleIndex) EnterDisk(drive, false, currentDisk);
}

void RemoveDisk(char drive) {
  probe::DiskProbe probe;
  probe::CheckOutcome check;
  if (!Look(drive, probe, check)) return;
  bool cdrom = probe.disk.medium == probe::kMediumCdrom;
  int32_t index = cdrom ? check.matchedIndex : probe.disk.index;
  if (check.result != DiskCheck::kCatalogued && check.result != DiskCheck::kChanged) {
    return toolkit::ShowMessage("Disk nije upisan u katalog!!!");
  }
  if (!toolkit::AskYesNo("Da li sigurno zelis maknuti ovaj disk iz kataloga? (D/N)? ")) return;
  std::optional<records::DiskRecord> stored = records::FindDiskByIndex(index);
  if (!stored) {
    // Gone meanwhile, or the catalogue cannot be reached any more: a change tells which.
    const dos::Fault fault = records::DeleteDiskRecord(index);
    if (fault) return toolkit::ShowFault(fault, toolkit::FaultPlace::kCatalogue);
    return toolkit::ShowMessage("Disk nije upisan u katalog!!!");
  }
  // Programs kept wait for the disk: entered again, it gets its index back (".CSW").
  const bool programs = !records::ProgramsLeftWithoutDisk(*stored).empty();
  const bool withPrograms =
      programs && toolkit::AskYesNo("Da li da obrisem i programe s tog diska? (D/N)");
  // The disk keeps its index file while the catalogue keeps the disk.
  const dos::Fault fault = programs && !withPrograms
                               ? records::RemoveDiskKeepingPrograms(*stored, probe.disk.name)
                               : records::DeleteChosenDisk(*stored, withPrograms).fault;
  if (fault) return toolkit::ShowFault(fault, toolkit::FaultPlace::kCatalogue);
  entry_forms::ForgetRemovedDisks();
  if (!cdrom) DeleteIndexFile(probe.indexFile);
}

}  // namespace entry

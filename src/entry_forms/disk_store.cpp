// Storing a new disk: the same-name screen, the serial search, and the marks written on
// the disk afterwards.
#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "config/config.h"
#include "entry_forms/disk_form.h"
#include "file_index/file_index.h"
#include "help_viewer/help.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "screen/toolkit/form_items.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace entry_forms {
namespace {

// Asked by MarkIndexFile after each failed write: yes tries again, no gives the index file up.
constexpr char kRetryQuestion[] = "GRESKA!!! Da probam ponovo? (D/N): ";

// Seven lines from row: the heading, a rule and the disk's figures.
void DiskLines(int row, std::string_view heading, const records::DiskRecord& disk) {
  // The block is seven rows high, and DrawComparison counts on that: from row 4 it ends at row 10,
  // from row 12 at row 18, clear of the key bar at row 20. A line added here moves those places
  // too.
  const std::string lines[] = {
      std::string(heading),
      " ------------------------------------ ",
      " OPIS        : " + disk.name,
      " FORMAT      : " + text::GroupedNumberText(records::ShownSize(disk.totalBytes)),
      " ZAUZETO     : " + text::GroupedNumberText(records::UsedBytes(disk)),
      " SLOBODNO    : " + text::GroupedNumberText(records::ShownSize(disk.freeBytes)),
      " VRSTA       : " + text::DiskKindName(disk.medium),
  };
  for (const std::string& line : lines) toolkit::WriteRow(row++, line);
}

// Clears and draws the whole screen, so it can be called again after something else has covered
// it.
void DrawComparison(const records::DiskRecord& stored, const records::DiskRecord& disk) {
  toolkit::ClearFullScreen();
  toolkit::BarRow(2, " GRESKA!!! Ovaj disk je vec upisan od prije...  ");
  DiskLines(4, " Upisani disk                      ", stored);
  DiskLines(12, " disk koji se upisuje              ", disk);
  toolkit::BarRow(20, "  ENTER-Upis      ESC-Izlaz bez snimanja      SPACE-Modificiranje diska");
}

// Enter, Esc or Space on the same-name screen (F1 shows the help and comes back).
keys::Code CompareWithStored(const records::DiskRecord& stored, const records::DiskRecord& disk) {
  DrawComparison(stored, disk);
  // Stands as the answer if the loop ends without a choice: then nothing is stored.
  keys::Code answer = keys::kEsc;
  toolkit::RunKeyLoop([&](keys::Code k) {
    if (k == keys::kF1) {
      // The help covers the comparison, so both disks are drawn anew before the loop goes on
      // waiting.
      help_viewer::ShowHelp(help_viewer::kDiskFormTopic);
      DrawComparison(stored, disk);
      return true;
    }
    uint8_t ch = keys::CharOf(k);
    if (ch != '\r' && ch != 27 && ch != ' ') return true;
    answer = k;
    return false;
  });
  return answer;
}

// Whether LABEL or LABELA (code) has the step done.
bool Decide(uint8_t code, bool severalDisks, const std::string& question) {
  using config::LabelChoice;
  // The code comes from the configuration as a plain number and is cast unchecked; one outside the
  // choices falls to the default, which leaves the step out without asking.
  switch (static_cast<LabelChoice>(code)) {
    case LabelChoice::kOrdinaryEntryOnly:
      return !severalDisks;
    case LabelChoice::kAlwaysAskingForSeveralDisks:
      // The question is put for several disks only: with severalDisks false the left side is
      // already true and AskYesNo is not called.
      return !severalDisks || toolkit::AskYesNo(question);
    case LabelChoice::kAskingAlways:
      return toolkit::AskYesNo(question);
    case LabelChoice::kAlways:
      return true;
    case LabelChoice::kNever:
    default:  // and any number the form does not offer
      return false;
  }
}

// Nothing is written into the file: the disk's index is told by its name alone. The first step
// that fails gives its code, so a file made but not hidden counts as a failure too.
int WriteIndexFile(const std::string& path) {
  dos::RecordFile file(1);
  int rc = file.Create(path);
  if (rc != dos::kOk) return rc;
  // Closed by hand because SetAttr works on the path while the file object still lives.
  file.Close();
  return dos::SetAttr(path, dos::kHidden);
}

}  // namespace

// The same-name screen comes before the CatalogueChange is made, so other programs are not kept
// from the catalogue while the user thinks.
StoreOutcome StoreNewDisk(records::DiskRecord& disk) {
  if (std::optional<records::DiskRecord> stored = records::FindDiskByName(disk)) {
    keys::Code answer = CompareWithStored(*stored, disk);
    if (answer == keys::kEsc) return StoreOutcome::kLeft;
    if (keys::CharOf(answer) == ' ') return StoreOutcome::kBackToForm;
  }
  // The index was taken when the form opened; another program may have stored a disk
  // under it since, so it is checked again under the lock and taken afresh if need be.
  records::CatalogueChange change;
  // If the form took index 7 and another program has stored a disk as 7 meanwhile, the new disk
  // gets another. The caller's record is changed, so marks written afterwards must use disk.index
  // as it stands after this call.
  if (records::FindDiskByIndex(disk.index)) disk.index = records::NextDiskIndex();
  records::InsertDiskRecord(disk);
  // The insert counts only once Commit gives no fault. After a failure the record may keep a fresh
  // index, which the next try checks again.
  if (dos::Fault fault = change.Commit()) {
    toolkit::ShowFault(fault, toolkit::FaultPlace::kCatalogue);
    return StoreOutcome::kFailed;
  }
  return StoreOutcome::kWritten;
}

// Without a disk file it returns before Commit, so the change is left uncommitted.
void UpdateDiskRecord(records::DiskRecord& disk) {
  records::CatalogueChange change;
  if (records::StoreDiskUpdate(disk) == records::StoreResult::kNoFile) {
    return toolkit::ShowMessage("GRESKA!!! Nisam uspio otvoriti .CSD datoteku....");
  }
  toolkit::ShowFault(change.Commit(), toolkit::FaultPlace::kCatalogue);
}

// A fault of the catalogue comes first because it has its own box; any other is shown by its text,
// and without a fault nothing appears.
void ForgetRemovedDisks() {
  const file_index::Fault fault = file_index::DropRemovedDisks();
  if (fault.catalogue) return toolkit::ShowFault(fault.catalogue, toolkit::FaultPlace::kCatalogue);
  if (fault) toolkit::ShowMessage(fault.text);
}

// Without the test for 0, a disk whose serial could not be read would match the stored disks of
// its medium that have none either.
bool FindDiskBySerial(records::DiskRecord& disk) {
  if (disk.serial == 0) return false;
  for (const records::DiskRecord& stored : records::ReadDiskRecords()) {
    if (stored.serial != disk.serial || stored.medium != disk.medium) continue;
    if (toolkit::AskYesNo("Da li je to: \"" + stored.name + "\"")) {
      // The whole record is replaced, index and name included, so what was typed in the form
      // before is gone.
      disk = stored;
      return true;
    }
  }
  return false;
}

// The label and the index file are independent steps: a label refused or failed does not keep the
// index file from being tried.
void MarkStoredDisk(const records::DiskRecord& disk, bool severalDisks, char drive) {
  if (disk.medium == probe::kMediumCdrom) return;
  if (Decide(config::Config().LABEL, severalDisks,
             "Da li da promjenim ime diskete (LABEL) u " + disk.name + "? (D/N)") &&
      probe::SetVolumeLabel(drive, disk.name) != dos::kOk) {
    toolkit::ShowMessage("GRESKA!!! Nisam uspio zapisati ime diska (LABEL)... ");
  }
  MarkIndexFile(disk, severalDisks, drive);
}

// The medium is tested here again because this is also called without MarkStoredDisk; being tested
// first, it spares a CD-ROM the question.
void MarkIndexFile(const records::DiskRecord& disk, bool severalDisks, char drive) {
  if (disk.medium == probe::kMediumCdrom ||
      !Decide(config::Config().LABELA, severalDisks,
              "Da li da stavim indeks datoteku na disk? (D/N)")) {
    return;
  }
  std::string path = std::string(1, drive) + ":\\" + records::IndexFileName(disk.index);
  while (WriteIndexFile(path) != dos::kOk) {
    if (!toolkit::AskYesNo(kRetryQuestion)) return;
  }
}

}  // namespace entry_forms

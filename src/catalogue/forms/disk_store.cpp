// Storing a new disk: the same-name screen, the serial search, and the marks written on
// the disk afterwards.
#include "catalogue/forms/disk_form.h"
#include "catalogue/forms/form_items.h"
#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "config/config.h"
#include "help/help.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace cat {
namespace {

constexpr char kRetryQuestion[] = "GRESKA!!! Da probam ponovo? (D/N): ";

// Seven lines from row: the heading, a rule and the disk's figures.
void DiskLines(int row, std::string_view heading, const DiskRecord& disk) {
  const std::string lines[] = {
      std::string(heading),
      " ------------------------------------ ",
      " OPIS        : " + disk.name,
      " FORMAT      : " + txt::GroupedNumberText(disk.totalBytes),
      " ZAUZETO     : " + txt::GroupedNumberText(UsedBytes(disk)),
      " SLOBODNO    : " + txt::GroupedNumberText(disk.freeBytes),
      " VRSTA       : " + txt::DiskKindName(disk.medium),
  };
  for (const std::string& line : lines) tk::WriteRow(row++, line);
}

void DrawComparison(const DiskRecord& stored, const DiskRecord& disk) {
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::SetNormalColours();
  con::ClrScr();
  BarRow(2, " GRESKA!!! Ovaj disk je vec upisan od prije...  ");
  DiskLines(4, " Upisani disk                      ", stored);
  DiskLines(12, " disk koji se upisuje              ", disk);
  BarRow(20, "  ENTER-Upis      ESC-Izlaz bez snimanja      SPACE-Modificiranje diska");
}

// Enter, Esc or Space on the same-name screen (F1 shows the help and comes back).
key::Code CompareWithStored(const DiskRecord& stored, const DiskRecord& disk) {
  DrawComparison(stored, disk);
  key::Code answer = key::kEsc;
  tk::RunKeyLoop([&](key::Code k) {
    if (k == key::kF1) {
      hlp::ShowHelp(kDiskFormHelpTopic);
      DrawComparison(stored, disk);
      return true;
    }
    uint8_t ch = key::CharOf(k);
    if (ch != '\r' && ch != 27 && ch != ' ') return true;
    answer = k;
    return false;
  });
  return answer;
}

// Codes 1..5 of LABEL and LABELA: never; ordinary entry only; always, asking for several
// disks; asking always; always. Any other code is taken as never.
bool Decide(uint8_t code, bool severalDisks, const std::string& question) {
  switch (code) {
    case 2:
      return !severalDisks;
    case 3:
      return !severalDisks || tk::AskYesNo(question);
    case 4:
      return tk::AskYesNo(question);
    case 5:
      return true;
    default:
      return false;
  }
}

int WriteIndexFile(const std::string& path) {
  dos::RecordFile file(1);
  int rc = file.Create(path);
  if (rc != dos::kOk) return rc;
  file.Close();
  return dos::SetAttr(path, dos::kHidden);
}

}  // namespace

StoreOutcome StoreNewDisk(DiskRecord& disk) {
  if (std::optional<DiskRecord> stored = FindDiskByName(disk)) {
    key::Code answer = CompareWithStored(*stored, disk);
    if (answer == key::kEsc) return StoreOutcome::kLeft;
    if (key::CharOf(answer) == ' ') return StoreOutcome::kBackToForm;
  }
  // The index was taken when the form opened; another program may have stored a disk
  // under it since, so it is checked again under the lock and taken afresh if need be.
  CatalogueChange change;
  if (FindDiskByIndex(disk.index)) disk.index = NextDiskIndex();
  InsertDiskRecord(disk);
  change.Commit();
  return StoreOutcome::kWritten;
}

bool FindDiskBySerial(DiskRecord& disk) {
  if (disk.serial == 0) return false;
  for (const DiskRecord& stored : ReadDiskRecords()) {
    if (stored.serial != disk.serial || stored.medium != disk.medium) continue;
    if (tk::AskYesNo("Da li je to: \"" + stored.name + "\"")) {
      disk = stored;
      return true;
    }
  }
  return false;
}

void MarkStoredDisk(const DiskRecord& disk, bool severalDisks, char drive) {
  if (disk.medium == kMediumCdrom) return;
  const cfg::CatalogueConfig& config = cfg::Config();
  if (Decide(config.LABEL, severalDisks,
             "Da li da promjenim ime diskete (LABEL) u " + disk.name + "? (D/N)") &&
      SetVolumeLabel(drive, disk.name) != dos::kOk) {
    tk::ShowMessage("GRESKA!!! Nisam uspio zapisati ime diska (LABEL)... ");
  }
  if (!Decide(config.LABELA, severalDisks, "Da li da stavim indeks datoteku na disk? (D/N)")) {
    return;
  }
  std::string path = std::string(1, drive) + ":\\" + IndexFileName(disk.index);
  while (WriteIndexFile(path) != dos::kOk) {
    if (!tk::AskYesNo(kRetryQuestion)) return;
  }
}

}  // namespace cat

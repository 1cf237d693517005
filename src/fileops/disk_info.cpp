/*
 * Shows a drive's figures, beside those stored in the catalogue when the disk is known there, and
 * writes a new volume label. Both commands probe the drive first and stop with the same message
 * when it is not ready. The display sets up a window of its own and puts the full screen and
 * normal colours back after the key.
 */
#include "fileops/disk_info.h"

#include <optional>

#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "help/help.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace fop {
namespace {

void Line(int row, std::string_view text) {
  con::GotoXY(1, row);
  con::Write(text);
}

std::string Bytes(int64_t n) {
  return txt::GroupedNumberText(n) + " By";
}

// Rows first..first+6 of the box: label (when shown), figures, serial and medium.
void Figures(int first, const std::optional<std::string>& label, int64_t total, int64_t free,
             uint32_t serial, uint8_t medium) {
  // Row first stays untouched without a label, and row first+1 is never written. Used space is not
  // passed in but worked out as total minus free. Called with 2 it fills rows up to 8, called with
  // 12 up to 18.
  if (label) Line(first, "  Ime diska: " + *label);
  Line(first + 2, "  Kapacitet: " + Bytes(total));
  Line(first + 3, "  Zauzeto  : " + Bytes(total - free));
  Line(first + 4, "  Slobodno : " + Bytes(free));
  Line(first + 5, "  Ser.broj : " + txt::GroupedNumberText(serial));
  Line(first + 6, "  Medij    : " + txt::DiskKindName(medium));
}

void WaitOneKey() {
  tk::RunKeyLoop([](key::Code k) {
    // F1 shows the help and then returns false like every other key.
    if (k == key::kF1) hlp::ShowHelp(kDiskInfoHelpTopic);
    return false;
  });
}

}  // namespace

std::string DriveNotReadyText(char drive) {
  return std::string("GRESKA!!! - ") + drive + ": drajv nije spreman... ";
}

void ShowDiskInfo(char drive) {
  cat::DiskProbe probe = cat::ProbeDisk(drive);
  if (!probe.ready) return tk::ShowMessage(DriveNotReadyText(drive));
  cat::DiskRecord& disk = probe.disk;
  cat::DiskCheck result = cat::CheckDisk(disk).result;
  bool catalogued = result == cat::DiskCheck::kCatalogued || result == cat::DiskCheck::kChanged;
  std::optional<cat::DiskRecord> stored;
  if (catalogued) {
    // For a CD-ROM the record at hand serves as the stored one; other disks are looked up by
    // index. A lookup that finds nothing leaves stored empty, and only the drive's own figures are
    // shown.
    stored = disk.medium == cat::kMediumCdrom ? disk : cat::FindDiskByIndex(disk.index);
    if (stored) disk = *stored;
  }
  // Capacity and free space in the upper block are measured on the drive now, while the lower
  // block shows those saved in the catalogue, so the two may differ.
  int64_t total = dos::DiskSize(drive), free = dos::DiskFree(drive);
  // The second block needs rows 10 to 18, hence the larger window.
  if (stored) {
    tk::DrawFramedWindow(20, 4, 50, 19);
  } else {
    tk::DrawFramedWindow(20, 8, 40, 9);
  }
  Figures(2, probe.label, total, free, disk.serial, disk.medium);
  if (stored) {
    Line(10, "  UPISANO U KATALOGU: ");
    Line(11, "  ------------------- ");
    Figures(12, stored->name, stored->totalBytes, stored->freeBytes, stored->serial,
            stored->medium);
  }
  WaitOneKey();
  // Later output would otherwise still be confined to the box.
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::SetNormalColours();
}

void NewDiskLabel(char drive) {
  cat::DiskProbe probe = cat::ProbeDisk(drive);
  if (!probe.ready) return tk::ShowMessage(DriveNotReadyText(drive));
  // The prompt starts from the present label with its dot removed; leaving the prompt without
  // accepting changes nothing on the disk.
  std::string text = cat::WithoutDot(probe.label);
  if (!tk::PromptLine("NOVO IME DISKA: ", 12, text)) return;
  // The label is passed on at a fixed width of 14, filled up with blanks: "DATA" gets ten of them.
  text.resize(14, ' ');
  if (cat::SetVolumeLabel(drive, text) != dos::kOk) {
    tk::ShowMessage("GRESKA!!! Nisam uspio zapisati novo ime diska (LABEL)... ");
  }
}

}  // namespace fop

/*
 * Shows a disk's figures in a framed box, beside what the catalogue holds for it, and writes a new
 * volume label. Both entry points probe the drive first and end with the not-ready message when
 * the probe fails, so nothing is drawn or asked for a drive without a readable disk.
 */
#include "fileops/disk_info.h"

#include <optional>

#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "help_viewer/help.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace fileops {
namespace {

void Line(int row, std::string_view text) {
  console::GotoXY(1, row);
  console::Write(text);
}

std::string Bytes(int64_t n) {
  return text::GroupedNumberText(n) + " By";
}

// Rows first..first+6 of the box: label (when shown), figures, serial and medium.
void Figures(int first, const std::optional<std::string>& label, int64_t total, int64_t free,
             uint32_t serial, uint8_t medium) {
  // Without a label its row is left untouched, and the row after it is skipped either way: from
  // first = 2 the figures fill rows 4 to 8.
  if (label) Line(first, "  Ime diska: " + *label);
  Line(first + 2, "  Kapacitet: " + Bytes(total));
  // Used space is derived, so total and free must come from the same source.
  Line(first + 3, "  Zauzeto  : " + Bytes(total - free));
  Line(first + 4, "  Slobodno : " + Bytes(free));
  Line(first + 5, "  Ser.broj : " + text::GroupedNumberText(serial));
  Line(first + 6, "  Medij    : " + text::DiskKindName(medium));
}

void WaitOneKey() {
  // Returning false ends the loop, so the first key closes the box, F1 too once its help has been
  // shown.
  toolkit::RunKeyLoop([](keys::Code k) {
    if (k == keys::kF1) help_viewer::ShowHelp(help_viewer::kDiskInfoTopic);
    return false;
  });
}

}  // namespace

std::string DriveNotReadyText(char drive) {
  return std::string("GRESKA!!! - ") + drive + ": drajv nije spreman... ";
}

void ShowDiskInfo(char drive) {
  probe::DiskProbe probe = probe::ProbeDisk(drive);
  if (!probe.ready) return toolkit::ShowMessage(DriveNotReadyText(drive));
  records::DiskRecord& disk = probe.disk;
  probe::DiskCheck result = probe::CheckDisk(disk).result;
  bool catalogued = result == probe::DiskCheck::kCatalogued || result == probe::DiskCheck::kChanged;
  std::optional<records::DiskRecord> stored;
  if (catalogued) {
    // A CD-ROM keeps the record in hand; other disks are looked up by index, and when that finds
    // nothing the box shows the medium's figures alone.
    stored = disk.medium == probe::kMediumCdrom ? disk : records::FindDiskByIndex(disk.index);
    if (stored) disk = *stored;
  }
  // The medium's own figures, whole; the stored record holds what its fields can.
  int64_t total = 0, free = 0;
  dos::DiskSpace(drive, total, free);
  if (stored) {
    toolkit::DrawFramedWindow(20, 4, 50, 19);
  } else {
    toolkit::DrawFramedWindow(20, 8, 40, 9);
  }
  Figures(2, probe.label, total, free, disk.serial, disk.medium);
  if (stored) {
    Line(10, "  UPISANO U KATALOGU: ");
    Line(11, "  ------------------- ");
    // This second block ends at row 18, the first at row 8, hence the two window sizes.
    Figures(12, stored->name, records::ShownSize(stored->totalBytes),
            records::ShownSize(stored->freeBytes), stored->serial, stored->medium);
  }
  WaitOneKey();
  toolkit::FullScreen();
}

void NewDiskLabel(char drive) {
  probe::DiskProbe probe = probe::ProbeDisk(drive);
  if (!probe.ready) return toolkit::ShowMessage(DriveNotReadyText(drive));
  std::string text = probe::WithoutDot(probe.label);
  // A cancelled prompt leaves the disk's label as it was.
  if (!toolkit::PromptLine("NOVO IME DISKA: ", 12, text)) return;
  // Pads to exactly 14 characters: a name of 5 gets 9 spaces.
  text.resize(14, ' ');
  if (probe::SetVolumeLabel(drive, text) != dos::kOk) {
    toolkit::ShowMessage("GRESKA!!! Nisam uspio zapisati novo ime diska (LABEL)... ");
  }
}

}  // namespace fileops

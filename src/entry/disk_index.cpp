#include "entry/disk_index.h"

#include <optional>

#include "catalogue/records/store.h"
#include "file_index/file_index.h"
#include "fileops/disk_info.h"
#include "fileops/file_copy.h"
#include "platform/console/console.h"
#include "platform/core/clock.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace entry {
namespace {

constexpr size_t kStatusWidth = 66;

// "Citam datoteke diska (ESC-Prekid): 1,234  A:\UTILS", the directory's tail when it is
// too long for the box.
std::string Status(const std::string& head, const file_index::WalkProgress& progress) {
  const std::string counted =
      head + " (ESC-Prekid): " + text::GroupedNumberText(progress.entries) + "  ";
  const size_t room = kStatusWidth - counted.size();
  std::string where = progress.directory;
  if (where.size() > room) where = "..." + where.substr(where.size() - (room - 3));
  return text::SpacePaddedRight(counted + where, kStatusWidth);
}

void Report(const file_index::Indexed& indexed, char drive) {
  if (indexed.fault.catalogue) {
    return toolkit::ShowFault(indexed.fault.catalogue, toolkit::FaultPlace::kCatalogue);
  }
  if (!indexed.fault.text.empty()) return toolkit::ShowMessage(indexed.fault.text);
  switch (indexed.end) {
    case file_index::WalkEnd::kDiskChanged:
      return toolkit::ShowMessage(fileops::DiskChangedText(drive));
    case file_index::WalkEnd::kNotReady:
      return toolkit::ShowMessage(fileops::DriveNotReadyText(drive));
    case file_index::WalkEnd::kStopped:
    case file_index::WalkEnd::kCut:
      return toolkit::ShowMessage("OPREZ!!! Popis datoteka diska nije potpun: Alt+D ga dopunjuje.");
    case file_index::WalkEnd::kWhole:
      return;
  }
}

}  // namespace

void ShowWalking(const std::string& head,
                 const std::function<void(const file_index::Progress& progress)>& work) {
  // The cells take every count; the terminal is shown them, and asked for Esc, at the first
  // and then once a clock tick: a walk tells of thousands of directories and archives a
  // second, and showing each would cost it more than their reading.
  std::optional<uint32_t> shown;
  const file_index::Progress goOn = [&](const file_index::WalkProgress& progress) {
    console::GotoXY(1, 1);
    console::Write(" " + Status(head, progress));
    const uint32_t now = core::Ticks();
    if (shown == now) return true;
    shown = now;
    const std::optional<keys::Code> key = console::PollKey();
    return !(key && *key == keys::kEsc);
  };
  toolkit::ShowWhile(Status(head, {}), [&] { work(goOn); });
}

void IndexDiskFiles(char drive, const records::DiskRecord& disk) {
  file_index::Indexed indexed;
  ShowWalking("Citam datoteke diska", [&](const file_index::Progress& progress) {
    indexed = file_index::IndexDisk(drive, disk, progress);
  });
  Report(indexed, drive);
}

void IndexDiskFilesIfStored(char drive, const records::DiskRecord& disk) {
  const std::optional<records::DiskRecord> stored = records::FindDiskByIndex(disk.index);
  if (disk.index > 0 && stored == disk) IndexDiskFiles(drive, disk);
}

}  // namespace entry

/*
 * Checks a disk in a drive against the file list stored for it in the catalogue and shows the
 * outcome as a page of text lines. The command first resolves the disk to its catalogue record,
 * then asks how deep to look, and hands the work to the file index inside a progress box. The
 * single result of that walk is tested for failures first; what passes is turned into a summary
 * and one line per finding. The helpers share no state: each formats its arguments into text.
 */
#include "disk_verify/disk_verify.h"

#include <optional>
#include <string>
#include <vector>

#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "entry/disk_index.h"
#include "file_index/file_index.h"
#include "fileops/disk_info.h"
#include "fileops/file_copy.h"
#include "help_viewer/help.h"
#include "platform/dos/host_text.h"
#include "screen/toolkit/lines_page.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace disk_verify {
namespace {

using file_index::Entry;

// Column where the path starts: the longest label, "PROMIJENJENO", has 12 letters, which leaves
// two blanks. A longer label needs a larger width.
constexpr size_t kKindWidth = 14;
constexpr const char* kNoList = "Disk nema popis datoteka u katalogu: Alt+D ga upisuje.";

// The catalogued disk in the drive, or the message that tells why there is none.
std::optional<records::DiskRecord> CataloguedDisk(char drive) {
  probe::DiskProbe probe = probe::ProbeDisk(drive);
  if (!probe.ready) {
    toolkit::ShowMessage(fileops::DriveNotReadyText(drive));
    return std::nullopt;
  }
  const probe::DiskCheck check = probe::CheckDisk(probe.disk).result;
  std::optional<records::DiskRecord> stored;
  // Rot or new files change the free space: a disk whose figures differ is still the disk.
  if (check == probe::DiskCheck::kCatalogued || check == probe::DiskCheck::kChanged) {
    stored = records::FindDiskByIndex(probe.disk.index);
  }
  // One message covers both a disk the check did not match and a record the lookup did not return.
  if (!stored) toolkit::ShowMessage("Disk nije upisan u katalog!!!");
  return stored;
}

// A code without its own text is shown by number, so the user still has something to report.
std::string ReadFaultText(int code) {
  switch (code) {
    case dos::kReadFailed:
      return "Ne mogu citati";
    case dos::kDriveNotReady:
      return "Disk nije spreman";
    case dos::kAccessDenied:
      return "Nema dozvole za citanje";
    case dos::kFileNotFound:
    case dos::kPathNotFound:
      return "Ne mogu otvoriti";
    default:
      return "DOS greska " + std::to_string(code);
  }
}

// The closing backslash marks a directory, whose line carries no size or date to tell it from a
// file.
std::string Path(const Entry& e) {
  return dos::DosText(e.Path()) + ((e.attr & dos::kDirectory) ? "\\" : "");
}

// The low 16 bits hold the DOS time: hours from bit 11, minutes in the six bits from bit 5; the
// seconds are dropped. With 0x6BC0, the shift by 11 gives 13 and the shift by 5, masked with 63,
// gives 30, so "13:30".
std::string StampText(uint32_t stamp) {
  const uint32_t time = stamp & 0xFFFF;
  return text::DateOnlyText(stamp) + " " + text::ZeroPaddedNumber(static_cast<int>(time >> 11), 2) +
         ":" + text::ZeroPaddedNumber(static_cast<int>((time >> 5) & 63), 2);
}

std::string Facts(const Entry& e) {
  if (e.attr & dos::kDirectory) return "";
  return "  " + text::GroupedNumberText(e.size) + "  " + StampText(e.stamp);
}

std::string Line(const char* kind, const std::string& rest) {
  return text::SpacePaddedRight(kind, kKindWidth) + rest;
}

std::vector<std::string> PageLines(const file_index::Verified& v, bool readEvery) {
  std::vector<std::string> lines;
  // The loop over the missing entries has no test of its own for a walk cut short; it relies on
  // the walk's result to keep the promise made in this warning.
  if (v.end != file_index::WalkEnd::kWhole) {
    lines.push_back(
        "OPREZ!!! Disk nije procitan do kraja (prekid ili greska): nestale se ne navode.");
  }
  if (v.state == file_index::State::kIncomplete) {
    lines.push_back(
        "OPREZ!!! Popis datoteka diska nije potpun: nove mozda samo nisu bile upisane.");
  }
  const file_index::Differences& d = v.differences;
  for (const Entry& e : d.missing) lines.push_back(Line("NESTALO", Path(e) + Facts(e)));
  for (const Entry& e : d.added) lines.push_back(Line("NOVO", Path(e) + Facts(e)));
  for (const file_index::Changed& c : d.changed) {
    // Recorded values stand left of each arrow and those found on the disk right of it, as in
    // "1,024 -> 2,048".
    lines.push_back(
        Line("PROMIJENJENO", Path(c.now) + "  " + text::GroupedNumberText(c.recorded.size) +
                                 " -> " + text::GroupedNumberText(c.now.size) + "  " +
                                 StampText(c.recorded.stamp) + " -> " + StampText(c.now.stamp)));
  }
  for (const file_index::Unreadable& u : v.unreadable) {
    lines.push_back(Line("NECITLJIVO", Path(u.entry) + ": " + ReadFaultText(u.code)));
  }
  if (d.missing.empty() && d.added.empty() && d.changed.empty() && v.unreadable.empty()) {
    lines.push_back(readEvery ? "Disk odgovara popisu datoteka i sve se datoteke mogu procitati."
                              : "Disk odgovara popisu datoteka.");
  }
  return lines;
}

std::string Summary(const file_index::Verified& v, bool readEvery) {
  const file_index::Differences& d = v.differences;
  auto count = [](size_t n) { return text::GroupedNumberText(static_cast<int64_t>(n)); };
  // The unreadable count appears only after a reading check; a zero without one would suggest that
  // the files had been read.
  return " Procitano: " + text::GroupedNumberText(v.entries) +
         "   Nestalo: " + count(d.missing.size()) + "   Novo: " + count(d.added.size()) +
         "   Promijenjeno: " + count(d.changed.size()) +
         (readEvery ? "   Necitljivo: " + count(v.unreadable.size()) : std::string());
}

// The message for a check that gave nothing to show; false when there is a page.
bool Failed(const file_index::Verified& v, char drive) {
  // Order matters: a catalogue fault or fault text is reported before the list state and the
  // walk's end are looked at.
  if (v.fault.catalogue) {
    toolkit::ShowFault(v.fault.catalogue, toolkit::FaultPlace::kCatalogue);
  } else if (!v.fault.text.empty()) {
    toolkit::ShowMessage(v.fault.text);
  } else if (v.state == file_index::State::kMissing) {
    toolkit::ShowMessage(kNoList);
  } else if (v.end == file_index::WalkEnd::kDiskChanged) {
    toolkit::ShowMessage(fileops::DiskChangedText(drive));
  } else if (v.end == file_index::WalkEnd::kNotReady) {
    toolkit::ShowMessage(fileops::DriveNotReadyText(drive));
  } else {
    // A walk that was stopped or cut also comes here, so its partial findings still get a page,
    // headed by the warning from PageLines.
    return false;
  }
  return true;
}

}  // namespace

void VerifyDiskCommand(char drive) {
  const std::optional<records::DiskRecord> disk = CataloguedDisk(drive);
  if (!disk) return;
  // Tested before the question, so nobody chooses a check that cannot run; Failed tests the state
  // again on the result.
  if (file_index::StateOf(*disk) == file_index::State::kMissing) {
    return toolkit::ShowMessage(kNoList);
  }
  const char choice = toolkit::AskChoice(
      "Provjera diska: 1-Samo popis  2-I citanje svih datoteka  ESC-Odustani", "12");
  if (choice == 0) return;
  const bool readEvery = choice == '2';
  // Filled through the capture, because the callback returns nothing; Failed and the page read it
  // after the box is done.
  file_index::Verified verified;
  entry::ShowWalking(readEvery ? "Citam sve datoteke" : "Provjeravam disk",
                     [&](const file_index::Progress& progress) {
                       verified = file_index::VerifyDisk(drive, *disk, readEvery, progress);
                     });
  if (Failed(verified, drive)) return;
  toolkit::ShowLinesPage(
      {"PROVJERA DISKA " + disk->name + " (indeks " + text::NumberText(disk->index) + ")",
       Summary(verified, readEvery), PageLines(verified, readEvery),
       [] { help_viewer::ShowHelp(help_viewer::kDiskVerifyTopic); }});
}

}  // namespace disk_verify

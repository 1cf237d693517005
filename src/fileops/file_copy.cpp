#include "fileops/file_copy.h"

#include <string>
#include <vector>

#include "fileops/not_done.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace fileops {
namespace {

constexpr uint32_t kBufferSize = 65535;
constexpr std::string_view kRetry = "GRESKA!!! Da probam ponovo? (D/N):";

// Esc confirmed with "D" stops the copy; any other key is consumed.
bool StopAsked() {
  std::optional<keys::Code> k = console::PollKey();
  return k && *k == keys::kEsc && toolkit::AskYesNo("Da li stvarno zelis prekinuti? (D/N)");
}

void DrawBar(int cells) {
  console::GotoXY(2, 2);
  console::Write(std::string(static_cast<size_t>(cells), '\xDB'));
}

// The bytes of in, written into out (position: how many): kCopied, kStopped after Esc,
// kNoRoom or kFailed after a write given up, kFailed after a read that failed or a write
// refused because the disk changed (no retry helps that). fault comes naming the target; a
// failed read names from instead. A read shorter than asked for is the end of the file.
CopyResult CopyBytes(dos::RecordFile& in, dos::RecordFile& out, int64_t size,
                     const CopyTerms& terms, const std::string& from, dos::Fault& fault,
                     int64_t& position) {
  std::vector<char> buffer(kBufferSize);
  position = 0;
  for (;;) {
    if (StopAsked()) return CopyResult::kStopped;
    uint32_t got = 0;
    if (int rc = in.ReadSome(buffer.data(), kBufferSize, got)) {
      fault = {rc, from};
      return CopyResult::kFailed;
    }
    if (got == 0) return CopyResult::kCopied;
    for (int rc; (rc = out.WriteSome(buffer.data(), got)) != dos::kOk;) {
      fault.code = rc;
      if (rc == dos::kDiskChanged) return CopyResult::kFailed;
      const bool full = rc == dos::kDiskFull;
      if ((full && !terms.askWhenFull) || !toolkit::AskYesNo(kRetry)) {
        return full ? CopyResult::kNoRoom : CopyResult::kFailed;
      }
      out.Seek(position);
    }
    position += got;
    DrawBar(BarCells(position, size));
    if (got < kBufferSize) return CopyResult::kCopied;
  }
}

// Where a copy goes: the target directory and the real name, and the DOS name of the
// entry of that name already there (empty when none).
struct Destination {
  std::string directory, realName, existing;
};

// Puts the whole copy in place: over an existing file by the atomic replace, else under
// its real name by a rename that never replaces what appeared there meanwhile; placed is
// its DOS name then. The DOS error of a failure.
int PutInPlace(dos::RecordFile& out, const Destination& to, bool flushEach, std::string& placed) {
  if (!to.existing.empty()) {
    placed = to.existing;
    return out.CommitReplacement();
  }
  int rc = out.FlushReplacement(flushEach);
  if (rc == dos::kOk)
    rc = dos::RenameToReal(out.ReplacementName(), to.directory, to.realName, placed);
  if (rc != dos::kOk) {
    out.Close();
    return rc;
  }
  out.KeepReplacement();
  return dos::kOk;
}

void ShowFailed(const dos::Fault& fault) {
  ShowNotDone("GRESKA!!! Kopiranje nije uspjelo!!!", fault);
}

bool SameDrive(std::string_view a, std::string_view b) {
  std::string x = dos::Canonical(a), y = dos::Canonical(b);
  return !x.empty() && !y.empty() && x[0] == y[0];
}

}  // namespace

DiskInDrive DiskOf(std::string_view path) {
  std::string canonical = dos::Canonical(path);
  char drive = canonical.empty() ? dos::CurrentDrive() : canonical[0];
  return {drive, dos::DiskChanges(drive)};
}

bool StillInDrive(const DiskInDrive& disk) {
  return dos::DiskChanges(disk.drive) == disk.changes;
}

std::string DiskChangedText(char drive) {
  return std::string("GRESKA!!! Disketa u drajvu ") + drive + ": je promijenjena!!!";
}

bool DiskChanged(const DiskInDrive& disk) {
  if (StillInDrive(disk)) return false;
  toolkit::ShowMessage(DiskChangedText(disk.drive));
  return true;
}

// Within one drive the target's count, taken no earlier than the source's, tells nothing
// more.
bool DiskChanged(const DisksInUse& disks) {
  return DiskChanged(disks.source) ||
         (disks.target.drive != disks.source.drive && DiskChanged(disks.target));
}

void DrawProgressBox() {
  toolkit::DrawFramedWindow(15, 10, 50, 2);
}

// After "D" the progress box is drawn afresh in its own colours, with the caller's first
// row (the entry and its count) as it was.
bool AskOverwrite(std::string_view name) {
  console::WindowRect box = console::CurrentWindow();
  toolkit::ScreenRectBuffer firstRow;
  toolkit::SaveScreenRect(firstRow, box.x1, box.y1, box.x2, box.y1);
  if (!toolkit::AskYesNo("OPREZ!!! " + std::string(name) + " vec postoji... Da presnimim? (D/N)")) {
    return false;
  }
  DrawProgressBox();
  toolkit::RestoreScreenRect(firstRow, box.x1, box.y1);
  return true;
}

int BarCells(int64_t position, int64_t size) {
  if (size <= 0) return kBarCells;
  return static_cast<int>((position * kBarCells * 2 + size) / (size * 2));
}

CopyResult CopyFile(std::string_view name, std::string_view source, std::string_view target,
                    CopyTerms terms, std::string* placed) {
  std::string from = text::WithBackslash(source) + std::string(name);
  Destination dest{std::string(target), dos::RealName(from), ""};
  dest.existing = dos::NameOfReal(target, dest.realName);
  std::string to =
      text::WithBackslash(target) + (dest.existing.empty() ? std::string(name) : dest.existing);
  if (!dest.existing.empty() && dos::SameEntry(from, to)) {
    toolkit::ShowMessage("GRESKA!!! Ne mozes kopirati datoteku samu u sebe!!!");
    return CopyResult::kFailed;
  }
  DisksInUse found;
  if (!terms.disks) {
    found.source = DiskOf(from);
    found.target = SameDrive(from, to) ? found.source : DiskOf(to);
  }
  const DisksInUse& disks = terms.disks ? *terms.disks : found;
  dos::RecordFile in(1);
  if (in.OpenRead(from) != dos::kOk) {
    toolkit::ShowMessage("GRESKA KOD KOPIRANJA!!! ne mogu otvoriti " + from);
    return CopyResult::kFailed;
  }
  if (!dest.existing.empty() && !AskOverwrite(dest.existing)) return CopyResult::kSkipped;
  dos::RecordFile out(1);
  for (int rc; (rc = out.CreateReplacement(to)) != dos::kOk;) {
    const bool full = rc == dos::kDiskFull;
    if ((full && !terms.askWhenFull) || !toolkit::AskYesNo(kRetry)) {
      if (full) return CopyResult::kNoRoom;
      ShowFailed({rc, to});
      return CopyResult::kFailed;
    }
  }
  int64_t size = in.Size();
  console::GotoXY(30, 1);
  console::Write("(" + text::GroupedNumberText(size) + " By)");
  console::ClrEol();
  console::GotoXY(2, 2);
  console::Write(std::string(kBarCells, '\xB2'));
  dos::Fault fault{dos::kOk, to};
  int64_t copied = 0;
  if (CopyResult r = CopyBytes(in, out, size, terms, from, fault, copied);
      r != CopyResult::kCopied) {
    out.Close();  // drops the unfinished copy
    if (r == CopyResult::kFailed && DiskChanged(disks)) return CopyResult::kDiskChanged;
    if (r == CopyResult::kFailed) ShowFailed(fault);
    return r;
  }
  // Bytes read from another disk than the source's, or a copy on a disk that is gone, never
  // take the target's name.
  if (DiskChanged(disks)) {
    out.Close();
    return CopyResult::kDiskChanged;
  }
  // A source that changed its length while it was read is not copied whole.
  if (copied != size) {
    out.Close();
    toolkit::ShowMessage("GRESKA!!! Kopiranje nije uspjelo!!! " + from);
    return CopyResult::kFailed;
  }
  std::string made;
  if (int rc = PutInPlace(out, dest, terms.flushEach, made)) {
    if (DiskChanged(disks)) return CopyResult::kDiskChanged;
    if (rc == dos::kDiskFull) return CopyResult::kNoRoom;
    ShowFailed({rc, to});
    return CopyResult::kFailed;
  }
  uint8_t attr = dos::kArchive;
  if (dos::GetAttr(from, attr) == dos::kOk && attr != dos::kArchive) {
    dos::SetAttr(text::WithBackslash(target) + made, attr);
  }
  if (placed) *placed = made;
  return CopyResult::kCopied;
}

}  // namespace fileops

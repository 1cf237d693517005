#include "fileops/file_copy.h"

#include <string>
#include <vector>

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

// The bytes of in, written into out: kCopied, kStopped after Esc, kFailed after a write
// given up or refused because the disk changed (no retry helps that).
CopyResult CopyBytes(dos::RecordFile& in, dos::RecordFile& out, int64_t size) {
  std::vector<char> buffer(kBufferSize);
  int64_t position = 0;
  for (;;) {
    if (StopAsked()) return CopyResult::kStopped;
    uint32_t got = in.ReadSome(buffer.data(), kBufferSize);
    if (got == 0) return CopyResult::kCopied;
    for (int rc; (rc = out.WriteSome(buffer.data(), got)) != dos::kOk;) {
      if (rc == dos::kDiskChanged || !toolkit::AskYesNo(kRetry)) return CopyResult::kFailed;
      out.Seek(position);
    }
    position += got;
    DrawBar(BarCells(position, size));
  }
}

// Where a copy goes: the target directory and the real name, and the DOS name of the
// entry of that name already there (empty when none).
struct Destination {
  std::string directory, realName, existing;
};

// Puts the whole copy in place: over an existing file by the atomic replace, else under
// its real name by a rename that never replaces what appeared there meanwhile; placed is
// its DOS name then.
bool PutInPlace(dos::RecordFile& out, const Destination& to, bool flushEach, std::string& placed) {
  if (!to.existing.empty()) {
    placed = to.existing;
    return out.CommitReplacement() == dos::kOk;
  }
  if (out.FlushReplacement(flushEach) != dos::kOk ||
      dos::RenameToReal(out.ReplacementName(), to.directory, to.realName, placed) != dos::kOk) {
    out.Close();
    return false;
  }
  out.KeepReplacement();
  return true;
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

bool DiskChanged(const DiskInDrive& disk) {
  if (StillInDrive(disk)) return false;
  toolkit::ShowMessage(std::string("GRESKA!!! Disketa u drajvu ") + disk.drive +
                       ": je promijenjena!!!");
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
                    bool flushEach, std::string* placed) {
  std::string from = text::WithBackslash(source) + std::string(name);
  Destination dest{std::string(target), dos::RealName(from), ""};
  dest.existing = dos::NameOfReal(target, dest.realName);
  std::string to =
      text::WithBackslash(target) + (dest.existing.empty() ? std::string(name) : dest.existing);
  if (!dest.existing.empty() && dos::SameEntry(from, to)) {
    toolkit::ShowMessage("GRESKA!!! Ne mozes kopirati datoteku samu u sebe!!!");
    return CopyResult::kFailed;
  }
  const DiskInDrive fromDisk = DiskOf(from);
  const DisksInUse disks{fromDisk, SameDrive(from, to) ? fromDisk : DiskOf(to)};
  dos::RecordFile in(1);
  if (in.OpenRead(from) != dos::kOk) {
    toolkit::ShowMessage("GRESKA KOD KOPIRANJA!!! ne mogu otvoriti " + from);
    return CopyResult::kFailed;
  }
  if (!dest.existing.empty() && !AskOverwrite(dest.existing)) return CopyResult::kSkipped;
  dos::RecordFile out(1);
  while (out.CreateReplacement(to) != dos::kOk) {
    if (!toolkit::AskYesNo(kRetry)) return CopyResult::kFailed;
  }
  int64_t size = in.Size();
  console::GotoXY(30, 1);
  console::Write("(" + text::GroupedNumberText(size) + " By)");
  console::ClrEol();
  console::GotoXY(2, 2);
  console::Write(std::string(kBarCells, '\xB2'));
  if (CopyResult r = CopyBytes(in, out, size); r != CopyResult::kCopied) {
    out.Close();  // drops the unfinished copy
    return r == CopyResult::kFailed && DiskChanged(disks) ? CopyResult::kDiskChanged : r;
  }
  // Bytes read from another disk than the source's, or a copy on a disk that is gone, never
  // take the target's name.
  if (DiskChanged(disks)) {
    out.Close();
    return CopyResult::kDiskChanged;
  }
  int64_t copied = out.Size();
  std::string made;
  if (copied != size || !PutInPlace(out, dest, flushEach, made)) {
    if (DiskChanged(disks)) return CopyResult::kDiskChanged;
    toolkit::ShowMessage("GRESKA!!! Kopiranje nije uspjelo!!! ");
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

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
// given up.
CopyResult CopyBytes(dos::RecordFile& in, dos::RecordFile& out, int64_t size) {
  std::vector<char> buffer(kBufferSize);
  int64_t position = 0;
  for (;;) {
    if (StopAsked()) return CopyResult::kStopped;
    uint32_t got = in.ReadSome(buffer.data(), kBufferSize);
    if (got == 0) return CopyResult::kCopied;
    while (out.WriteSome(buffer.data(), got) != dos::kOk) {
      if (!toolkit::AskYesNo(kRetry)) return CopyResult::kFailed;
      out.Seek(position);
    }
    position += got;
    DrawBar(BarCells(position, size));
  }
}

// Puts the whole copy in place: under a free name by a rename that never replaces what
// appeared there meanwhile, else by the atomic replace.
bool PutInPlace(dos::RecordFile& out, const std::string& to, bool replacing, bool flushEach) {
  if (replacing || flushEach) return out.CommitReplacement() == dos::kOk;
  if (out.FlushReplacement(false) != dos::kOk ||
      dos::Rename(out.ReplacementName(), to) != dos::kOk) {
    out.Close();
    return false;
  }
  out.KeepReplacement();
  return true;
}

}  // namespace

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
                    bool flushEach) {
  std::string from = text::WithBackslash(source) + std::string(name);
  std::string to = text::WithBackslash(target) + std::string(name);
  if (dos::SameEntry(from, to)) {
    toolkit::ShowMessage("GRESKA!!! Ne mozes kopirati datoteku samu u sebe!!!");
    return CopyResult::kFailed;
  }
  dos::RecordFile in(1);
  if (in.OpenRead(from) != dos::kOk) {
    toolkit::ShowMessage("GRESKA KOD KOPIRANJA!!! ne mogu otvoriti " + from);
    return CopyResult::kFailed;
  }
  bool replacing = dos::FileExists(to);
  if (replacing && !AskOverwrite(name)) return CopyResult::kSkipped;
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
    return r;
  }
  int64_t copied = out.Size();
  if (copied != size || !PutInPlace(out, to, replacing, flushEach)) {
    toolkit::ShowMessage("GRESKA!!! Kopiranje nije uspjelo!!! ");
    return CopyResult::kFailed;
  }
  uint8_t attr = dos::kArchive;
  if (dos::GetAttr(from, attr) == dos::kOk && attr != dos::kArchive) dos::SetAttr(to, attr);
  return CopyResult::kCopied;
}

}  // namespace fileops

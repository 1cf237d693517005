#include "fileops/marked.h"

#include <vector>

#include "descriptions/descript_ion.h"
#include "fileops/file_copy.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "screen/picker/picker.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace fileops {
namespace {

constexpr std::string_view kDescriptionFile = "DESCRIPT.ION";

void DrawTarget(const std::string& target) {
  toolkit::HideCursor();
  toolkit::SetNormalColours();
  console::GotoXY(21, 2);
  std::string shown = target;
  shown.resize(kTargetLength, ' ');
  console::Write(shown);
  console::GotoXY(21 + static_cast<int>(target.size()), 2);
  toolkit::ShowCursor();
  toolkit::SetWindowColours();
}

void DrawDialog(Operation op, bool withSubdirectories, const std::string& target) {
  toolkit::HideCursor();
  toolkit::DrawFramedWindow(8, 10, 65, 4);
  console::GotoXY(2, 4);
  console::Write(std::string("[") + (withSubdirectories ? "x" : " ") + "] " +
                 (op == Operation::kCopy   ? "Kopiranje"
                  : op == Operation::kMove ? "Micanje"
                                           : "Brisanje") +
                 " poddirektorija (F1)");
  auto part = [](bool normal, std::string_view text) {
    normal ? toolkit::SetNormalColours() : toolkit::SetHighlightColours();
    console::Write(text);
  };
  if (op != Operation::kDelete) {
    console::GotoXY(2, 1);
    console::Write("F2-Odabir");
    console::GotoXY(2, 2);
    console::Write("CILJNI DIREKTORIJ: ");
    return DrawTarget(target);
  }
  console::GotoXY(2, 2);
  console::Write("    ");
  part(true, " ENTER ");
  part(false, "-Brisanje datoteka/direktorija       ");
  part(true, " ESC ");
  part(false, "-Izlaz");
  toolkit::SetWindowColours();
}

// A key of the target field; true when it changed the text.
bool EditTarget(keys::Code k, std::string& target) {
  uint8_t ch = keys::CharOf(k);
  if (k == keys::kBackspace) {
    if (!target.empty()) target.pop_back();
  } else if (k == keys::kCtrlBackspace || k == keys::kUp) {
    target.clear();
  } else if (ch >= 33 && ch <= 125) {
    if (target.size() < kTargetLength)
      target += text::UpperText(std::string(1, static_cast<char>(ch)));
  } else {
    return false;
  }
  return true;
}

struct Progress {
  int64_t count = 0;
  int64_t total = 0;
  void Next(std::string_view name) {
    ++count;
    console::ClrScr();
    console::GotoXY(1, 1);
    console::Write(" " + std::string(name));
    console::GotoXY(16, 1);
    console::Write(std::to_string(count) + " od " + std::to_string(total));
  }
};

struct Listed {
  std::string name;
  uint8_t attr;
};

// The entries of a directory, taken whole before anything in it changes.
std::vector<Listed> Listing(const std::string& directory) {
  std::vector<Listed> entries;
  dos::SearchRec rec;
  for (int rc = dos::FindFirst(directory + "\\*.*", 0x37, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    if (rec.name != "." && rec.name != "..") entries.push_back({rec.name, rec.attr});
  }
  return entries;
}

// A read-only file loses its attributes first; any other is erased as it is.
bool EraseFile(const std::string& path) {
  int rc = dos::Erase(path);
  if (rc == dos::kAccessDenied && dos::SetAttr(path, dos::kArchive) == dos::kOk) {
    rc = dos::Erase(path);
  }
  return rc == dos::kOk;
}

// Whether target is directory itself or lies below it (by any path to it).
bool AtOrBelow(const std::string& target, const std::string& directory) {
  for (std::string at = dos::Canonical(target); !at.empty();) {
    if (dos::SameEntry(at, directory)) return true;
    size_t cut = at.rfind('\\');
    if (cut == std::string::npos || at.size() <= 3) break;
    at = at.substr(0, cut < 3 ? 3 : cut);
  }
  return false;
}

// Whether the walk enters dir; a message names it when not.
bool Enters(dos::TreeWalk& walk, const std::string& dir) {
  dos::Descent d = walk.Enter(dir);
  if (d == dos::Descent::kEnter) return true;
  toolkit::ShowMessage(PassedOverText({dir, d}));
  return false;
}

void SkippedLink(const std::string& path) {
  toolkit::ShowMessage("OPREZ!!! Preskocena veza: " + path);
}

// Copies or moves one file under its real name; placed is its DOS name in target. A move
// renames on one drive when no entry of that name is there, else copies and deletes the
// source only once the copy is whole and in place.
CopyResult Transfer(const std::string& name, const std::string& source, const std::string& target,
                    bool move, std::string& placed) {
  std::string from = text::WithBackslash(source) + name;
  std::string real = dos::RealName(from);
  if (move && dos::NameOfReal(target, real).empty() &&
      dos::RenameToReal(from, target, real, placed) == dos::kOk) {
    return CopyResult::kCopied;
  }
  CopyResult r = CopyFile(name, source, target, move, &placed);  // a move flushes first
  if (move && r == CopyResult::kCopied && !EraseFile(from)) {
    toolkit::ShowMessage("GRESKA!!! Nisam uspio obrisati " + from);
  }
  return r;
}

// A link is copied as the link under its own name (a move then removes the source link,
// or renames it on one drive) where the target drive holds links, and skipped with a
// message where it cannot or the name is taken; FIFOs, sockets and devices are skipped
// with a message.
CopyResult TransferLink(const std::string& name, const std::string& source,
                        const std::string& target, bool move, std::string& placed) {
  std::string from = text::WithBackslash(source) + name;
  if (!dos::IsLink(from)) {
    SkippedLink(from);
    return CopyResult::kSkipped;
  }
  std::string real = dos::RealName(from);
  if (move && dos::RenameToReal(from, target, real, placed) == dos::kOk) {
    return CopyResult::kCopied;
  }
  int rc = dos::CopyLink(from, target);
  if (rc == dos::kFileExists) {
    toolkit::ShowMessage("OPREZ!!! " + name + " vec postoji, veza nije kopirana");
    return CopyResult::kSkipped;
  }
  if (rc != dos::kOk) {
    SkippedLink(from);
    return CopyResult::kSkipped;
  }
  placed = dos::NameOfReal(target, real);
  if (move && dos::EraseLink(from) != dos::kOk) {
    toolkit::ShowMessage("GRESKA!!! Nisam uspio obrisati " + from);
  }
  return CopyResult::kCopied;
}

// The description file of a copied level names the files as the source did: the files
// whose DOS names the target drive gave otherwise take their lines along.
void FollowNewNames(const std::string& target, const std::vector<descriptions::Renamed>& names) {
  if (names.empty() || !dos::FileExists(descriptions::FilePath(target))) return;
  if (descriptions::RenameLines(descriptions::FilePath(target), names) != dos::kOk) {
    toolkit::ShowMessage("GRESKA!!! Opis nije promijenjen...");
  }
}

// Copies or moves the tree of source into a new directory of its real name in into
// (made: its DOS name there, empty when it could not be made); false when the user
// stopped or a disk changed. walk: the walk over the tree source is in.
bool CopyTree(const std::string& source, const std::string& into, bool move,
              const DisksInUse& disks, dos::TreeWalk& walk, std::string& made) {
  std::vector<Listed> entries = Listing(source);  // before anything is created
  if (dos::MkDirReal(into, dos::RealName(source), made) != dos::kOk) {
    made.clear();
    toolkit::ShowMessage("GRESKA!!! Nisam uspio otvoriti dir. " + text::WithBackslash(into) +
                         source.substr(source.rfind('\\') + 1));
    return true;
  }
  std::string target = text::WithBackslash(into) + made;
  bool stopped = false, descriptionFile = false;
  std::vector<descriptions::Renamed> renamed;
  for (const Listed& e : entries) {
    if ((stopped = DiskChanged(disks))) break;
    std::string path = source + "\\" + e.name, placed;
    if (dos::IsLinkOrSpecial(path)) {
      TransferLink(e.name, source, target, move, placed);
    } else if (e.attr & dos::kDirectory) {
      if (!Enters(walk, path)) continue;
      stopped = !CopyTree(path, target, move, disks, walk, placed);
      walk.Leave();
      if (stopped) break;
    } else if (move && e.name == kDescriptionFile) {
      descriptionFile = true;  // moved last
    } else {
      CopyResult r = Transfer(e.name, source, target, move, placed);
      if ((stopped = r == CopyResult::kStopped || r == CopyResult::kDiskChanged)) break;
      if (r == CopyResult::kFailed) {
        toolkit::ShowMessage("GRESKA!!! Kopiranje nije uspjelo!!! ");
        break;
      }
    }
    if (!placed.empty() && placed != e.name) renamed.push_back({e.name, placed});
  }
  if (descriptionFile && !stopped) {
    std::string placed;
    CopyResult r = Transfer(std::string(kDescriptionFile), source, target, move, placed);
    stopped = r == CopyResult::kStopped || r == CopyResult::kDiskChanged;
  }
  FollowNewNames(target, renamed);
  if (move && !stopped && dos::RmDir(source) != dos::kOk) {
    toolkit::ShowMessage("GRESKA!!! Nisam uspio obrisati dir. " + source);
  }
  return !stopped;
}

// DeleteTree on the disk as the deletion found it: false when another disk came into the
// drive (what was listed of the first names files of the second).
bool DeleteTreeOn(const std::string& directory, const DiskInDrive& disk, dos::TreeWalk& walk) {
  bool descriptionFile = false;
  for (const Listed& e : Listing(directory)) {
    if (DiskChanged(disk)) return false;
    std::string path = directory + "\\" + e.name;
    if (dos::IsLinkOrSpecial(path)) {
      toolkit::ShowMessage("OPREZ!!! Preskocena veza: " + path);
    } else if (e.attr & dos::kDirectory) {
      if (!Enters(walk, path)) continue;
      bool same = DeleteTreeOn(path, disk, walk);
      walk.Leave();
      if (!same) return false;
    } else if (e.name == kDescriptionFile) {
      descriptionFile = true;  // last, so that the files it describes go first
    } else if (!EraseFile(path)) {
      toolkit::ShowMessage("GRESKA!!! Nisam uspio obrisati " + path);
    }
  }
  if (descriptionFile) EraseFile(directory + "\\" + std::string(kDescriptionFile));
  if (dos::RmDir(directory) != dos::kOk) {
    toolkit::ShowMessage("GRESKA!!! Nisam uspio obrisati dir. " + directory);
  }
  return true;
}

}  // namespace

bool AskMarked(Operation op, bool& withSubdirectories, std::string& target) {
  DrawDialog(op, withSubdirectories, target);
  bool accepted = false;
  toolkit::RunKeyLoop([&](keys::Code k) {
    if (k == keys::kF1) {
      withSubdirectories = !withSubdirectories;
      DrawDialog(op, withSubdirectories, target);
    } else if (k == keys::kF2 && op != Operation::kDelete) {
      std::string picked = target;
      if (picker::PickDirectory(picked)) target = picked.substr(0, kTargetLength);
      DrawDialog(op, withSubdirectories, target);
    } else if (op != Operation::kDelete && EditTarget(k, target)) {
      DrawTarget(target);
    } else if (k == keys::kEnter || k == keys::kEsc) {
      accepted = k == keys::kEnter;
      return false;
    }
    return true;
  });
  toolkit::HideCursor();
  toolkit::FullScreen();
  return accepted;
}

void DeleteTree(const std::string& directory) {
  dos::TreeWalk walk(directory);
  DeleteTreeOn(directory, DiskOf(directory), walk);
}

std::string PassedOverText(const dos::PassedOver& passed) {
  return (passed.why == dos::Descent::kTooDeep ? "OPREZ!!! Predubok direktorij, preskocen: "
                                               : "OPREZ!!! Direktorij se ponavlja, preskocen: ") +
         passed.path;
}

void DeleteMarked(const panel::DirectoryPanel& panel, bool withSubdirectories) {
  const std::string dir = text::WithBackslash(panel.panelDirectory);
  DrawProgressBox();
  Progress progress{0, panel.markedCount};
  const DiskInDrive disk{panel::PanelDrive(panel), panel.diskChanges};
  std::vector<descriptions::NamedDescription> gone;
  bool descriptionFile = false, changed = false;
  for (const panel::PanelLine& line : panel.lines) {
    if (!panel::IsMarked(line) || panel::IsParentLine(line)) continue;
    if ((changed = DiskChanged(disk))) break;
    std::string name = panel::EntryName(line);
    progress.Next(name);
    std::string path = dir + name;
    if (panel::IsDirectoryLine(line)) {
      if (!withSubdirectories) continue;
      if (dos::IsLinkOrSpecial(path)) {
        toolkit::ShowMessage("OPREZ!!! Preskocena veza: " + path);
        continue;
      }
      dos::TreeWalk walk(path);
      if ((changed = !DeleteTreeOn(path, disk, walk))) break;
      if (!dos::DirExists(path)) gone.push_back({name, ""});
    } else if (name == kDescriptionFile) {
      descriptionFile = true;
    } else if (EraseFile(path)) {
      gone.push_back({name, ""});
    } else {
      toolkit::ShowMessage("GRESKA!!! Nisam uspio obrisati " + path);
    }
  }
  if (!changed && !gone.empty() && !descriptionFile &&
      descriptions::SetLines(descriptions::FilePath(panel.panelDirectory), gone) != dos::kOk) {
    toolkit::ShowMessage("GRESKA!!! Opis nije obrisan...");
  }
  if (!changed && descriptionFile) EraseFile(dir + std::string(kDescriptionFile));
  toolkit::FullScreen();
}

void CopyMarked(const panel::DirectoryPanel& panel, const std::string& target,
                CopyOptions options) {
  const bool move = options.move;
  const std::string source = dos::Canonical(panel.panelDirectory);
  const std::string into = dos::Canonical(target);
  if (into.empty() || !dos::DirExists(into)) {
    return toolkit::ShowMessage(" GRESKA!!! Taj direktorij ne postoji!!! ");
  }
  if (dos::SameEntry(source, into)) {
    return toolkit::ShowMessage("GRESKA!!! Ne mozes kopirati datoteku samu u sebe!!!");
  }
  bool descriptionFile = false;
  for (const panel::PanelLine& line : panel.lines) {
    if (panel::IsMarked(line) && panel::EntryName(line) == kDescriptionFile) descriptionFile = true;
  }
  const bool withDescriptions = options.withDescriptions && !descriptionFile;
  const DisksInUse disks{{panel::PanelDrive(panel), panel.diskChanges}, DiskOf(into)};
  DrawProgressBox();
  Progress progress{0, panel.markedCount};
  std::vector<descriptions::NamedDescription> carried, left;
  const auto descriptions = descriptions::LookupAll(descriptions::FilePath(source));
  bool stopped = false;
  for (const panel::PanelLine& line : panel.lines) {
    if (!panel::IsMarked(line) || panel::IsParentLine(line)) continue;
    std::string name = panel::EntryName(line);
    if (name == kDescriptionFile) continue;  // last
    if ((stopped = DiskChanged(disks))) break;
    progress.Next(name);
    std::string path = text::WithBackslash(source) + name, placed;
    auto described = descriptions.find(text::UpperText(name));
    std::string text = described == descriptions.end() ? "" : described->second;
    if (panel::IsDirectoryLine(line) && !dos::IsLinkOrSpecial(path)) {
      if (!options.withSubdirectories) continue;
      if (AtOrBelow(into, path)) {
        toolkit::ShowMessage("GRESKA!!! Ne mozes kopirati direktorij u samog sebe!!!");
        continue;
      }
      dos::TreeWalk walk(path);
      if ((stopped = !CopyTree(path, into, move, disks, walk, placed))) break;
      if (placed.empty()) continue;
      if (move && !dos::DirExists(path)) left.push_back({name, ""});
      if (withDescriptions && !text.empty()) carried.push_back({placed, text});
      continue;
    }
    if (panel::IsDirectoryLine(line) && !options.withSubdirectories) continue;
    CopyResult r = dos::IsLinkOrSpecial(path) ? TransferLink(name, source, into, move, placed)
                                              : Transfer(name, source, into, move, placed);
    if ((stopped = r == CopyResult::kStopped || r == CopyResult::kDiskChanged)) break;
    if (r == CopyResult::kFailed) {
      toolkit::ShowMessage("GRESKA!!! Kopiranje nije uspjelo!!! ");
      break;
    }
    if (r != CopyResult::kCopied) continue;
    if (move) left.push_back({name, ""});
    if (withDescriptions && !text.empty()) carried.push_back({placed, text});
  }
  // The lines go to the description files of the disks the files went to and left; a disk
  // taken out meanwhile keeps its file as it was.
  if (!carried.empty() && StillInDrive(disks.target) &&
      descriptions::SetLines(descriptions::FilePath(into), carried) != dos::kOk) {
    toolkit::ShowMessage("GRESKA!!! Opis nije dobro skopiran...");
  }
  if (!left.empty() && !descriptionFile && StillInDrive(disks.source) &&
      descriptions::SetLines(descriptions::FilePath(source), left) != dos::kOk) {
    toolkit::ShowMessage("GRESKA!!! Opis nije obrisan...");
  }
  if (descriptionFile && !stopped) {
    progress.Next(kDescriptionFile);
    std::string placed;
    Transfer(std::string(kDescriptionFile), source, into, move, placed);
  }
  toolkit::FullScreen();
}

}  // namespace fileops

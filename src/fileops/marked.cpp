#include "fileops/marked.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "descriptions/descript_ion.h"
#include "fileops/file_copy.h"
#include "fileops/not_done.h"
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
  // The directory must come without a trailing backslash, since the mask brings its own. A
  // directory that cannot be searched gives an empty list, the same as an empty one.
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
  // Climbs from the target to the root, comparing at each level. For C:\A\B it tries C:\A\B, C:\A
  // and C:\, keeping the backslash of the root, and stops there because three characters cannot be
  // shortened further. A target without a canonical path gives false.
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

// One F10 or Alt+F10: what all its levels share.
struct Run {
  bool move = false;
  DisksInUse disks;
  std::string top;   // the panel's directory, below which the message names what did not fit
  std::string into;  // the target the user chose
  // Until the first "N" to the retry on a full disk; then what does not fit is left out
  // without asking again, and the copy goes on with what still fits.
  bool askWhenFull = true;
  std::vector<std::string> noRoom;
};

// What became of one entry: its result, its DOS name in the target (empty when it is not
// there), and whether a move took it from the source.
struct Moved {
  CopyResult result = CopyResult::kFailed;
  std::string placed;
  bool sourceGone = false;
};

bool Stops(CopyResult r) {
  return r == CopyResult::kStopped || r == CopyResult::kDiskChanged;
}

std::string BelowTop(const Run& run, const std::string& path) {
  std::string top = text::WithBackslash(run.top);
  return path.rfind(top, 0) == 0 ? path.substr(top.size()) : path;
}

// A full disk's message: "GRESKA!!! Disk je pun: B:\IGRE; nije kopirano: A.DAT, L1\B.DAT i
// jos 3". Ten names at the most, so that the box keeps to a few rows over the panel.
std::string NoRoomText(const Run& run) {
  constexpr size_t kNamed = 10;
  std::string text = toolkit::FaultText({dos::kDiskFull, run.into}) + "; nije " +
                     (run.move ? "premjesteno: " : "kopirano: ");
  for (size_t i = 0; i < run.noRoom.size() && i < kNamed; ++i) {
    text += (i ? ", " : "") + run.noRoom[i];
  }
  if (run.noRoom.size() > kNamed) text += " i jos " + std::to_string(run.noRoom.size() - kNamed);
  return text;
}

// Copies one file under its real name into target, as a move flushed before the source
// goes; what did not fit is noted.
Moved CopyInto(const std::string& name, const std::string& source, const std::string& target,
               Run& run) {
  Moved m;
  m.result = CopyFile(name, source, target,
                      {.flushEach = run.move, .askWhenFull = run.askWhenFull, .disks = &run.disks},
                      &m.placed);
  if (m.result == CopyResult::kNoRoom) {
    run.noRoom.push_back(BelowTop(run, text::WithBackslash(source) + name));
    run.askWhenFull = false;
  }
  if (m.result != CopyResult::kCopied) m.placed.clear();
  return m;
}

// Copies or moves one file under its real name. A move renames on one drive when no entry
// of that name is there, else copies and deletes the source only once the copy is whole
// and in place.
Moved Transfer(const std::string& name, const std::string& source, const std::string& target,
               Run& run) {
  std::string from = text::WithBackslash(source) + name;
  std::string real = dos::RealName(from);
  Moved m;
  // An entry of that name there refuses the rename.
  if (run.move && dos::RenameToReal(from, target, real, m.placed) == dos::kOk) {
    return {CopyResult::kCopied, m.placed, true};
  }
  m = CopyInto(name, source, target, run);
  if (run.move && m.result == CopyResult::kCopied) {
    m.sourceGone = EraseFile(from);
    if (!m.sourceGone) toolkit::ShowMessage("GRESKA!!! Nisam uspio obrisati " + from);
  }
  return m;
}

// A link is copied as the link under its own name (a move then removes the source link,
// or renames it on one drive) where the target drive holds links, and skipped with a
// message where it cannot or the name is taken; FIFOs, sockets and devices are skipped
// with a message.
Moved TransferLink(const std::string& name, const std::string& source, const std::string& target,
                   bool move) {
  std::string from = text::WithBackslash(source) + name;
  Moved m{CopyResult::kSkipped, "", false};
  if (!dos::IsLink(from)) {
    SkippedLink(from);
    return m;
  }
  std::string real = dos::RealName(from);
  if (move && dos::RenameToReal(from, target, real, m.placed) == dos::kOk) {
    return {CopyResult::kCopied, m.placed, true};
  }
  int rc = dos::CopyLink(from, target);
  if (rc == dos::kFileExists) {
    toolkit::ShowMessage("OPREZ!!! " + name + " vec postoji, veza nije kopirana");
    return m;
  }
  if (rc != dos::kOk) {
    SkippedLink(from);
    return m;
  }
  m = {CopyResult::kCopied, dos::NameOfReal(target, real), false};
  if (move) {
    m.sourceGone = dos::EraseLink(from) == dos::kOk;
    if (!m.sourceGone) toolkit::ShowMessage("GRESKA!!! Nisam uspio obrisati " + from);
  }
  return m;
}

// The description file of a copied level names the files as the source did: the files
// whose DOS names the target drive gave otherwise take their lines along.
void FollowNewNames(const std::string& target, const std::vector<descriptions::Renamed>& names) {
  if (names.empty() || !dos::FileExists(descriptions::FilePath(target))) return;
  if (int rc = descriptions::RenameLines(descriptions::FilePath(target), names)) {
    ShowNotDone("GRESKA!!! Opis nije promijenjen...", DescriptionFault(rc, target));
  }
}

// Lines of one description file that a change removes, gives or moves.
void ChangeLines(const std::string& directory,
                 const std::vector<descriptions::NamedDescription>& lines, std::string_view what) {
  if (lines.empty()) return;
  if (int rc = descriptions::SetLines(descriptions::FilePath(directory), lines)) {
    ShowNotDone(what, DescriptionFault(rc, directory));
  }
}

// A move of a level whose description file went first, as a copy: the source's goes when
// nothing it describes is left there, else it loses the lines of the names that left;
// the target's loses the lines of the names that did not come.
void SettleMovedDescriptions(const std::string& source, const std::string& target, bool allGone,
                             const std::vector<descriptions::NamedDescription>& gone,
                             const std::vector<descriptions::NamedDescription>& notCome) {
  if (allGone) {
    std::string file = text::WithBackslash(source) + std::string(kDescriptionFile);
    if (!EraseFile(file)) toolkit::ShowMessage("GRESKA!!! Nisam uspio obrisati " + file);
    return;
  }
  ChangeLines(source, gone, "GRESKA!!! Opis nije obrisan...");
  ChangeLines(target, notCome, "GRESKA!!! Opis nije obrisan...");
}

// Copies or moves the tree of source into a new directory of its real name in into
// (made: its DOS name there, empty when it could not be made or a move left it where it
// was); false when the user stopped or a disk changed. walk: the walk over the tree source
// is in. A move takes each level's DESCRIPT.ION along first, as a copy, and settles it
// after the files: so every file, in the source or in the target, has its line beside it.
bool CopyTree(const std::string& source, const std::string& into, Run& run, dos::TreeWalk& walk,
              std::string& made) {
  std::vector<Listed> entries = Listing(source);  // before anything is created
  if (dos::MkDirReal(into, dos::RealName(source), made) != dos::kOk) {
    made.clear();
    toolkit::ShowMessage("GRESKA!!! Nisam uspio otvoriti dir. " + text::WithBackslash(into) +
                         source.substr(source.rfind('\\') + 1));
    return true;
  }
  std::string target = text::WithBackslash(into) + made;
  const bool linesFirst =
      run.move && std::any_of(entries.begin(), entries.end(), [](const Listed& e) {
        return e.name == kDescriptionFile && !(e.attr & dos::kDirectory);
      });
  if (linesFirst) {
    CopyResult r = CopyInto(std::string(kDescriptionFile), source, target, run).result;
    if (r != CopyResult::kCopied) {  // the level stays where it is, whole
      if (r == CopyResult::kNoRoom) run.noRoom.back() = BelowTop(run, source) + "\\";
      if (StillInDrive(run.disks.target)) dos::RmDir(target);
      made.clear();
      return !Stops(r);
    }
  }
  bool stopped = false;
  std::vector<descriptions::Renamed> renamed;
  std::vector<descriptions::NamedDescription> gone, notCome;
  std::unordered_set<std::string> came;
  for (const Listed& e : entries) {
    if ((stopped = DiskChanged(run.disks))) break;
    std::string path = source + "\\" + e.name;
    Moved m;
    if (dos::IsLinkOrSpecial(path)) {
      m = TransferLink(e.name, source, target, run.move);
    } else if (e.attr & dos::kDirectory) {
      if (!Enters(walk, path)) continue;
      stopped = !CopyTree(path, target, run, walk, m.placed);
      walk.Leave();
      m.result = m.placed.empty() ? CopyResult::kSkipped : CopyResult::kCopied;
      m.sourceGone = !dos::DirExists(path);
    } else if (linesFirst && e.name == kDescriptionFile) {
      continue;  // went first
    } else {
      m = Transfer(e.name, source, target, run);
    }
    if (stopped || (stopped = Stops(m.result))) break;
    if (!m.placed.empty()) came.insert(e.name);
    if (!m.placed.empty() && m.placed != e.name) renamed.push_back({e.name, m.placed});
    if (m.sourceGone) gone.push_back({e.name, ""});
    if (m.result == CopyResult::kFailed) break;  // the rest of the level stays
  }
  FollowNewNames(target, renamed);
  if (linesFirst && StillInDrive(run.disks.source) && StillInDrive(run.disks.target)) {
    for (const Listed& e : entries) {
      if (e.name != kDescriptionFile && !came.count(e.name)) notCome.push_back({e.name, ""});
    }
    SettleMovedDescriptions(source, target, gone.size() + 1 == entries.size(), gone, notCome);
  }
  if (run.move && !stopped && dos::RmDir(source) != dos::kOk) {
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

// A marked entry of a copy or move, with its description.
struct MarkedEntry {
  std::string name, text;
  bool directory = false;
};

// Whether the entry at path can go into dir as a new entry: neither its real name nor its
// DOS name is taken there (else the line waits until the drive has named it).
bool FreeIn(const std::string& dir, const std::string& path) {
  std::string name = path.substr(path.rfind('\\') + 1), real = dos::RealName(path);
  return dos::NameOfReal(dir, real).empty() && (name == real || dos::NameOfReal(dir, name).empty());
}

// The marked entries of the panel in list order, each with its description;
// descriptionFile tells whether DESCRIPT.ION itself is marked (it is not among them).
std::vector<MarkedEntry> MarkedEntries(const panel::DirectoryPanel& panel,
                                       const std::string& source, bool& descriptionFile) {
  const auto descriptions = descriptions::LookupAll(descriptions::FilePath(source));
  std::vector<MarkedEntry> marked;
  descriptionFile = false;
  for (const panel::PanelLine& line : panel.lines) {
    if (!panel::IsMarked(line) || panel::IsParentLine(line)) continue;
    std::string name = panel::EntryName(line);
    if (name == kDescriptionFile) {
      descriptionFile = true;
      continue;
    }
    auto described = descriptions.find(text::UpperText(name));
    marked.push_back({name, described == descriptions.end() ? "" : described->second,
                      panel::IsDirectoryLine(line)});
  }
  return marked;
}

// Copies or moves one marked entry into into: a directory with its tree, a link as a
// link, a file.
Moved TransferEntry(const MarkedEntry& e, const std::string& source, const std::string& into,
                    Run& run) {
  std::string path = text::WithBackslash(source) + e.name;
  if (dos::IsLinkOrSpecial(path)) return TransferLink(e.name, source, into, run.move);
  if (!e.directory) return Transfer(e.name, source, into, run);
  Moved m{CopyResult::kSkipped, "", false};
  if (AtOrBelow(into, path)) {
    toolkit::ShowMessage("GRESKA!!! Ne mozes kopirati direktorij u samog sebe!!!");
    return m;
  }
  dos::TreeWalk walk(path);
  if (!CopyTree(path, into, run, walk, m.placed)) m.result = CopyResult::kStopped;
  if (m.result != CopyResult::kStopped && !m.placed.empty()) m.result = CopyResult::kCopied;
  m.sourceGone = run.move && !dos::DirExists(path);
  return m;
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
  const dos::ChangeBatch batch;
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
    // A medium taken out is said as such; any other target is one that does not exist.
    uint8_t attr = 0;
    if (!into.empty() && dos::GetAttr(into, attr) == dos::kDriveNotReady) {
      return toolkit::ShowFault({dos::kDriveNotReady, into});
    }
    return toolkit::ShowMessage(" GRESKA!!! Taj direktorij ne postoji!!! ");
  }
  if (dos::SameEntry(source, into)) {
    return toolkit::ShowMessage("GRESKA!!! Ne mozes kopirati datoteku samu u sebe!!!");
  }
  dos::RemoveStrayReplacements(into);  // what a killed copy left there
  const dos::ChangeBatch batch;
  bool descriptionFile = false;
  const std::vector<MarkedEntry> marked = MarkedEntries(panel, source, descriptionFile);
  const bool withDescriptions = options.withDescriptions && !descriptionFile;
  Run run;
  run.move = move;
  run.disks = {{panel::PanelDrive(panel), panel.diskChanges}, DiskOf(into)};
  run.top = source;
  run.into = into;
  DrawProgressBox();
  Progress progress{0, panel.markedCount};
  auto leave = [&] {
    if (!run.noRoom.empty()) toolkit::ShowMessage(NoRoomText(run));
    toolkit::FullScreen();
  };
  // A move writes the lines of the entries it can name in the target there before they
  // go, and takes a marked DESCRIPT.ION along first as a copy: at every moment each entry
  // has its line beside it, in the source or in the target. The source loses lines only
  // after the entries left it.
  // The target's drive tells the DOS name it will give each of them (a long name on a FAT
  // image gets one of its own).
  std::vector<descriptions::NamedDescription> ahead;
  std::unordered_map<std::string, std::string> planned;  // by source name: the name there
  if (move && withDescriptions) {
    for (const MarkedEntry& e : marked) {
      const std::string path = text::WithBackslash(source) + e.name;
      if (e.text.empty() || !FreeIn(into, path)) continue;
      std::string there = dos::PlannedNameOfReal(into, dos::RealName(path));
      if (there.empty()) there = e.name;
      planned[e.name] = there;
      ahead.push_back({there, e.text});
    }
    if (int rc = ahead.empty() ? 0 : descriptions::SetLines(descriptions::FilePath(into), ahead)) {
      ShowNotDone("GRESKA!!! Opis nije dobro skopiran...", DescriptionFault(rc, into));
      return leave();
    }
  }
  if (move && descriptionFile) {
    progress.Next(kDescriptionFile);
    if (CopyInto(std::string(kDescriptionFile), source, into, run).result != CopyResult::kCopied) {
      return leave();
    }
  }
  bool stopped = false;
  std::vector<descriptions::NamedDescription> lines, gone, notCome;
  std::unordered_set<std::string> came;
  for (const MarkedEntry& e : marked) {
    if ((stopped = DiskChanged(run.disks))) break;
    progress.Next(e.name);
    if (e.directory && !options.withSubdirectories) continue;  // only counted
    Moved m = TransferEntry(e, source, into, run);
    if ((stopped = Stops(m.result))) break;
    if (m.sourceGone) gone.push_back({e.name, ""});
    if (!m.placed.empty()) came.insert(e.name);
    if (m.result == CopyResult::kFailed) break;  // the rest stays
    if (m.placed.empty() || !withDescriptions || e.text.empty()) continue;
    auto early = planned.find(e.name);
    if (early == planned.end()) {
      lines.push_back({m.placed, e.text});
    } else if (m.placed != early->second) {  // named otherwise there after all
      lines.push_back({early->second, ""});
      lines.push_back({m.placed, e.text});
    }
  }
  for (const auto& [name, there] : planned) {
    if (!came.count(name)) lines.push_back({there, ""});
  }
  for (const MarkedEntry& e : marked) {
    if (!came.count(e.name)) notCome.push_back({e.name, ""});
  }
  // The lines go to the description files of the disks the files went to and left; a disk
  // taken out meanwhile keeps its file as it was.
  if (StillInDrive(run.disks.target)) {
    ChangeLines(into, lines, "GRESKA!!! Opis nije dobro skopiran...");
  }
  if (!descriptionFile && StillInDrive(run.disks.source)) {
    ChangeLines(source, gone, "GRESKA!!! Opis nije obrisan...");
  }
  if (descriptionFile && move) {
    if (StillInDrive(run.disks.source) && StillInDrive(run.disks.target)) {
      SettleMovedDescriptions(source, into, gone.size() == marked.size(), gone, notCome);
    }
  } else if (descriptionFile && !stopped) {
    progress.Next(kDescriptionFile);
    CopyInto(std::string(kDescriptionFile), source, into, run);
  }
  leave();
}

}  // namespace fileops

/*
 * Asks for the target and options of an operation on marked panel entries, then carries it out
 * entry by entry under one progress box. AskMarked edits the caller's variables; CopyMarked and
 * DeleteMarked walk the panel lines and pass files to Transfer or EraseFile, copied or moved links
 * to TransferLink, and directories to CopyTree or DeleteTree. Results travel upwards so that a
 * stop ends the whole walk. Description changes are collected on the way and written after the
 * loop, and a marked description file is handled last, because it then stands for all the lines
 * and no single ones are rewritten.
 */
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

namespace fop {
namespace {

constexpr std::string_view kDescriptionFile = "DESCRIPT.ION";

// Padding to kTargetLength wipes characters left from a longer target. The cursor then goes just
// behind the text: column 21 for an empty field, 65 for a full one.
void DrawTarget(const std::string& target) {
  tk::HideCursor();
  tk::SetNormalColours();
  con::GotoXY(21, 2);
  std::string shown = target;
  shown.resize(kTargetLength, ' ');
  con::Write(shown);
  con::GotoXY(21 + static_cast<int>(target.size()), 2);
  tk::ShowCursor();
  tk::SetWindowColours();
}

// Redraws the whole box, so it also serves after F1 and after the directory picker has covered the
// screen. The cursor is hidden at the start and shown again only by DrawTarget, as deletion has no
// field to type in.
void DrawDialog(Operation op, bool withSubdirectories, const std::string& target) {
  tk::HideCursor();
  tk::DrawFramedWindow(8, 10, 65, 4);
  con::GotoXY(2, 4);
  con::Write(std::string("[") + (withSubdirectories ? "x" : " ") + "] " +
             (op == Operation::kCopy   ? "Kopiranje"
              : op == Operation::kMove ? "Micanje"
                                       : "Brisanje") +
             " poddirektorija (F1)");
  auto part = [](bool normal, std::string_view text) {
    normal ? tk::SetNormalColours() : tk::SetHighlightColours();
    con::Write(text);
  };
  if (op != Operation::kDelete) {
    con::GotoXY(2, 1);
    con::Write("F2-Odabir");
    con::GotoXY(2, 2);
    con::Write("CILJNI DIREKTORIJ: ");
    return DrawTarget(target);
  }
  con::GotoXY(2, 2);
  con::Write("    ");
  part(true, " ENTER ");
  part(false, "-Brisanje datoteka/direktorija       ");
  part(true, " ESC ");
  part(false, "-Izlaz");
  tk::SetWindowColours();
}

// A key of the target field; true when it changed the text.
bool EditTarget(key::Code k, std::string& target) {
  // Letters are stored in upper case and a blank is not accepted. At full length a further
  // character is dropped, yet the key still counts as handled. Enter and Esc fall outside the
  // accepted range and return false, which leaves them to the caller.
  uint8_t ch = key::CharOf(k);
  if (k == key::kBackspace) {
    if (!target.empty()) target.pop_back();
  } else if (k == key::kCtrlBackspace || k == key::kUp) {
    target.clear();
  } else if (ch >= 33 && ch <= 125) {
    if (target.size() < kTargetLength)
      target += txt::UpperText(std::string(1, static_cast<char>(ch)));
  } else {
    return false;
  }
  return true;
}

// Next expects the progress box to be the current text window, because it clears that window,
// including the bar of the previous file. A DOS name of 12 characters after its leading blank ends
// in column 13, clear of the count in column 16.
struct Progress {
  int64_t count = 0;
  int64_t total = 0;
  void Next(std::string_view name) {
    ++count;
    con::ClrScr();
    con::GotoXY(1, 1);
    con::Write(" " + std::string(name));
    con::GotoXY(16, 1);
    con::Write(std::to_string(count) + " od " + std::to_string(total));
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

// A read-only file cannot be erased under DOS, hence the reset of the attributes; its result is
// ignored because Erase decides the outcome.
bool EraseFile(const std::string& path) {
  dos::SetAttr(path, dos::kArchive);
  return dos::Erase(path) == dos::kOk;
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

void SkippedLink(const std::string& path) {
  tk::ShowMessage("OPREZ!!! Preskocena veza: " + path);
}

// Copies or moves one file. A move renames when the target name is free, else copies and
// deletes the source only once the copy is whole and in place.
CopyResult Transfer(const std::string& name, const std::string& source, const std::string& target,
                    bool move) {
  std::string from = txt::WithBackslash(source) + name;
  std::string to = txt::WithBackslash(target) + name;
  // Renaming is tried only for a free target name, so that a taken one reaches CopyFile and its
  // overwrite question. A rename that fails, as between two drives, also falls through to the
  // copy.
  if (move && !dos::FileExists(to) && !dos::SameEntry(from, to) &&
      dos::Rename(from, to) == dos::kOk) {
    return CopyResult::kCopied;
  }
  CopyResult r = CopyFile(name, source, target, move);  // a move flushes before deleting
  if (move && r == CopyResult::kCopied && !EraseFile(from)) {
    tk::ShowMessage("GRESKA!!! Nisam uspio obrisati " + from);
  }
  return r;
}

// A link is copied as the link (a move then removes the source link, or renames it on one
// drive) where the target drive holds links, and skipped with a message where it cannot
// or the name is taken; FIFOs, sockets and devices are skipped with a message.
CopyResult TransferLink(const std::string& name, const std::string& source,
                        const std::string& target, bool move) {
  std::string from = txt::WithBackslash(source) + name;
  std::string to = txt::WithBackslash(target) + name;
  if (!dos::IsLink(from)) {
    SkippedLink(from);
    return CopyResult::kSkipped;
  }
  // No check for a taken name is needed before this: the rename refuses one, and CopyLink below
  // then reports kFileExists.
  if (move && dos::Rename(from, to) == dos::kOk) {
    return CopyResult::kCopied;
  }
  int rc = dos::CopyLink(from, to);
  if (rc == dos::kFileExists) {
    tk::ShowMessage("OPREZ!!! " + name + " vec postoji, veza nije kopirana");
    return CopyResult::kSkipped;
  }
  if (rc != dos::kOk) {
    SkippedLink(from);
    return CopyResult::kSkipped;
  }
  if (move && dos::EraseLink(from) != dos::kOk) {
    tk::ShowMessage("GRESKA!!! Nisam uspio obrisati " + from);
  }
  return CopyResult::kCopied;
}

// Copies or moves the tree of source into the new directory target; false when the user
// stopped.
bool CopyTree(const std::string& source, const std::string& target, bool move) {
  std::vector<Listed> entries = Listing(source);  // before anything is created
  // Failure here ends only this tree, with nothing in the source touched; true lets the caller go
  // on with its other entries.
  if (dos::MkDir(target) != dos::kOk) {
    tk::ShowMessage("GRESKA!!! Nisam uspio otvoriti dir. " + target);
    return true;
  }
  bool stopped = false, descriptionFile = false;
  for (const Listed& e : entries) {
    std::string path = source + "\\" + e.name;
    if (dos::IsLinkOrSpecial(path)) {
      TransferLink(e.name, source, target, move);
    } else if (e.attr & dos::kDirectory) {
      // The assignment is intended: a stop inside a subtree must end the loops of all the levels
      // above it.
      if ((stopped = !CopyTree(path, target + "\\" + e.name, move))) break;
    } else if (move && e.name == kDescriptionFile) {
      descriptionFile = true;  // moved last
    } else {
      CopyResult r = Transfer(e.name, source, target, move);
      if ((stopped = r == CopyResult::kStopped)) break;
      // A failed file ends the loop at this level without setting stopped, so the caller does not
      // take it for the user's Esc.
      if (r == CopyResult::kFailed) {
        tk::ShowMessage("GRESKA!!! Kopiranje nije uspjelo!!! ");
        break;
      }
    }
  }
  // The description file goes after the other entries, and after a stop it stays with the files
  // that were not moved.
  if (descriptionFile && !stopped) {
    stopped = Transfer(std::string(kDescriptionFile), source, target, move) == CopyResult::kStopped;
  }
  // RmDir removes only an empty directory, so a link or file that was skipped or failed keeps its
  // source directory in place, and the message names it.
  if (move && !stopped && dos::RmDir(source) != dos::kOk) {
    tk::ShowMessage("GRESKA!!! Nisam uspio obrisati dir. " + source);
  }
  return !stopped;
}

}  // namespace

// Both references are changed while the user types, so flips of the box and edits of the target
// remain in the caller's variables even after Esc.
bool AskMarked(Operation op, bool& withSubdirectories, std::string& target) {
  DrawDialog(op, withSubdirectories, target);
  bool accepted = false;
  tk::RunKeyLoop([&](key::Code k) {
    if (k == key::kF1) {
      withSubdirectories = !withSubdirectories;
      DrawDialog(op, withSubdirectories, target);
    } else if (k == key::kF2 && op != Operation::kDelete) {
      std::string picked = target;
      // The picker works on a copy, so leaving it without a choice keeps the typed target. A
      // longer path is cut to 44 characters, the limit that typing obeys too.
      if (pick::PickDirectory(picked)) target = picked.substr(0, kTargetLength);
      DrawDialog(op, withSubdirectories, target);
    } else if (op != Operation::kDelete && EditTarget(k, target)) {
      DrawTarget(target);
    } else if (k == key::kEnter || k == key::kEsc) {
      accepted = k == key::kEnter;
      return false;
    }
    return true;
  });
  tk::HideCursor();
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::SetNormalColours();
  return accepted;
}

// Works depth first, since a directory can be removed only when empty. It returns nothing:
// failures are shown as they occur and the walk continues, so a caller must look whether the
// directory still exists.
void DeleteTree(const std::string& directory) {
  bool descriptionFile = false;
  for (const Listed& e : Listing(directory)) {
    std::string path = directory + "\\" + e.name;
    if (dos::IsLinkOrSpecial(path)) {
      tk::ShowMessage("OPREZ!!! Preskocena veza: " + path);
    } else if (e.attr & dos::kDirectory) {
      DeleteTree(path);
    } else if (e.name == kDescriptionFile) {
      descriptionFile = true;  // last, so that the files it describes go first
    } else if (!EraseFile(path)) {
      tk::ShowMessage("GRESKA!!! Nisam uspio obrisati " + path);
    }
  }
  if (descriptionFile) EraseFile(directory + "\\" + std::string(kDescriptionFile));
  if (dos::RmDir(directory) != dos::kOk) {
    tk::ShowMessage("GRESKA!!! Nisam uspio obrisati dir. " + directory);
  }
}

// Names that were really deleted are gathered with an empty description, which removes their lines
// in a single SetLines call at the end. Entries that failed or were skipped are not gathered and
// keep their lines.
void DeleteMarked(const pnl::DirectoryPanel& panel, bool withSubdirectories) {
  const std::string dir = txt::WithBackslash(panel.panelDirectory);
  DrawProgressBox();
  Progress progress{0, panel.markedCount};
  std::vector<desc::NamedDescription> gone;
  bool descriptionFile = false;
  for (const pnl::PanelLine& line : panel.lines) {
    if (!pnl::IsMarked(line) || pnl::IsParentLine(line)) continue;
    std::string name = pnl::EntryName(line);
    // Counted before the checks below, so an entry that is then skipped still advances the count.
    progress.Next(name);
    std::string path = dir + name;
    if (pnl::IsDirectoryLine(line)) {
      if (!withSubdirectories) continue;
      if (dos::IsLinkOrSpecial(path)) {
        tk::ShowMessage("OPREZ!!! Preskocena veza: " + path);
        continue;
      }
      DeleteTree(path);
      // DeleteTree gives no result, and a link or a locked file may have kept the directory, so
      // its line goes only when the directory has disappeared.
      if (!dos::DirExists(path)) gone.push_back({name, ""});
    } else if (name == kDescriptionFile) {
      descriptionFile = true;
    } else if (EraseFile(path)) {
      gone.push_back({name, ""});
    } else {
      tk::ShowMessage("GRESKA!!! Nisam uspio obrisati " + path);
    }
  }
  // With the description file itself marked, rewriting it would be wasted, as it is erased just
  // below.
  if (!gone.empty() && !descriptionFile &&
      desc::SetLines(desc::FilePath(panel.panelDirectory), gone) != dos::kOk) {
    tk::ShowMessage("GRESKA!!! Opis nije obrisan...");
  }
  if (descriptionFile) EraseFile(dir + std::string(kDescriptionFile));
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::SetNormalColours();
}

void CopyMarked(const pnl::DirectoryPanel& panel, const std::string& target,
                bool withSubdirectories, bool withDescriptions, bool move) {
  // Both paths are made canonical first, so that the checks and the later path building work on
  // full paths however the target was typed.
  const std::string source = dos::Canonical(panel.panelDirectory);
  const std::string into = dos::Canonical(target);
  if (into.empty() || !dos::DirExists(into)) {
    return tk::ShowMessage(" GRESKA!!! Taj direktorij ne postoji!!! ");
  }
  if (dos::SameEntry(source, into)) {
    return tk::ShowMessage("GRESKA!!! Ne mozes kopirati datoteku samu u sebe!!!");
  }
  // The mark has to be known before the loop, because it decides whether single descriptions are
  // carried; when the file itself goes along, it brings its lines with it.
  bool descriptionFile = false;
  for (const pnl::PanelLine& line : panel.lines) {
    if (pnl::IsMarked(line) && pnl::EntryName(line) == kDescriptionFile) descriptionFile = true;
  }
  withDescriptions = withDescriptions && !descriptionFile;
  DrawProgressBox();
  Progress progress{0, panel.markedCount};
  std::vector<desc::NamedDescription> carried, left;
  // Read once, before a move takes any file away; the keys are upper case, hence UpperText at the
  // lookup.
  const auto descriptions = desc::LookupAll(desc::FilePath(source));
  bool stopped = false;
  for (const pnl::PanelLine& line : panel.lines) {
    if (!pnl::IsMarked(line) || pnl::IsParentLine(line)) continue;
    std::string name = pnl::EntryName(line);
    if (name == kDescriptionFile) continue;  // last
    progress.Next(name);
    std::string path = txt::WithBackslash(source) + name;
    if (pnl::IsDirectoryLine(line)) {
      if (!withSubdirectories) continue;
      if (dos::IsLinkOrSpecial(path)) {
        TransferLink(name, source, into, move);
      } else if (AtOrBelow(into, path)) {
        tk::ShowMessage("GRESKA!!! Ne mozes kopirati direktorij u samog sebe!!!");
      } else if ((stopped = !CopyTree(path, txt::WithBackslash(into) + name, move))) {
        break;
      }
      continue;
    }
    auto described = descriptions.find(txt::UpperText(name));
    std::string text = described == descriptions.end() ? "" : described->second;
    CopyResult r = dos::IsLinkOrSpecial(path) ? TransferLink(name, source, into, move)
                                              : Transfer(name, source, into, move);
    // Leaving the loop, here or after a failure, does not skip the steps below it: the description
    // lines of files already transferred are still written.
    if ((stopped = r == CopyResult::kStopped)) break;
    if (r == CopyResult::kFailed) {
      tk::ShowMessage("GRESKA!!! Kopiranje nije uspjelo!!! ");
      break;
    }
    // A skipped file neither loses its line in the source nor brings one to the target.
    if (r != CopyResult::kCopied) continue;
    if (move) left.push_back({name, ""});
    if (withDescriptions && !text.empty()) carried.push_back({name, text});
  }
  if (!carried.empty() && desc::SetLines(desc::FilePath(into), carried) != dos::kOk) {
    tk::ShowMessage("GRESKA!!! Opis nije dobro skopiran...");
  }
  // The target's lines are written before the source's are removed, so an interruption between the
  // two leaves a description twice rather than nowhere.
  if (!left.empty() && !descriptionFile &&
      desc::SetLines(desc::FilePath(source), left) != dos::kOk) {
    tk::ShowMessage("GRESKA!!! Opis nije obrisan...");
  }
  if (descriptionFile && !stopped) {
    progress.Next(kDescriptionFile);
    Transfer(std::string(kDescriptionFile), source, into, move);
  }
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::SetNormalColours();
}

}  // namespace fop

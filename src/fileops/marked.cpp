#include "fileops/marked.h"

#include <vector>

#include "descriptions/descript_ion.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace fop {
namespace {

constexpr std::string_view kDescriptionFile = "DESCRIPT.ION";

void DrawDeleteDialog(bool withSubdirectories) {
  tk::HideCursor();
  tk::DrawFramedWindow(8, 10, 65, 4);
  con::GotoXY(2, 4);
  con::Write(std::string("[") + (withSubdirectories ? "x" : " ") +
             "] Brisanje poddirektorija (F1)");
  con::GotoXY(2, 2);
  con::Write("    ");
  auto part = [](bool normal, std::string_view text) {
    normal ? tk::SetNormalColours() : tk::SetHighlightColours();
    con::Write(text);
  };
  part(true, " ENTER ");
  part(false, "-Brisanje datoteka/direktorija       ");
  part(true, " ESC ");
  part(false, "-Izlaz");
  tk::SetWindowColours();
}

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
  std::vector<Listed> entries;
  dos::SearchRec rec;
  for (int rc = dos::FindFirst(directory + "\\*.*", 0x37, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    if (rec.name != "." && rec.name != "..") entries.push_back({rec.name, rec.attr});
  }
  return entries;
}

bool EraseFile(const std::string& path) {
  dos::SetAttr(path, dos::kArchive);
  return dos::Erase(path) == dos::kOk;
}

}  // namespace

bool AskDeleteMarked(bool& withSubdirectories) {
  DrawDeleteDialog(withSubdirectories);
  bool accepted = false;
  tk::RunKeyLoop([&](key::Code k) {
    if (k == key::kF1) {
      withSubdirectories = !withSubdirectories;
      DrawDeleteDialog(withSubdirectories);
      return true;
    }
    if (k == key::kEnter) accepted = true;
    return k != key::kEnter && k != key::kEsc;
  });
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::SetNormalColours();
  return accepted;
}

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

void DeleteMarked(const pnl::DirectoryPanel& panel, bool withSubdirectories) {
  const std::string dir = txt::WithBackslash(panel.panelDirectory);
  tk::DrawFramedWindow(15, 10, 50, 2);
  Progress progress{0, panel.markedCount};
  std::vector<desc::NamedDescription> gone;
  bool descriptionFile = false;
  for (const pnl::PanelLine& line : panel.lines) {
    if (!pnl::IsMarked(line) || pnl::IsParentLine(line)) continue;
    std::string name = pnl::EntryName(line);
    progress.Next(name);
    std::string path = dir + name;
    if (pnl::IsDirectoryLine(line)) {
      if (!withSubdirectories) continue;
      if (dos::IsLinkOrSpecial(path)) {
        tk::ShowMessage("OPREZ!!! Preskocena veza: " + path);
        continue;
      }
      DeleteTree(path);
      if (!dos::DirExists(path)) gone.push_back({name, ""});
    } else if (name == kDescriptionFile) {
      descriptionFile = true;
    } else if (EraseFile(path)) {
      gone.push_back({name, ""});
    } else {
      tk::ShowMessage("GRESKA!!! Nisam uspio obrisati " + path);
    }
  }
  if (!gone.empty() && !descriptionFile &&
      desc::SetLines(desc::FilePath(panel.panelDirectory), gone) != dos::kOk) {
    tk::ShowMessage("GRESKA!!! Opis nije obrisan...");
  }
  if (descriptionFile) EraseFile(dir + std::string(kDescriptionFile));
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::SetNormalColours();
}

}  // namespace fop

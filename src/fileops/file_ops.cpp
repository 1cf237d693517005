/*
 * Changes the file on disk first and its line in the directory's description file second, so a
 * failed delete or rename leaves the description alone. DeleteFile, RenameFile and SetDescription
 * drop a listed trailing dot before the name becomes a path or a key. When the description cannot
 * be written, a message says so, but the file operation before it stands. DescribeEntries either
 * hands the single entry under the cursor to SetDescription or gathers one list from the marked
 * lines for WriteDescriptions.
 */
#include "fileops/file_ops.h"

#include "descriptions/descript_ion.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace fop {
namespace {

constexpr std::string_view kDescriptionFile = "DESCRIPT.ION";
// Limit for a description after numbering: an 80-character text whose "###" becomes 1234 would
// grow to 81 and loses its last character.
constexpr size_t kNumberedLength = 80;

std::string Joined(std::string_view directory, std::string_view name) {
  return txt::WithBackslash(directory) + std::string(name);
}

// A name without extension is listed as "NAME."; DOS knows it as "NAME".
std::string_view Undotted(std::string_view name) {
  // "." and ".." end in a dot that belongs to the name, so they pass unchanged.
  if (!name.empty() && name.back() == '.' && name != "." && name != "..") name.remove_suffix(1);
  return name;
}

bool IsDescriptionFile(std::string_view name) {
  return txt::UpperText(name) == kDescriptionFile;
}

void WriteDescriptions(std::string_view directory,
                       const std::vector<desc::NamedDescription>& entries) {
  if (desc::SetLines(desc::FilePath(directory), entries) != dos::kOk) {
    tk::ShowMessage("GRESKA!!! ");
  }
}

}  // namespace

// The attributes are reset first because DOS refuses to erase a read-only file. The result tells
// about the file alone: once it is gone, a description line that could not be removed gives a
// message and still kOk.
int DeleteFile(std::string_view directory, std::string_view name) {
  name = Undotted(name);
  std::string path = Joined(directory, name);
  dos::SetAttr(path, dos::kArchive);
  int rc = dos::Erase(path);
  if (rc != dos::kOk || IsDescriptionFile(name)) return rc;
  if (desc::RemoveLine(desc::FilePath(directory), name) != dos::kOk) {
    tk::ShowMessage("GRESKA!!! Opis nije obrisan...");
  }
  return dos::kOk;
}

bool ValidNewName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("\\/:*? ") == std::string_view::npos;
}

void RenameFile(std::string_view directory, std::string_view name) {
  name = Undotted(name);
  tk::DrawFramedWindow(25, 10, 30, 1);
  con::GotoXY(1, 1);
  con::Write(" Novo ime: ");
  std::string typed(name);
  bool accepted = tk::EditLine(0, kNewNameLength, typed);
  // The full screen and normal colours come back before any return, so Esc, a refused name and a
  // failed rename all leave the screen usable.
  con::Window(1, 1, 80, 25);
  tk::SetNormalColours();
  if (!accepted) return;
  // Trailing blanks must go before the check, since ValidNewName refuses a name with a blank
  // anywhere.
  std::string newName = txt::UpperText(txt::TrailingSpacesTrimmed(typed));
  if (newName == txt::UpperText(name)) return;
  if (!ValidNewName(newName)) return tk::ShowMessage("GRESKA!!! Nedozvoljeno ime!!!");
  // Rename never replaces: DOS refuses a taken name.
  if (dos::Rename(Joined(directory, name), Joined(directory, newName)) != dos::kOk) {
    return tk::ShowMessage("GRESKA!!! Promjeni imena nije uspjela!!!");
  }
  // When either name is the description file itself, the rename has taken that file away or put
  // another in its place, so no line is moved.
  if (IsDescriptionFile(name) || IsDescriptionFile(newName)) return;
  if (desc::RenameLine(desc::FilePath(directory), name, newName) != dos::kOk) {
    tk::ShowMessage("GRESKA!!! Opis nije promijenjen...");
  }
}

void SetDescription(std::string_view name, std::string_view directory, std::string_view description,
                    bool given) {
  name = Undotted(name);
  std::string text(description);
  // Without given, the description argument is ignored and the prompt starts from the stored text.
  if (!given) {
    text = desc::Lookup(desc::FilePath(directory), name);
    if (!tk::PromptLine("Unesi novi opis: ", desc::kDescriptionWidth, text)) return;
  }
  WriteDescriptions(directory, {{std::string(name), txt::TrailingSpacesTrimmed(text)}});
}

// With mark 7, "Disk ### of ###" becomes "Disk 7 of ###"; a text without "###" comes back
// unchanged and is not cut.
std::string NumberedDescription(std::string_view text, int markNumber) {
  size_t at = text.find("###");
  if (at == std::string_view::npos) return std::string(text);
  std::string out = std::string(text.substr(0, at)) + std::to_string(markNumber) +
                    std::string(text.substr(at + 3));
  if (out.size() > kNumberedLength) out.resize(kNumberedLength);
  return out;
}

void DescribeEntries(const pnl::DirectoryPanel& panel) {
  const std::vector<pnl::PanelLine>& lines = panel.lines;
  if (panel.markedCount < 1) {
    if (lines.empty()) return;
    // cursorIndex counts from 1, so cursor 1 is lines[0]; the empty list has to be ruled out
    // before this.
    const pnl::PanelLine& line = lines[static_cast<size_t>(panel.cursorIndex - 1)];
    if (pnl::IsParentLine(line)) return;
    return SetDescription(pnl::EntryName(line), panel.panelDirectory, "", false);
  }
  if (!tk::AskYesNo("Da li svim oznacenim datotekama zelis dodati opis? (D/N):")) return;
  std::string text;
  // The prompt starts from the description of the entry marked first, whatever its place in the
  // panel.
  for (const pnl::PanelLine& line : lines) {
    if (pnl::MarkNumber(line) == 1) text = pnl::LineDescription(line);
  }
  if (!tk::PromptLine("Unesi novi opis: ", desc::kDescriptionWidth, text)) return;
  text = txt::TrailingSpacesTrimmed(text);
  std::vector<desc::NamedDescription> entries;
  for (const pnl::PanelLine& line : lines) {
    int mark = pnl::MarkNumber(line);
    if (mark < 1 || pnl::IsParentLine(line)) continue;
    entries.push_back({pnl::EntryName(line), NumberedDescription(text, mark)});
  }
  WriteDescriptions(panel.panelDirectory, entries);
}

}  // namespace fop

#include "fileops/file_ops.h"

#include "descriptions/descript_ion.h"
#include "fileops/not_done.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace fileops {
namespace {

constexpr std::string_view kDescriptionFile = "DESCRIPT.ION";
constexpr std::string_view kRenameFailed = "GRESKA!!! Promjeni imena nije uspjela!!!";
// Limit for a description after numbering: an 80-character text whose "###" becomes 1234 would
// grow to 81 and loses its last character.
constexpr size_t kNumberedLength = 80;

std::string Joined(std::string_view directory, std::string_view name) {
  return text::WithBackslash(directory) + std::string(name);
}

// A name without extension is listed as "NAME."; DOS knows it as "NAME".
std::string_view Undotted(std::string_view name) {
  // "." and ".." end in a dot that belongs to the name, so they pass unchanged.
  if (!name.empty() && name.back() == '.' && name != "." && name != "..") name.remove_suffix(1);
  return name;
}

bool IsDescriptionFile(std::string_view name) {
  return text::UpperText(name) == kDescriptionFile;
}

// A description that cannot be stored says why; the file stays as it was.
void WriteDescriptions(std::string_view directory,
                       const std::vector<descriptions::NamedDescription>& entries) {
  if (int rc = descriptions::SetLines(descriptions::FilePath(directory), entries)) {
    toolkit::ShowFault(DescriptionFault(rc, directory));
  }
}

}  // namespace

int DeleteFile(std::string_view directory, std::string_view name) {
  name = Undotted(name);
  std::string path = Joined(directory, name);
  dos::SetAttr(path, dos::kArchive);
  int rc = dos::Erase(path);
  if (rc != dos::kOk || IsDescriptionFile(name)) return rc;
  int lines = descriptions::RemoveLine(descriptions::FilePath(directory), name);
  if (lines != dos::kOk) {
    ShowNotDone("GRESKA!!! Opis nije obrisan...", DescriptionFault(lines, directory));
  }
  return dos::kOk;
}

bool ValidNewName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("\\/:*? ") == std::string_view::npos;
}

void RenameFile(std::string_view directory, std::string_view name) {
  name = Undotted(name);
  toolkit::DrawFramedWindow(25, 10, 30, 1);
  console::GotoXY(1, 1);
  console::Write(" Novo ime: ");
  std::string typed(name);
  bool accepted = toolkit::EditLine(0, kNewNameLength, typed);
  toolkit::FullScreen();
  if (!accepted) return;
  std::string newName = text::UpperText(text::TrailingSpacesTrimmed(typed));
  if (newName == text::UpperText(name)) return;
  if (!ValidNewName(newName)) return toolkit::ShowMessage("GRESKA!!! Nedozvoljeno ime!!!");
  const std::string from = Joined(directory, name), to = Joined(directory, newName);
  // Rename never replaces: DOS refuses a taken name.
  uint8_t attr = 0;
  if (dos::GetAttr(to, attr) == dos::kOk) return toolkit::ShowMessage(kRenameFailed);
  // The new name's line is in place before the file takes the name, and the old one goes
  // after, so that at no moment the file stands without its description; a rename that
  // fails takes the new line away again.
  const bool described = !IsDescriptionFile(name) && !IsDescriptionFile(newName);
  const std::string lines = descriptions::FilePath(directory);
  if (int rc = described ? descriptions::CopyLines(lines, {{std::string(name), newName}}) : 0) {
    return ShowNotDone(kRenameFailed, DescriptionFault(rc, directory));
  }
  if (int rc = dos::Rename(from, to)) {
    if (described) descriptions::RemoveLine(lines, newName);
    return ShowNotDone(kRenameFailed, {rc, from});
  }
  if (int rc = described ? descriptions::RemoveLine(lines, name) : 0) {
    ShowNotDone("GRESKA!!! Stari opis nije obrisan...", DescriptionFault(rc, directory));
  }
}

void SetDescription(std::string_view name, std::string_view directory, std::string_view description,
                    bool given) {
  name = Undotted(name);
  std::string text(description);
  if (!given) {
    std::string shown = descriptions::Lookup(descriptions::FilePath(directory), name);
    text = shown;
    if (!toolkit::PromptLine("Unesi novi opis: ", descriptions::kDescriptionWidth, text)) return;
    // Accepted as it was: the line keeps its own bytes (a UTF-8 or CP852 description is
    // shown in CP437 glyphs).
    if (text == shown) return;
  }
  WriteDescriptions(directory, {{std::string(name), text::TrailingSpacesTrimmed(text)}});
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

void DescribeEntries(const panel::DirectoryPanel& panel) {
  const std::vector<panel::PanelLine>& lines = panel.lines;
  if (panel.markedCount < 1) {
    if (lines.empty()) return;
    const panel::PanelLine& line = lines[static_cast<size_t>(panel.cursorIndex - 1)];
    if (panel::IsParentLine(line)) return;
    return SetDescription(panel::EntryName(line), panel.panelDirectory, "", false);
  }
  if (!toolkit::AskYesNo("Da li svim oznacenim datotekama zelis dodati opis? (D/N):")) return;
  std::string text;
  for (const panel::PanelLine& line : lines) {
    if (panel::MarkNumber(line) == 1) text = panel::LineDescription(line);
  }
  if (!toolkit::PromptLine("Unesi novi opis: ", descriptions::kDescriptionWidth, text)) return;
  text = text::TrailingSpacesTrimmed(text);
  std::vector<descriptions::NamedDescription> entries;
  for (const panel::PanelLine& line : lines) {
    int mark = panel::MarkNumber(line);
    if (mark < 1 || panel::IsParentLine(line)) continue;
    entries.push_back({panel::EntryName(line), NumberedDescription(text, mark)});
  }
  WriteDescriptions(panel.panelDirectory, entries);
}

}  // namespace fileops

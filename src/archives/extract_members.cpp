// F10 in an archive: members taken out one by one through the same safe extraction as a
// file action, then put into the chosen directory with their descriptions.
#include <string>
#include <vector>

#include "archives/extract.h"
#include "descriptions/descript_ion.h"
#include "fileops/file_copy.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/swap/swap.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace archives {
namespace {

constexpr std::string_view kDescriptionFile = "DESCRIPT.ION";

// The member lines F10 takes: the marked files, else the file under the cursor.
std::vector<const panel::PanelLine*> ChosenMembers(const panel::DirectoryPanel& panel) {
  std::vector<const panel::PanelLine*> chosen;
  auto isMember = [](const panel::PanelLine& line) { return !panel::IsDirectoryLine(line); };
  for (const panel::PanelLine& line : panel.lines) {
    if (panel::IsMarked(line) && isMember(line)) chosen.push_back(&line);
  }
  if (panel.markedCount == 0 && panel.cursorIndex >= 1 &&
      panel.cursorIndex <= static_cast<int>(panel.lines.size()) &&
      isMember(panel.lines[static_cast<size_t>(panel.cursorIndex - 1)])) {
    chosen.push_back(&panel.lines[static_cast<size_t>(panel.cursorIndex - 1)]);
  }
  return chosen;
}

// A comment as one description line, cut to what the line holds: a blank for each control
// character, a line end or a Ctrl-Z that would end the file for the lines after it.
std::string DescriptionOf(std::string comment, const std::string& name) {
  for (char& c : comment) c = static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  size_t room =
      descriptions::kLineCapacity - std::min(descriptions::kLineCapacity, name.size() + 1);
  return text::TrailingSpacesTrimmed(comment.substr(0, room));
}

// The row of the progress box: the member and how far F10 is.
void ShowProgress(const std::string& name, size_t count, size_t total) {
  fileops::DrawProgressBox();
  console::GotoXY(1, 1);
  console::Write(" " + name.substr(0, 14));
  console::GotoXY(16, 1);
  console::Write(std::to_string(count) + " od " + std::to_string(total));
}

// Puts the member's file into target; the DOS name it has there, "" when it is not there
// (refused, skipped or failed, after a message).
std::string Place(const ExtractedMember& out, const std::string& target,
                  fileops::CopyResult& result) {
  std::string name = out.file.substr(out.file.rfind('\\') + 1);
  if (!swap::ChildCanReach(target)) {  // an image: the drive makes the real name's DOS name
    std::string placed;
    result = fileops::CopyFile(name, out.directory, target, {}, &placed);
    return result == fileops::CopyResult::kCopied ? placed : "";
  }
  std::string placed;
  int error = swap::PlaceChildFile(out.file, target, swap::IfTaken::kRefuse, placed);
  if (error == dos::kFileExists && fileops::AskOverwrite(name)) {
    error = swap::PlaceChildFile(out.file, target, swap::IfTaken::kReplace, placed);
  } else if (error == dos::kFileExists) {
    result = fileops::CopyResult::kSkipped;
    return "";
  }
  result = error == dos::kOk ? fileops::CopyResult::kCopied : fileops::CopyResult::kFailed;
  if (error != dos::kOk) {
    toolkit::ShowMessage("GRESKA!!! " + name + " nije raspakiran (greska " + std::to_string(error) +
                         ")");
    return "";
  }
  return placed.substr(placed.rfind('\\') + 1);
}

}  // namespace

void ExtractMembers(const ArchiveSession& session, const panel::DirectoryPanel& panel,
                    const std::string& target, bool withDescriptions) {
  std::vector<const panel::PanelLine*> chosen = ChosenMembers(panel);
  const panel::PanelLine* descriptionFile = nullptr;
  std::vector<const panel::PanelLine*> members;
  for (const panel::PanelLine* line : chosen) {
    if (text::UpperText(LevelName(session, *line)) == kDescriptionFile) {
      descriptionFile = line;
    } else {
      members.push_back(line);
    }
  }
  if (descriptionFile) members.push_back(descriptionFile);  // last, over what the others got
  std::string archiveFile = text::WithBackslash(panel.panelDirectory) + panel.archiveName;
  std::vector<descriptions::NamedDescription> carried;
  for (size_t n = 0; n < members.size(); ++n) {
    const panel::PanelLine& line = *members[n];
    ExtractedMember out = ExtractArchiveMember(session, line, panel.archiveKind, archiveFile);
    if (out.directory.empty()) continue;
    ShowProgress(LevelName(session, line), n + 1, members.size());
    fileops::CopyResult result;
    std::string placed = Place(out, target, result);
    swap::RemoveChildDirectory(out.directory);
    if (result == fileops::CopyResult::kStopped) break;
    int i = LevelIndex(session, line);
    if (!placed.empty() && withDescriptions && !descriptionFile && i >= 0) {
      std::string text = DescriptionOf(session.level.comments[static_cast<size_t>(i)], placed);
      if (!text.empty()) carried.push_back({placed, text});
    }
  }
  if (!carried.empty() &&
      descriptions::SetLines(descriptions::FilePath(target), carried) != dos::kOk) {
    toolkit::ShowMessage("GRESKA!!! Opis nije dobro skopiran...");
  }
  toolkit::FullScreen();
}

}  // namespace archives

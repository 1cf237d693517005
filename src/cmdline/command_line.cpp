#include "cmdline/command_line.h"

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/swap/cmdline.h"
#include "platform/swap/swap.h"
#include "screen/picker/picker.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace cml {
namespace {

int NewTextIndex(const brw::Browser& b) {
  return static_cast<int>(b.commandHistory.size()) + 1;
}

void Edited(brw::Browser& b, HistoryState& h) {
  h.historyEdited = true;
  h.historyIndex = NewTextIndex(b);
}

void Insert(brw::Browser& b, std::string_view text) {
  std::string& t = b.input.commandText;
  size_t room = kCommandCapacity - t.size();
  text = text.substr(0, room);
  t.insert(b.input.commandCursor, text);
  b.input.commandCursor = static_cast<uint8_t>(b.input.commandCursor + text.size());
}

// Entry k recalled: with a prefix, the nearest entry in direction step that begins with it
// (any case) and is longer; without one, the next entry.
void Recall(brw::Browser& b, HistoryState& h, int step) {
  if (h.historyEdited) {
    h.historyPrefix = b.input.commandText.substr(0, kPrefixCapacity);
    h.historyEdited = false;
  }
  const auto& list = b.commandHistory;
  int count = static_cast<int>(list.size());
  if (h.historyPrefix.empty()) {
    h.historyIndex += step;
    b.input.commandText = list[h.historyIndex - 1];
  } else {
    for (int k = h.historyIndex + step; k >= 1 && k <= count; k += step) {
      const std::string& entry = list[k - 1];
      if (entry.size() > h.historyPrefix.size() &&
          txt::ComparePrefixNoCase(entry, h.historyPrefix) == 0) {
        b.input.commandText = entry;
        h.historyIndex = k;
        break;
      }
    }
  }
  b.input.commandCursor = static_cast<uint8_t>(b.input.commandText.size());
}

void WaitForReturnKey() {
  con::WriteLn();
  con::Write(" Pretisni bilo koju tipku za povratak u SHELL... ");
  tk::HideCursor();
  con::ReadKey();
}

}  // namespace

void InsertCharacter(brw::Browser& b, HistoryState& h, char ch) {
  Insert(b, std::string_view(&ch, 1));
  Edited(b, h);
}

void InsertEntryName(brw::Browser& b, HistoryState& h) {
  const pnl::PanelLine& line = b.panel.lines[b.panel.cursorIndex - 1];
  std::string word =
      b.panel.archiveKind != 0
          ? pnl::EntryName(line)
          : swp::ShellWord(txt::WithBackslash(b.panel.panelDirectory) + pnl::EntryName(line));
  Insert(b, word);
  Edited(b, h);
}

void DeleteBeforeCursor(brw::Browser& b) {
  if (b.input.commandCursor == 0) return;
  --b.input.commandCursor;
  b.input.commandText.erase(b.input.commandCursor, 1);
}

void DeleteAtCursor(brw::Browser& b) {
  if (b.input.commandCursor < b.input.commandText.size()) {
    b.input.commandText.erase(b.input.commandCursor, 1);
  }
}

void ClearCommand(brw::Browser& b, HistoryState& h) {
  b.input.commandText.clear();
  b.input.commandCursor = 0;
  h.historyPrefix.clear();
  h.historyIndex = NewTextIndex(b);
  h.historyEdited = false;
}

void HistoryPrevious(brw::Browser& b, HistoryState& h) {
  if (h.historyIndex >= 2) Recall(b, h, -1);
}

void HistoryNext(brw::Browser& b, HistoryState& h) {
  if (h.historyIndex < static_cast<int>(b.commandHistory.size())) Recall(b, h, 1);
}

void RunCommandLine(brw::Browser& b, HistoryState& h) {
  auto& list = b.commandHistory;
  if (list.size() >= kHistoryKept) list.erase(list.begin());
  list.push_back(b.input.commandText);
  h.historyIndex = NewTextIndex(b);
  h.historyEdited = false;
  h.historyPrefix.clear();

  std::string start = dos::CurrentDir();
  dos::ChangeDir(b.panel.panelDirectory);
  tk::SetNormalColours();
  con::Window(1, 1, con::kColumns, con::kRows);
  con::ClrScr();
  tk::ShowCursor();
  swp::ChildResult r = swp::RunChild(dos::GetEnv("COMSPEC"), "/C " + b.input.commandText);
  b.input.commandText.clear();
  b.input.commandCursor = 0;
  dos::ChangeDir(start);
  WaitForReturnKey();
  con::SetVideoMode(3);
  if (!r.finalDir.empty() && r.finalDir.size() <= pnl::kDirectoryCapacity &&
      pick::DirectoryReachable(r.finalDir)) {
    b.panel.panelDirectory = r.finalDir;
  } else if (!pick::DirectoryReachable(b.panel.panelDirectory) ||
             (!r.finalDir.empty() && r.finalDir != b.panel.panelDirectory)) {
    tk::ShowMessage("GRESKA!!! Ne mogu uci u direktorij!");
  }
}

void DosShell(brw::Browser&) {
  con::Window(1, 1, con::kColumns, con::kRows);
  con::ClrScr();
  tk::ShowCursor();
  swp::RunChild(dos::GetEnv("COMSPEC"), "");
  tk::HideCursor();
  con::SetVideoMode(3);
}

void ConnectCommandLine(brw::Connections& c, HistoryState& h) {
  using brw::Browser;
  using brw::Command;
  c[Command::kCommandHome] = [](Browser& b, key::Code) { b.input.commandCursor = 0; };
  c[Command::kCommandEnd] = [](Browser& b, key::Code) {
    b.input.commandCursor = static_cast<uint8_t>(b.input.commandText.size());
  };
  c[Command::kCommandLeft] = [](Browser& b, key::Code) { --b.input.commandCursor; };
  c[Command::kCommandRight] = [](Browser& b, key::Code) { ++b.input.commandCursor; };
  c[Command::kInsertCharacter] = [&h](Browser& b, key::Code k) {
    InsertCharacter(b, h, static_cast<char>(key::CharOf(k)));
  };
  c[Command::kInsertEntryName] = [&h](Browser& b, key::Code) { InsertEntryName(b, h); };
  c[Command::kDeleteBeforeCursor] = [&h](Browser& b, key::Code) {
    DeleteBeforeCursor(b);
    h.historyEdited = true;
  };
  c[Command::kDeleteAtCursor] = [](Browser& b, key::Code) { DeleteAtCursor(b); };
  c[Command::kClearCommand] = [&h](Browser& b, key::Code) { ClearCommand(b, h); };
  c[Command::kHistoryPrevious] = [&h](Browser& b, key::Code) { HistoryPrevious(b, h); };
  c[Command::kHistoryNext] = [&h](Browser& b, key::Code) { HistoryNext(b, h); };
  c[Command::kRunCommandLine] = [&h](Browser& b, key::Code) { RunCommandLine(b, h); };
  c[Command::kDosShell] = [](Browser& b, key::Code) { DosShell(b); };
}

}  // namespace cml

// The full-screen list editor of DORVEX.EXT.
#include <algorithm>

#include "help/help.h"
#include "hotkeys/hotkeys.h"
#include "hotkeys/table/ext_table.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace ext {
namespace {

constexpr int kRows = 23;  // rows 2..24
constexpr std::string_view kKeyPrompt = "Unesi ekstenziju/tipku (F3..F8,aF3..aF8): ";

// Between keys, current stays within 1 to Count() + 1, and Move keeps it on one of the 23 rows
// that start at top.
struct Editor {
  ExtensionTable table;
  int top = 1, current = 1;  // 1-based; current may be the empty row after the last line
  bool modified = false;
  int Count() const { return static_cast<int>(table.size()); }
};

void DrawFrame() {
  con::Window(1, 1, 80, 25);
  tk::WriteBarRow(1, txt::SpacePaddedRight(" EDITOR EKSTENZIJA....", 46));
  tk::WriteBarRow(
      25, "(F1-Help) (INS-Kreiranje) (ENTER-Promjena) (DEL-Brisanje)           (ESC-Izlaz)");
  tk::SetNormalColours();
}

// Draws the whole screen from the state, so it can follow any prompt or change. Rows beyond the
// table are cleared, and the empty row after the last line is highlighted when it is current.
void Show(const Editor& e) {
  DrawFrame();
  for (int row = 0; row < kRows; ++row) {
    int line = e.top + row;
    if (line == e.current) {
      tk::SetHighlightColours();
    } else {
      tk::SetNormalColours();
    }
    con::GotoXY(1, row + 2);
    if (line <= e.Count()) con::Write(e.table[static_cast<size_t>(line - 1)]);
    con::ClrEol();
  }
  tk::SetNormalColours();
}

// Asks the key and then the command, starting from the values given; false on Esc.
bool AskEntry(Editor& e, std::string key, std::string command, std::string& line) {
  // The prompts work on copies of key and command. Esc at either one leaves line unset and the
  // table as it was.
  if (!tk::PromptLine(kKeyPrompt, kKeyWidth, key)) return false;
  std::string padded = txt::SpacePaddedRight(txt::UpperText(key), kKeyWidth);
  Show(e);
  if (!tk::PromptLine("(" + padded + "): ", kCommandCapacity, command)) return false;
  line = ExtensionLine(key, command);
  return true;
}

void Create(Editor& e) {
  std::string line;
  if (!AskEntry(e, "", "", line)) return;
  e.table.push_back(line);
  e.modified = true;
}

void Change(Editor& e) {
  // This reference stays valid across the prompts because AskEntry does not add or remove table
  // lines. The caller must make sure that current is not the empty row.
  std::string& old = e.table[static_cast<size_t>(e.current - 1)];
  std::string line;
  // The padding is trimmed so that the prompt starts with the bare key.
  if (!AskEntry(e, txt::TrailingSpacesTrimmed(KeyField(old)), CommandField(old), line)) return;
  old = line;
  e.modified = true;
}

void Delete(Editor& e) {
  bool yes = tk::AskYesNo("Da li si siguran da zelis obrisati ovu ekstenziju? (D/N):");
  if (!yes || e.current > e.Count()) return;
  // current keeps its number and now means the following line, or the empty row when the last line
  // was erased.
  e.table.erase(e.table.begin() + (e.current - 1));
  e.modified = true;
}

void Move(Editor& e, key::Code k) {
  // One more than the table holds, so that the cursor can reach the empty row, where Enter creates
  // an entry.
  const int last = e.Count() + 1;
  switch (k) {
    case key::kUp:
      e.current = std::max(1, e.current - 1);
      break;
    case key::kDown:
      e.current = std::min(last, e.current + 1);
      break;
    case key::kPgUp:
      e.current = std::max(1, e.current - (kRows - 1));
      break;
    case key::kPgDn:
      e.current = std::min(last, e.current + (kRows - 1));
      break;
    case key::kHome:
      e.current = 1;
      break;
    case key::kEnd:
      e.current = last;
      // Puts the empty row at the bottom: with 50 lines, current is 51 and top is 29, which shows
      // 29 to 51. A short table keeps top at 1.
      e.top = std::max(1, e.Count() - (kRows - 2));
      break;
  }
  // Scrolls just far enough to show current: with top 5 and current 30, top becomes 8 and the rows
  // show 8 to 30.
  if (e.current < e.top) e.top = e.current;
  if (e.current >= e.top + kRows) e.top = e.current - (kRows - 1);
}

}  // namespace

void EditExtensionTable() {
  const std::string path = ExtensionTablePath();
  con::Window(1, 1, 80, 25);
  tk::SetNormalColours();
  con::ClrScr();
  Editor e;
  e.table = ReadExtensionTable(path);
  Show(e);
  tk::RunKeyLoop([&](key::Code k) {
    switch (k) {
      case key::kEsc:
        return false;
      case key::kIns:
        Create(e);
        break;
      case key::kEnter:
        if (e.current > e.Count()) {
          Create(e);
        } else {
          Change(e);
        }
        break;
      case key::kDel:
        Delete(e);
        break;
      case key::kF1:
        hlp::ShowHelp(4);
        // Help takes over the screen; the Show after the switch brings the list back.
        break;
      case key::kUp:
      case key::kDown:
      case key::kPgUp:
      case key::kPgDn:
      case key::kHome:
      case key::kEnd:
        Move(e, k);
        break;
      default:
        // Other keys change nothing, so the redraw is skipped.
        return true;
    }
    Show(e);
    return true;
  });
  if (e.modified) {
    tk::SetHighlightColours();
    // The table is written only after a yes, and the message appears only when that write fails.
    if (tk::AskYesNo("Da li da snimim promjene? (D/N):") &&
        WriteExtensionTable(path, e.table) != dos::kOk) {
      tk::ShowMessage("GRESKA!!! Ne mogu snimiti " + path);
    }
  }
  tk::SetNormalColours();
}

}  // namespace ext

// The full-screen list editor of DORVEX.EXT.
#include <algorithm>

#include "help_viewer/help.h"
#include "hotkey_table/ext_table.h"
#include "hotkeys/hotkeys.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace hotkeys {
namespace {

constexpr int kRows = 23;  // rows 2..24
constexpr std::string_view kKeyPrompt = "Unesi ekstenziju/tipku (F3..F8,aF3..aF8): ";

struct Editor {
  hotkey_table::ExtensionTable table;
  int top = 1, current = 1;  // 1-based; current may be the empty row after the last line
  bool modified = false;
  int Count() const { return static_cast<int>(table.size()); }
};

void DrawFrame() {
  console::Window(1, 1, 80, 25);
  toolkit::WriteBarRow(1, text::SpacePaddedRight(" EDITOR EKSTENZIJA....", 46));
  toolkit::WriteBarRow(
      25, "(F1-Help) (INS-Kreiranje) (ENTER-Promjena) (DEL-Brisanje)           (ESC-Izlaz)");
  toolkit::SetNormalColours();
}

void Show(const Editor& e) {
  DrawFrame();
  for (int row = 0; row < kRows; ++row) {
    int line = e.top + row;
    if (line == e.current) {
      toolkit::SetHighlightColours();
    } else {
      toolkit::SetNormalColours();
    }
    console::GotoXY(1, row + 2);
    if (line <= e.Count()) console::Write(e.table[static_cast<size_t>(line - 1)]);
    console::ClrEol();
  }
  toolkit::SetNormalColours();
}

// Asks the key and then the command, starting from the values given; false on Esc.
bool AskEntry(Editor& e, std::string key, std::string command, std::string& line) {
  if (!toolkit::PromptLine(kKeyPrompt, hotkey_table::kKeyWidth, key)) return false;
  std::string padded = text::SpacePaddedRight(text::UpperText(key), hotkey_table::kKeyWidth);
  Show(e);
  if (!toolkit::PromptLine("(" + padded + "): ", hotkey_table::kCommandCapacity, command))
    return false;
  line = hotkey_table::ExtensionLine(key, command);
  return true;
}

void Create(Editor& e) {
  std::string line;
  if (!AskEntry(e, "", "", line)) return;
  e.table.push_back(line);
  e.modified = true;
}

void Change(Editor& e) {
  std::string& old = e.table[static_cast<size_t>(e.current - 1)];
  std::string line;
  if (!AskEntry(e, text::TrailingSpacesTrimmed(hotkey_table::KeyField(old)),
                hotkey_table::CommandField(old), line))
    return;
  old = line;
  e.modified = true;
}

void Delete(Editor& e) {
  bool yes = toolkit::AskYesNo("Da li si siguran da zelis obrisati ovu ekstenziju? (D/N):");
  if (!yes || e.current > e.Count()) return;
  e.table.erase(e.table.begin() + (e.current - 1));
  e.modified = true;
}

void Move(Editor& e, keys::Code k) {
  const int last = e.Count() + 1;
  switch (k) {
    case keys::kUp:
      e.current = std::max(1, e.current - 1);
      break;
    case keys::kDown:
      e.current = std::min(last, e.current + 1);
      break;
    case keys::kPgUp:
      e.current = std::max(1, e.current - (kRows - 1));
      break;
    case keys::kPgDn:
      e.current = std::min(last, e.current + (kRows - 1));
      break;
    case keys::kHome:
      e.current = 1;
      break;
    case keys::kEnd:
      e.current = last;
      e.top = std::max(1, e.Count() - (kRows - 2));
      break;
  }
  if (e.current < e.top) e.top = e.current;
  if (e.current >= e.top + kRows) e.top = e.current - (kRows - 1);
}

}  // namespace

void EditExtensionTable() {
  const std::string path = hotkey_table::ExtensionTablePath();
  toolkit::ClearFullScreen();
  Editor e;
  e.table = hotkey_table::ReadExtensionTable(path);
  Show(e);
  toolkit::RunKeyLoop([&](keys::Code k) {
    switch (k) {
      case keys::kEsc:
        return false;
      case keys::kIns:
        Create(e);
        break;
      case keys::kEnter:
        if (e.current > e.Count()) {
          Create(e);
        } else {
          Change(e);
        }
        break;
      case keys::kDel:
        Delete(e);
        break;
      case keys::kF1:
        help_viewer::ShowHelp(help_viewer::kExtensionEditorTopic);
        break;
      case keys::kUp:
      case keys::kDown:
      case keys::kPgUp:
      case keys::kPgDn:
      case keys::kHome:
      case keys::kEnd:
        Move(e, k);
        break;
      default:
        return true;
    }
    Show(e);
    return true;
  });
  if (e.modified) {
    toolkit::SetHighlightColours();
    if (toolkit::AskYesNo("Da li da snimim promjene? (D/N):") &&
        hotkey_table::WriteExtensionTable(path, e.table) != dos::kOk) {
      toolkit::ShowMessage("GRESKA!!! Ne mogu snimiti " + path);
    }
  }
  toolkit::SetNormalColours();
}

}  // namespace hotkeys

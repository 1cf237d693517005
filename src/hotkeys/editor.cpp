// The full-screen list editor of DORVEX.EXT.
#include "help_viewer/help.h"
#include "hotkey_table/ext_table.h"
#include "hotkeys/hotkeys.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/list_cursor.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace hotkeys {
namespace {

constexpr int kRows = 23;  // rows 2..24
constexpr std::string_view kKeyPrompt = "Unesi ekstenziju/tipku (F3..F8,aF3..aF8): ";

// The state of one editing session. Cursor and top count lines from 1, so table[cursor - 1] is the
// line under the cursor. modified records that an edit was confirmed, not that the text differs.
struct Editor {
  hotkey_table::ExtensionTable table;
  toolkit::ListCursor at;  // the cursor may stand on the empty row after the last line
  bool modified = false;
  int Count() const { return static_cast<int>(table.size()); }
  // Built anew for each key, because inserting and deleting change the count.
  toolkit::ListPaging Paging() const {
    return {.count = Count(),
            .span = kRows - 1,
            .step = kRows - 1,
            .rowAfterLast = true,
            .endAlwaysAligns = true};
  }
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
    int line = e.at.top + row;
    if (line == e.at.cursor) {
      toolkit::SetHighlightColours();
    } else {
      toolkit::SetNormalColours();
    }
    console::GotoXY(1, row + 2);
    // Rows past the last line write no text and are only cleared, so the cursor's empty row
    // appears as a bare highlighted bar.
    if (line <= e.Count()) console::Write(e.table[static_cast<size_t>(line - 1)]);
    console::ClrEol();
  }
  toolkit::SetNormalColours();
}

// Asks the key and then the command, starting from the values given; false on Esc.
bool AskEntry(Editor& e, std::string key, std::string command, std::string& line) {
  if (!toolkit::PromptLine(kKeyPrompt, hotkey_table::kKeyWidth, key)) return false;
  std::string padded = text::SpacePaddedRight(text::UpperText(key), hotkey_table::kKeyWidth);
  // Repaints the list between the two prompts; the key just typed then appears in the second one,
  // as in "(TXT ): ".
  Show(e);
  if (!toolkit::PromptLine("(" + padded + "): ", hotkey_table::kCommandCapacity, command))
    return false;
  // Set only after both answers, so Esc at either prompt leaves the caller's line and the table
  // untouched.
  line = hotkey_table::ExtensionLine(key, command);
  return true;
}

void Create(Editor& e) {
  std::string line;
  if (!AskEntry(e, "", "", line)) return;
  // Appends wherever the cursor stands, since the file keeps entries in the order they were made.
  e.table.push_back(line);
  e.modified = true;
}

void Change(Editor& e) {
  // The reference stays valid because AskEntry does not resize the table. The cursor must be on an
  // existing line, which the Enter case checks.
  std::string& old = e.table[static_cast<size_t>(e.at.cursor - 1)];
  std::string line;
  if (!AskEntry(e, text::TrailingSpacesTrimmed(hotkey_table::KeyField(old)),
                hotkey_table::CommandField(old), line))
    return;
  old = line;
  e.modified = true;
}

void Delete(Editor& e) {
  bool yes = toolkit::AskYesNo("Da li si siguran da zelis obrisati ovu ekstenziju? (D/N):");
  // On the empty row the cursor is Count() + 1, and there is nothing to erase.
  if (!yes || e.at.cursor > e.Count()) return;
  e.table.erase(e.table.begin() + (e.at.cursor - 1));
  e.modified = true;
}

}  // namespace

// Edits stay in memory until the loop ends; the file is written only after a yes, and any other
// answer drops them.
void EditExtensionTable() {
  // Taken once, so that the table is saved to the file it was read from.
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
        // Change would index past the end here, so Enter on the empty row makes a new entry.
        if (e.at.cursor > e.Count()) {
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
      default:
        // A key that does not move the cursor skips the repaint below.
        if (!toolkit::MoveListCursor(e.at, k, e.Paging())) return true;
    }
    Show(e);
    return true;
  });
  if (e.modified) {
    toolkit::SetHighlightColours();
    if (toolkit::AskYesNo("Da li da snimim promjene? (D/N):")) {
      toolkit::ShowFault({hotkey_table::WriteExtensionTable(path, e.table), path});
    }
  }
  toolkit::SetNormalColours();
}

}  // namespace hotkeys

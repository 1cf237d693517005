// Commands that change what the panel shows: the jump search, marks, layouts, modes,
// wildcards, the directory picker, drives, and help.
#include "browser/commands.h"
#include "browser/moves.h"
#include "config/config.h"
#include "help_viewer/help.h"
#include "platform/console/console.h"
#include "screen/picker/picker.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace browser {
namespace {

constexpr const char* kExecutables = "*.EXE;*.COM;*.BAT";

// Edits a copy, so a cancelled prompt leaves the wildcard unchanged and reads nothing. The window
// is set back to the full screen in both cases, before the key table redraws the list.
void AskWildcard(Browser& b, const char* prompt, std::string& wildcard) {
  std::string answer = wildcard;
  if (toolkit::PromptLine(prompt, 30, answer)) {
    wildcard = answer;
    ReadPanel(b);
  }
  console::Window(1, 1, console::kColumns, console::kRows);
}

}  // namespace

void ClearJumpText(Browser& b, keys::Code) {
  b.input.jumpText.clear();
}

// The text must not be empty, which the key's condition JumpTyped ensures. Taking off the last
// character leaves an empty prefix; that fits any name, so the cursor goes to the first entry.
void JumpBack(Browser& b, keys::Code) {
  b.input.jumpText.pop_back();
  JumpTo(b.panel, b.input.jumpText, ShownPageSize());
}

// The character stays in the text even when JumpTo finds nothing; Backspace takes it off again.
// JumpRoom has checked the length beforehand.
void JumpType(Browser& b, keys::Code code) {
  b.input.jumpText += text::UpperText(std::string(1, static_cast<char>(keys::CharOf(code))));
  JumpTo(b.panel, b.input.jumpText, ShownPageSize());
}

void MarkKey(Browser& b, keys::Code) {
  ToggleMark(b.panel, ShownPageSize());
}
void MarkAllKey(Browser& b, keys::Code) {
  MarkAll(b.panel);
}
void UnmarkAllKey(Browser& b, keys::Code) {
  UnmarkAll(b.panel);
}

void NextLayoutKey(Browser& b, keys::Code) {
  // A reference into the configuration, so the new layout is stored at once. The page size changes
  // with it, and the top is fitted again to keep the cursor in view.
  uint8_t& layout = config::Config().MOD_ISPISA;
  layout = panel::NextLayout(layout);
  FitPage(b.panel, panel::PageSize(layout));
}

void ToggleInputMode(Browser& b, keys::Code) {
  if (b.input.mode == kPromptMode) {
    b.input.mode = kJumpMode;
  } else {
    b.input.mode = kPromptMode;
    // Cleared on leaving jump mode, so that the next search begins without old letters.
    b.input.jumpText.clear();
  }
  toolkit::HideCursor();
  toolkit::ShowMessage(b.input.mode == kPromptMode ? " PROMPT nacin rada ukljucen "
                                                   : " JUMP nacin rada ukljucen ");
}

void ToggleHidden(Browser&, keys::Code) {
  uint8_t& hidden = config::Config().ATRIBUTI;
  // 1 becomes 2 and whatever else becomes 1, where 2 means shown. The new reading is left to the
  // key's row.
  hidden = hidden != 1 ? 1 : 2;
  toolkit::ShowMessage(hidden == 2 ? " HIDDEN ukljucen " : " HIDDEN iskljucen ");
}

void ToggleCopyDescriptions(Browser& b, keys::Code) {
  // Here 1 means on, the reverse of the setting in ToggleHidden.
  b.copyWithDescriptions = b.copyWithDescriptions != 1 ? 1 : 2;
  toolkit::ShowMessage(b.copyWithDescriptions == 1 ? "Kopiranje sa opisom ukljuceno"
                                                   : "Kopiranje sa opisom iskljuceno");
}

void ToggleRealNames(Browser& b, keys::Code) {
  b.realNames = !b.realNames;
}

void ToggleExecutables(Browser& b, keys::Code) {
  std::string& wildcard = b.panel.fileWildcard;
  // A wildcard typed by the user is replaced and not remembered: the next press gives *.*, not the
  // earlier one.
  wildcard = wildcard != kExecutables ? kExecutables : "*.*";
}

void AskFileWildcard(Browser& b, keys::Code) {
  AskWildcard(b, "Unesi novi wildcard: ", b.panel.fileWildcard);
}

void AskDescriptionWildcard(Browser& b, keys::Code) {
  AskWildcard(b, "Unesi novi wildcard za opis: ", b.panel.descriptionWildcard);
}

void PickPanelDirectory(Browser& b, keys::Code) {
  std::string choice = b.panel.panelDirectory;
  // A cancelled choice leaves the panel's directory as it was; the row still redraws the screen.
  if (!picker::PickDirectory(choice)) return;
  b.panel.panelDirectory = choice;
  ReadPanel(b);
}

void SwitchDrive(Browser& b, keys::Code code) {
  // Counts from the key for 1: Alt+1 gives A, Alt+3 gives C.
  char letter = static_cast<char>('A' + keys::ScanOf(code) - keys::ScanOf(keys::AltDigit(1)));
  // The drive is tried before the panel changes, so a drive that is not ready leaves the old
  // directory in place. Both outcomes draw here because the row asks for nothing.
  if (picker::DirectoryReachable(std::string(1, letter) + ":\\")) {
    b.panel.panelDirectory = std::string(1, letter) + ":";
    ReadPanel(b);
    Redraw(b);
    return;
  }
  toolkit::ShowMessage(std::string("GRESKA!!! - ") + letter + ": drajv nije spreman... ");
  RedrawList(b);
}

void ShowHelpTopic(Browser& b, keys::Code) {
  help_viewer::ShowHelp(b.panel.archiveKind != panel::ArchiveKind::kNone
                            ? help_viewer::kArchivePanelTopic
                            : help_viewer::kBrowserTopic);
}

}  // namespace browser

// Commands that change what the panel shows: the jump search, marks, layouts, modes,
// wildcards, the directory picker, drives, and help.
#include "browser/commands.h"
#include "browser/moves.h"
#include "config/config.h"
#include "help/help.h"
#include "platform/console/console.h"
#include "screen/picker/picker.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace brw {
namespace {

constexpr const char* kExecutables = "*.EXE;*.COM;*.BAT";
constexpr int kHelpTopic = 2;
constexpr int kArchiveHelpTopic = 7;  // the panel inside an archive

// wildcard refers to a field of b.panel, so it must be set before ReadPanel, which reads the list
// anew. The prompt edits a copy, and a cancelled prompt leaves both wildcard and list as they
// were.
void AskWildcard(Browser& b, const char* prompt, std::string& wildcard) {
  std::string answer = wildcard;
  if (tk::PromptLine(prompt, 30, answer)) {
    wildcard = answer;
    ReadPanel(b);
  }
  // Back to the full screen after either answer, as later drawing uses whole-screen coordinates.
  con::Window(1, 1, con::kColumns, con::kRows);
}

}  // namespace

void ClearJumpText(Browser& b, key::Code) {
  b.input.jumpText.clear();
}

// Needs at least one character in jumpText, as pop_back on an empty string is undefined. Removing
// the last one leaves an empty prefix, which every entry matches, so the cursor goes to the first
// entry.
void JumpBack(Browser& b, key::Code) {
  b.input.jumpText.pop_back();
  JumpTo(b.panel, b.input.jumpText, ShownPageSize());
}

// The prefix is raised to upper case because JumpTo compares exactly. When nothing matches, the
// cursor stays but the typed character is kept.
void JumpType(Browser& b, key::Code code) {
  b.input.jumpText += txt::UpperText(std::string(1, static_cast<char>(key::CharOf(code))));
  JumpTo(b.panel, b.input.jumpText, ShownPageSize());
}

void MarkKey(Browser& b, key::Code) {
  ToggleMark(b.panel, ShownPageSize());
}
void MarkAllKey(Browser& b, key::Code) {
  MarkAll(b.panel);
}
void UnmarkAllKey(Browser& b, key::Code) {
  UnmarkAll(b.panel);
}

void NextLayoutKey(Browser& b, key::Code) {
  // A reference into the configuration, so the assignment changes the setting itself.
  uint8_t& layout = cfg::Config().MOD_ISPISA;
  layout = pnl::NextLayout(layout);
  // The new page may be shorter than the old one and would then leave the cursor below it.
  FitPage(b.panel, pnl::PageSize(layout));
}

// Leaving jump mode drops the search text, while entering it keeps the command line typed so far.
void ToggleInputMode(Browser& b, key::Code) {
  if (b.input.mode == kPromptMode) {
    b.input.mode = kJumpMode;
  } else {
    b.input.mode = kPromptMode;
    b.input.jumpText.clear();
  }
  tk::HideCursor();
  tk::ShowMessage(b.input.mode == kPromptMode ? " PROMPT nacin rada ukljucen "
                                              : " JUMP nacin rada ukljucen ");
}

void ToggleHidden(Browser&, key::Code) {
  uint8_t& hidden = cfg::Config().ATRIBUTI;
  // 2 means shown and 1 means not shown; a value other than these becomes 1 first.
  hidden = hidden != 1 ? 1 : 2;
  tk::ShowMessage(hidden == 2 ? " HIDDEN ukljucen " : " HIDDEN iskljucen ");
}

void ToggleCopyDescriptions(Browser& b, key::Code) {
  // Here 1 is on and 2 is off, the reverse of ToggleHidden; an unset value turns on first.
  b.copyWithDescriptions = b.copyWithDescriptions != 1 ? 1 : 2;
  tk::ShowMessage(b.copyWithDescriptions == 1 ? "Kopiranje sa opisom ukljuceno"
                                              : "Kopiranje sa opisom iskljuceno");
}

// Switches on an exact comparison, so a wildcard typed by the user is replaced by the executables,
// and the next press gives "*.*" rather than the typed one.
void ToggleExecutables(Browser& b, key::Code) {
  std::string& wildcard = b.panel.fileWildcard;
  wildcard = wildcard != kExecutables ? kExecutables : "*.*";
}

void AskFileWildcard(Browser& b, key::Code) {
  AskWildcard(b, "Unesi novi wildcard: ", b.panel.fileWildcard);
}

void AskDescriptionWildcard(Browser& b, key::Code) {
  AskWildcard(b, "Unesi novi wildcard za opis: ", b.panel.descriptionWildcard);
}

void PickPanelDirectory(Browser& b, key::Code) {
  // The picker works on a copy that starts at the current directory, so cancelling changes
  // nothing.
  std::string choice = b.panel.panelDirectory;
  if (!pick::PickDirectory(choice)) return;
  b.panel.panelDirectory = choice;
  ReadPanel(b);
}

void SwitchDrive(Browser& b, key::Code code) {
  // Counts from the scan code of Alt+1: Alt+3 lies two further on and gives 'C'.
  char letter = static_cast<char>('A' + key::ScanOf(code) - key::ScanOf(key::AltDigit(1)));
  // The root is tried before the panel is touched, so a drive that is not ready leaves directory
  // and list as they were.
  if (pick::DirectoryReachable(std::string(1, letter) + ":\\")) {
    b.panel.panelDirectory = std::string(1, letter) + ":";
    ReadPanel(b);
    Redraw(b);
    return;
  }
  tk::ShowMessage(std::string("GRESKA!!! - ") + letter + ": drajv nije spreman... ");
  RedrawList(b);
}

void ShowHelpTopic(Browser& b, key::Code) {
  hlp::ShowHelp(b.panel.archiveKind != 0 ? kArchiveHelpTopic : kHelpTopic);
}

}  // namespace brw

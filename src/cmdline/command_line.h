// The DOS command line on row 25 in PROMPT mode: editing, the history of the commands
// run, the entry's name, and running the line through the command interpreter, after
// which the panel follows the directory the command ended in; and the DOS shell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "hotkeys/hotkeys.h"

namespace cmdline {

inline constexpr size_t kCommandCapacity = 255;
inline constexpr size_t kPrefixCapacity = 80;
inline constexpr size_t kHistoryKept = 21;

// The recall and completion state beside the browser's commandHistory, from browser
// start to Esc.
struct LineState {
  int historyIndex = 1;  // 1-based; entries + 1 when the text is new
  std::string historyPrefix;
  bool historyEdited = false;
  int completionCount = 0;  // Tab presses in a row; 0 after any other key
  std::string completionText;
  uint8_t completionCursor = 0;
  // Files of image and CD drives that Shift+Tab inserted as copies: kept until the next
  // command has run, so that its text names files that are there.
  std::vector<hotkeys::OutsideCopy> copies;
};

void InsertCharacter(browser::Browser& b, LineState& h, char ch);
// Shift+Tab: the entry's host name quoted for the shell, "./" before a name that begins
// with "-"; in an archive the member's whole name so; of a file on an image or CD drive
// the whole path of a copy, which the next command run offers back to the drive.
void InsertEntryName(browser::Browser& b, LineState& h);
void DeleteBeforeCursor(browser::Browser& b);
void DeleteAtCursor(browser::Browser& b);
void ClearCommand(browser::Browser& b, LineState& h);
void HistoryPrevious(browser::Browser& b, LineState& h);
void HistoryNext(browser::Browser& b, LineState& h);
// Tab: the word before the cursor becomes the next entry of the panel's directory that it
// begins, as the entry's host name quoted for the shell ("/" after a directory, "./" before
// a name that begins with "-" and starts the word); past the last a beep and the text as
// typed.
void CompleteName(browser::Browser& b, LineState& h);
// Runs commandText in the panel's directory and waits for a key below its output; the
// browser reads the directory the command left the panel in. On an image or CD drive,
// which the host cannot enter, the command runs in the start directory, the panel stays
// and row 25 says where it ran.
void RunCommandLine(browser::Browser& b, LineState& h);
void DosShell(browser::Browser& b);
// The copies still held, when the browser ends.
void ReleaseCopies(LineState& h);

// Connects the command line's keys; h lives as long as the connections.
void ConnectCommandLine(browser::Connections& c, LineState& h);

}  // namespace cmdline

// The DOS command line on row 25 in PROMPT mode: editing, the history of the commands
// run, the entry's name, and running the line through the command interpreter, after
// which the panel follows the directory the command ended in; and the DOS shell.
#pragma once

#include <cstdint>
#include <string>

#include "browser/browser.h"

namespace cml {

inline constexpr size_t kCommandCapacity = 255;
inline constexpr size_t kPrefixCapacity = 80;
inline constexpr size_t kHistoryKept = 21;

// The recall state beside the browser's commandHistory, from browser start to Esc.
struct HistoryState {
  int historyIndex = 1;  // 1-based; entries + 1 when the text is new
  std::string historyPrefix;
  bool historyEdited = false;
};

void InsertCharacter(brw::Browser& b, HistoryState& h, char ch);
void InsertEntryName(brw::Browser& b, HistoryState& h);
void DeleteBeforeCursor(brw::Browser& b);
void DeleteAtCursor(brw::Browser& b);
void ClearCommand(brw::Browser& b, HistoryState& h);
void HistoryPrevious(brw::Browser& b, HistoryState& h);
void HistoryNext(brw::Browser& b, HistoryState& h);
// Runs commandText in the panel's directory and waits for a key; the browser reads the
// directory the command left the panel in.
void RunCommandLine(brw::Browser& b, HistoryState& h);
void DosShell(brw::Browser& b);

// Connects the command line's keys; h lives as long as the connections.
void ConnectCommandLine(brw::Connections& c, HistoryState& h);

}  // namespace cml

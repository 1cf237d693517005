// The browser's key table: for every key code its rows, each a condition and a command,
// tried in order; the first row whose condition holds runs, then what the row says is
// redrawn or read again.
#include <algorithm>
#include <vector>

#include "browser/browser.h"
#include "browser/commands.h"
#include "config/config.h"

namespace browser {
namespace {

// What a row does after its command.
enum After : uint8_t {
  // The values are bits, so a row can join several with | and RunRow tests each by itself.
  // kFrameAndList is 2, not 3: it does not contain kList.
  kNothing = 0,
  kList = 1,          // redraw the list
  kFrameAndList = 2,  // redraw frame and list
  kReadAgain = 4,     // read the directory again first
  kReadOutsideArchive = 8,
  kCopySetting = 16,  // copyWithDescriptions := KOPIRANJE_OPISA first
};

using Condition = bool (*)(const Browser&);
using Builtin = void (*)(Browser&, keys::Code);

// A row acts either through a built-in command or through a connected one.
struct Row {
  keys::Code code;  // kPrintable: a printable key without a row of its own
  Condition when;
  Builtin run;
  // Looked up in the connections when run is null. Rows made by B hold kCount here, and RunRow
  // does not get as far as reading it.
  Command command;
  uint8_t after;
};

// No row for a real key can clash with this value, because DispatchKey turns code 0 away before it
// searches the table.
constexpr keys::Code kPrintable = 0;

// ---- Conditions ----------------------------------------------------------------------

int Lines(const Browser& b) {
  return static_cast<int>(b.panel.lines.size());
}
uint8_t Layout() {
  return config::Config().MOD_ISPISA;
}
bool OneColumn() {
  return panel::LayoutColumns(Layout()) == 1;
}
bool Prompt(const Browser& b) {
  return b.input.mode == kPromptMode;
}
bool Jump(const Browser& b) {
  return b.input.mode == kJumpMode;
}
bool Typed(const Browser& b) {
  return !b.input.commandText.empty();
}
// A cursor past the end of the text also counts as at the end, so CompletionPlace can index the
// text once this test has failed.
bool CommandAtEnd(const Browser& b) {
  return b.input.commandCursor >= b.input.commandText.size();
}
bool InArchive(const Browser& b) {
  return b.panel.archiveKind != panel::ArchiveKind::kNone;
}

bool Always(const Browser&) {
  return true;
}
// Entry numbers start at 1, so 2 is the first place that has an entry above it.
bool CursorAboveTop(const Browser& b) {
  return b.panel.cursorIndex >= 2;
}
// False on an empty list as well: DispatchKey holds the cursor at 1 there, and 1 < 0 fails.
bool CursorBeforeEnd(const Browser& b) {
  return b.panel.cursorIndex < Lines(b);
}
bool ListNotEmpty(const Browser& b) {
  return Lines(b) > 0;
}
bool NotInArchive(const Browser& b) {
  return !InArchive(b);
}
bool ListInDirectory(const Browser& b) {
  return !InArchive(b) && ListNotEmpty(b);
}
bool Marked(const Browser& b) {
  return b.panel.markedCount >= 1;
}
bool MarkedInDirectory(const Browser& b) {
  return !InArchive(b) && Marked(b);
}
// ListNotEmpty has to come before the line under the cursor is read. With marks set, the kind of
// that line does not matter; without them it must not be a directory line.
bool MembersInArchive(const Browser& b) {
  return InArchive(b) && ListNotEmpty(b) &&
         (Marked(b) || !panel::IsDirectoryLine(b.panel.lines[b.panel.cursorIndex - 1]));
}
// When this fails, Home and Left fall through to the rows that move in the list. With text typed,
// a first Home therefore goes to the start of the command and a second one to the top of the list.
bool CommandCursorNotHome(const Browser& b) {
  return Typed(b) && b.input.commandCursor != 0;
}
bool CommandCursorNotEnd(const Browser& b) {
  return Typed(b) && !CommandAtEnd(b);
}
bool ParentToTheLeft(const Browser& b) {
  return ListNotEmpty(b) && OneColumn() && !InArchive(b) && panel::IsParentLine(b.panel.lines[0]) &&
         panel::IsDirectoryLine(b.panel.lines[0]);
}
bool ColumnsOrArchive(const Browser& b) {
  return ListNotEmpty(b) && (!OneColumn() || InArchive(b));
}
bool SeveralColumns(const Browser&) {
  return !OneColumn();
}
bool OneColumnEntry(const Browser& b) {
  return OneColumn() && ListNotEmpty(b);
}
bool CommandToRun(const Browser& b) {
  return Prompt(b) && Typed(b) && ListNotEmpty(b);
}
// Comes before the row that opens an entry, so with a jump text typed the first Enter clears it
// and the next one opens the entry.
bool JumpToClear(const Browser& b) {
  return Jump(b) && !b.input.jumpText.empty() && ListNotEmpty(b);
}
bool PromptWithList(const Browser& b) {
  return Prompt(b) && ListNotEmpty(b);
}
// Completion is offered where a word ends: behind the last character or on a space. In the middle
// of a word Tab does nothing.
bool CompletionPlace(const Browser& b) {
  return Typed(b) && (CommandAtEnd(b) || b.input.commandText[b.input.commandCursor] == ' ');
}
bool JumpTyped(const Browser& b) {
  return Jump(b) && !b.input.jumpText.empty();
}
bool PromptTyped(const Browser& b) {
  return Prompt(b) && Typed(b);
}
// With a capacity of 12, a text of 11 characters still takes one more; at 12 the key finds no row.
bool JumpRoom(const Browser& b) {
  return Jump(b) && b.input.jumpText.size() < kJumpCapacity;
}
bool EntryNotParent(const Browser& b) {
  return ListNotEmpty(b) && !panel::IsParentLine(b.panel.lines[b.panel.cursorIndex - 1]);
}
// Del first serves the marked entries, so it edits the command line when nothing is marked. The
// cursor must stand before the end, where there is a character to delete.
bool DeleteInCommand(const Browser& b) {
  return !InArchive(b) && !Marked(b) && Prompt(b) && CommandCursorNotEnd(b);
}

// ---- The table -----------------------------------------------------------------------

Row B(keys::Code code, Condition when, Builtin run, uint8_t after = kNothing) {
  return {code, when, run, Command::kCount, after};
}
Row C(keys::Code code, Condition when, Command command, uint8_t after) {
  return {code, when, nullptr, command, after};
}

// Rows with the same key are alternatives in order of preference, so moving one changes what the
// key does. The rows for the command line stand before those for the list on Home, End, Left and
// Right. Codes that come in runs are appended by loops.
std::vector<Row> BuildTable() {
  using namespace keys;
  std::vector<Row> t = {
      B(kUp, CursorAboveTop, CursorUpKey, kList),
      B(kDown, CursorBeforeEnd, CursorDownKey, kList),
      B(kPgUp, CursorAboveTop, PageUpKey, kList),
      B(kPgDn, CursorBeforeEnd, PageDownKey, kList),
      C(kHome, CommandCursorNotHome, Command::kCommandHome, kList),
      B(kHome, CursorAboveTop, ListHomeKey, kList),
      C(kEnd, CommandCursorNotEnd, Command::kCommandEnd, kList),
      B(kEnd, CursorBeforeEnd, ListEndKey, kList),
      C(kLeft, CommandCursorNotHome, Command::kCommandLeft, kList),
      B(kLeft, ParentToTheLeft, GoToParent),
      B(kLeft, ColumnsOrArchive, ColumnLeftKey, kList),
      C(kRight, CommandCursorNotEnd, Command::kCommandRight, kList),
      B(kRight, SeveralColumns, ColumnRightKey, kList),
      B(kRight, OneColumnEntry, OpenEntry),
      C(kEnter, CommandToRun, Command::kRunCommandLine, kReadOutsideArchive | kFrameAndList),
      B(kEnter, JumpToClear, ClearJumpText, kList),
      B(kEnter, ListNotEmpty, OpenEntry),
      C(kShiftTab, PromptWithList, Command::kInsertEntryName, kList),
      C(kTab, CompletionPlace, Command::kCompleteName, kList),
      B(kBackspace, JumpTyped, JumpBack, kList),
      C(kBackspace, Prompt, Command::kDeleteBeforeCursor, kList),
      B(kCtrlBackspace, Jump, ClearJumpText, kList),
      C(kCtrlBackspace, PromptTyped, Command::kClearCommand, kList),
      C(kPrintable, Prompt, Command::kInsertCharacter, kList),
      B(kPrintable, JumpRoom, JumpType, kList),
      C(kCtrlLeft, Prompt, Command::kHistoryPrevious, kList),
      C(kCtrlRight, Prompt, Command::kHistoryNext, kList),
      B(kIns, EntryNotParent, MarkKey, kList),
      B(kGrayPlus, ListNotEmpty, MarkAllKey, kList),
      B(kGrayMinus, ListNotEmpty, UnmarkAllKey, kList),
      B(Alt('M'), Always, NextLayoutKey, kList),
      B(Alt('J'), Always, ToggleInputMode, kList),
      B(Alt('N'), Always, ToggleRealNames, kList),
      B(Alt('H'), NotInArchive, ToggleHidden, kReadAgain | kList),
      B(AltDigit(0), Always, ToggleCopyDescriptions, kList),
      B(Alt('E'), NotInArchive, ToggleExecutables, kReadAgain | kList),
      B(Alt('W'), NotInArchive, AskFileWildcard, kList),
      B(Alt('V'), NotInArchive, AskDescriptionWildcard, kList),
      B(Alt('P'), Always, PickPanelDirectory, kFrameAndList),
      B(Alt('A'), ListInDirectory, OpenArchive),
      B(kF1, Always, ShowHelpTopic, kFrameAndList),
      C(kF9, Always, Command::kExtensionEditor, kFrameAndList),
      C(kF10, MarkedInDirectory, Command::kCopyMarked, kFrameAndList),
      C(kF10, MembersInArchive, Command::kExtractMembers, kFrameAndList),
      C(kAltF10, MarkedInDirectory, Command::kMoveMarked, kFrameAndList),
      C(kDel, MarkedInDirectory, Command::kDeleteMarked, kFrameAndList),
      C(kDel, DeleteInCommand, Command::kDeleteAtCursor, kList),
      C(kCtrlF10, Always, Command::kConfigurationScreen,
        kCopySetting | kReadOutsideArchive | kFrameAndList),
      C(Alt('S'), NotInArchive, Command::kDosShell, kReadAgain | kFrameAndList),
      C(Alt('O'), NotInArchive, Command::kDescriptions, kReadAgain | kFrameAndList),
      C(kAltF9, ListNotEmpty, Command::kRenameEntry, kReadAgain | kFrameAndList),
      C(kAltF1, Always, Command::kDiskInfo, kFrameAndList),
      C(Alt('L'), NotInArchive, Command::kNewDiskLabel, kFrameAndList),
      C(Alt('D'), NotInArchive, Command::kDiskEntry, kReadAgain | kFrameAndList),
      C(Alt('B'), NotInArchive, Command::kRemoveDisk, kReadAgain | kFrameAndList),
      C(Alt('I'), NotInArchive, Command::kEnterDiskSet, kReadAgain | kFrameAndList),
      C(Alt('C'), Always, Command::kEnterDirectoryTree, kFrameAndList),
      C(Alt('X'), Always, Command::kEnterMarkedAsOne, kFrameAndList),
      C(kCtrlF9, Marked, Command::kEnterEachMarked, kFrameAndList),
      C(Alt('T'), Always, Command::kFindFiles, kFrameAndList),
      C(Alt('K'), NotInArchive, Command::kVerifyDisk, kFrameAndList),
  };
  // Digits 1 to 9 choose a drive; 0 is left out because it already has its row for copying with
  // descriptions.
  for (int d = 1; d <= 9; ++d) t.push_back(B(AltDigit(d), Always, SwitchDrive));
  // A plain function key needs an entry to act on. With Alt it also works on an empty list, where
  // FileActionKey passes an empty name.
  for (int n = 3; n <= 8; ++n) {
    t.push_back(B(FKey(n), ListNotEmpty, FileActionKey));
    t.push_back(B(AltFKey(n), Always, FileActionKey));
  }
  return t;
}

const std::vector<Row>& Table() {
  // Built at the first call and kept, so the references to rows held by the callers stay valid.
  static const std::vector<Row> table = BuildTable();
  return table;
}

// Looks at codes and not at conditions: a key with a row of its own is not typed as text even when
// that row's condition fails at the moment.
bool HasOwnRow(keys::Code code) {
  for (const Row& row : Table()) {
    if (row.code == code) return true;
  }
  return false;
}

bool IsPrintable(keys::Code code) {
  uint8_t ch = keys::CharOf(code);
  return ch >= 32 && ch <= 126 && !HasOwnRow(code);
}

// Runs a row; false when its command is not connected (the key then does nothing).
bool RunRow(Browser& b, const Row& row, keys::Code code) {
  // A built-in command wins over the command field. A missing handler ends the key with false
  // before anything is read or drawn, and later rows for the same key are not tried.
  if (row.run) {
    row.run(b, code);
  } else {
    const CommandHandler& handler = b.connections[row.command];
    if (!handler) return false;
    handler(b, code);
  }
  // Done before the disk check, whose early return would otherwise skip it.
  if (row.after & kCopySetting) b.copyWithDescriptions = config::Config().KOPIRANJE_OPISA;
  // ReadNewDisk takes the place of the reading and drawing the row asks for.
  if (panel::DiskChangedSinceRead(b.panel)) {  // the command asked for another disk, or met one
    ReadNewDisk(b);
    return true;
  }
  // Reading precedes both redraws so that they show the new lines. InArchive is asked after the
  // command has run, so the panel's state after the command decides, not the one before it.
  if ((row.after & kReadAgain) || ((row.after & kReadOutsideArchive) && !InArchive(b))) {
    ReadPanel(b);
  }
  if (row.after & kFrameAndList) Redraw(b);
  if (row.after & kList) RedrawList(b);
  return true;
}

}  // namespace

// Returns true when a row ran. The notice is cleared for each nonzero key, even one that then
// finds no row.
bool DispatchKey(Browser& browser, keys::Code code) {
  if (code == 0) return false;
  browser.input.notice.clear();
  // A disk changed since the panel was read: the key acts on the panel of the new one.
  if (panel::DiskChangedSinceRead(browser.panel)) ReadNewDisk(browser);
  // Whatever a connected command did to the list, the cursor stays on an entry.
  panel::DirectoryPanel& p = browser.panel;
  p.cursorIndex = std::clamp(p.cursorIndex, 1, std::max(1, Lines(browser)));
  // Uses the corrected cursor as its limit, so the page never begins below the cursor.
  p.topIndex = std::clamp(p.topIndex, 1, p.cursorIndex);
  // The match serves the search alone; the command receives the original code and can take the
  // typed character from it.
  keys::Code match = IsPrintable(code) ? kPrintable : code;
  for (const Row& row : Table()) {
    // The first row that holds settles the result, even if its command turns out not to be
    // connected.
    if (row.code == match && row.when(browser)) return RunRow(browser, row, code);
  }
  return false;
}

}  // namespace browser

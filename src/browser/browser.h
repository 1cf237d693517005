// The file browser: the one main loop of ZAVI. It owns the directory panel, polls the
// keyboard, starts the screen saver after the configured idle minutes, and dispatches
// every key through one table to a panel command or to a command of another subsystem.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/panel_draw.h"
#include "panel/panel.h"
#include "platform/keys/keys.h"

namespace browser {

struct Browser;

// Keys whose work another subsystem does. The browser checks each key's condition, runs
// the connected command, and then does what the key table says (redraw the list, redraw
// frame and list, read the directory again). A command left unconnected makes its key do
// nothing.
enum class Command : uint8_t {
  // The DOS command line (row 25 in PROMPT mode). Each is followed by a list redraw,
  // except running the line and the shell, which are followed by a new read and a redraw.
  kCommandHome,         // Home
  kCommandEnd,          // End
  kCommandLeft,         // Left
  kCommandRight,        // Right
  kInsertCharacter,     // a printable key (the key code is passed)
  kInsertEntryName,     // Shift+Tab
  kCompleteName,        // Tab
  kDeleteBeforeCursor,  // Backspace
  kDeleteAtCursor,      // Del without marks
  kClearCommand,        // Ctrl+Backspace
  kHistoryPrevious,     // Ctrl+Left
  kHistoryNext,         // Ctrl+Right
  kRunCommandLine,      // Enter
  kDosShell,            // Alt+S
  // Files and disks.
  kExtensionEditor,      // F9; then a redraw
  kCopyMarked,           // F10; then a redraw
  kExtractMembers,       // F10 in an archive; then a redraw
  kMoveMarked,           // Alt+F10; then a redraw
  kDeleteMarked,         // Del with marks; then a redraw
  kConfigurationScreen,  // Ctrl+F10; then copyWithDescriptions := KOPIRANJE_OPISA, a new
                         // read outside an archive, a redraw
  kDescriptions,         // Alt+O; then a new read and a redraw
  kRenameEntry,          // Alt+F9; then a new read and a redraw
  kDiskInfo,             // Alt+F1; then a redraw
  kNewDiskLabel,         // Alt+L; then a redraw
  kDiskEntry,            // Alt+D; then a new read and a redraw
  kRemoveDisk,           // Alt+B; then a new read and a redraw
  kEnterDiskSet,         // Alt+I; then a new read and a redraw
  kEnterDirectoryTree,   // Alt+C; then a redraw
  kEnterMarkedAsOne,     // Alt+X; then a redraw
  kEnterEachMarked,      // Ctrl+F9; then a redraw
  kFindFiles,            // Alt+T; then a redraw
  kVerifyDisk,           // Alt+K; then a redraw
  kCount
};

using CommandHandler = std::function<void(Browser&, keys::Code)>;

// The operations of other subsystems that the browser's own commands call. The program
// that links those subsystems fills it; the browser links none of them.
struct Connections {
  std::array<CommandHandler, static_cast<size_t>(Command::kCount)> commands;
  CommandHandler& operator[](Command c) { return commands[static_cast<size_t>(c)]; }
  const CommandHandler& operator[](Command c) const { return commands[static_cast<size_t>(c)]; }
  // Opens the entry under the cursor as an archive (Alt+A, Enter on an archive's name),
  // or reads the directory again when it is none; draws the panel.
  std::function<void(Browser&)> openArchiveEntry;
  // Fills panel.lines (a ".." entry first) and panel.listedBytes with one level of an
  // archive: the archive's full name, its kind, the level's prefix ("" or "DIR\").
  std::function<void(panel::DirectoryPanel&, const std::string& archiveFile,
                     panel::ArchiveKind kind, const std::string& prefix)>
      listArchive;
  // The whole name of a line of the archive level shown (longer than its columns).
  std::function<std::string(const panel::PanelLine& line)> archiveEntryName;
  // Extracts the member of a panel line into a directory of its own and gives the DOS path
  // of its file there, "" when it failed; releaseMember removes that directory afterwards.
  std::function<std::string(const panel::PanelLine& line, panel::ArchiveKind kind,
                            const std::string& archiveFile)>
      extractMember;
  std::function<void(const std::string& directory)> releaseMember;
  // The extension table's action for a key name ("F3", "AF3") or an extension, a name
  // and the directory that holds the file.
  std::function<void(const std::string& keyOrExtension, const std::string& name,
                     const std::string& directory)>
      fileAction;
  // The screen saver, run after SC_SAVER idle minutes; the browser redraws afterwards.
  std::function<void()> runSaver;
};

// Everything the browser keeps from RunBrowser to Esc.
struct Browser {
  panel::DirectoryPanel panel;
  InputLine input;
  uint8_t copyWithDescriptions = 1;  // 1: copying and moving carry descriptions; 2: not
  std::string lastTargetDirectory;   // target offered by copy and move, at most 60
  bool realNames = false;            // Alt+N: the name column shows real names
  std::vector<std::string> commandHistory;
  Connections connections;
};

// Runs the browser with the given connections until Esc, starting in startParameter when
// it can be entered and in the current directory otherwise.
void RunBrowser(const Connections& connections, std::string_view startParameter);
// The same with the connections the browser already holds.
void RunBrowser(Browser& browser, std::string_view startParameter);

// ---- What commands use -----------------------------------------------------------------

// Reads panelDirectory again with the progress box, emptying the command text and the
// jump text.
void ReadPanel(Browser& browser);
// Reads the panel as for a new disk, as DOS did after a disk change: label, free space,
// entries and descriptions afresh, from the top, in the same directory where the new disk
// has it and else in the drive's root; then redraws frame and list.
void ReadNewDisk(Browser& browser);
// Puts the cursor on the entry of that name (inside an archive its whole name, as the level
// lists it), the page following it; false, and nothing moves, when the list holds none.
bool CursorToEntry(Browser& browser, std::string_view name);
void Redraw(const Browser& browser);      // frame and list
void RedrawList(const Browser& browser);  // list, totals and input line

// Dispatches one key by the key table; false when the key has no row whose condition
// holds (it then does nothing).
bool DispatchKey(Browser& browser, keys::Code code);

// The idle limit of the screen saver in timer ticks: minutes x 60 x 18.2, rounded.
uint32_t SaverTicks(uint8_t minutes);

}  // namespace browser

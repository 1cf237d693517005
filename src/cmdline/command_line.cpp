/*
 * Edits, completes and runs the command typed under the file panel. The text and its cursor live
 * in the browser's input, the commands run so far in its commandHistory, and LineState carries
 * what must last between keys: the place in the history, the prefix searched for, the row of
 * completions and the copies made for the shell. ConnectCommandLine binds the functions to the
 * browser's commands, and its wrapper ends a row of completions before any bound command but
 * completion itself runs. RunCommandLine hands the text to the shell, then lets the panel follow
 * the directory the shell ended in and releases the copies.
 */
#include "cmdline/command_line.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/swap/cmdline.h"
#include "platform/swap/swap.h"
#include "screen/picker/picker.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace cmdline {
namespace {

// The place just behind the newest entry stands for text not yet in the history: with 3 entries it
// is 4, and one step back gives entry 3.
int NewTextIndex(const browser::Browser& b) {
  return static_cast<int>(b.commandHistory.size()) + 1;
}

void Edited(browser::Browser& b, LineState& h) {
  // Makes the next Recall take its prefix from the text as it now stands, searching from the
  // newest entry again.
  h.historyEdited = true;
  h.historyIndex = NewTextIndex(b);
}

void Insert(browser::Browser& b, std::string_view text) {
  std::string& t = b.input.commandText;
  // The text must not be longer than kCommandCapacity here, or this unsigned difference wraps
  // round. What does not fit is cut off without a message.
  size_t room = kCommandCapacity - t.size();
  text = text.substr(0, room);
  t.insert(b.input.commandCursor, text);
  b.input.commandCursor = static_cast<uint8_t>(b.input.commandCursor + text.size());
}

// Entry k recalled: with a prefix, the nearest entry in direction step that begins with it
// (any case) and is longer; without one, the next entry.
void Recall(browser::Browser& b, LineState& h, int step) {
  // The prefix is taken once, at the first recall after an edit, and not from the recalled text.
  // Typing "co" and recalling "copy a" leaves "co" as the prefix, so the next step still finds
  // "comp b".
  if (h.historyEdited) {
    h.historyPrefix = b.input.commandText.substr(0, kPrefixCapacity);
    h.historyEdited = false;
  }
  const auto& list = b.commandHistory;
  int count = static_cast<int>(list.size());
  if (h.historyPrefix.empty()) {
    // No range check here: HistoryPrevious and HistoryNext call only when there is an entry on
    // that side.
    h.historyIndex += step;
    b.input.commandText = list[h.historyIndex - 1];
  } else {
    // When no further entry matches, the text and the place in the history stay as they are.
    for (int k = h.historyIndex + step; k >= 1 && k <= count; k += step) {
      const std::string& entry = list[k - 1];
      if (entry.size() > h.historyPrefix.size() &&
          text::ComparePrefixNoCase(entry, h.historyPrefix) == 0) {
        b.input.commandText = entry;
        h.historyIndex = k;
        break;
      }
    }
  }
  b.input.commandCursor = static_cast<uint8_t>(b.input.commandText.size());
}

// The n-th entry (from 1) that matches the pattern, "." and ".." left out.
bool NthMatch(const std::string& pattern, int n, dos::SearchRec& rec) {
  int err = dos::FindFirst(pattern, dos::kDirectory | dos::kArchive, rec);
  for (; err == dos::kOk; err = dos::FindNext(rec)) {
    // The order of the tests matters: n is counted down only for names other than "." and "..". On
    // true, rec still holds the entry found.
    if (rec.name != "." && rec.name != ".." && --n == 0) return true;
  }
  return false;
}

// The search path of a word: below the panel's directory unless it names a drive or the
// root; the host's "/" separates as "\" does.
std::string SearchPattern(const std::string& panelDirectory, std::string word) {
  for (char& c : word) {
    if (c == '/') c = '\\';
  }
  // "ab" becomes "ab*.*", "ab.c" becomes "ab.c*", and an empty word "*.*", which matches the whole
  // directory. A word with a "*" of its own is left alone.
  if (word.find('*') == std::string::npos)
    word += word.find('.') != std::string::npos ? "*" : "*.*";
  bool absolute = word.find(':') != std::string::npos || word[0] == '\\';
  return absolute ? word : text::WithBackslash(panelDirectory) + word;
}

// What Shift+Tab inserts for a line of the panel's directory: the host's name, or for a
// file the host cannot reach the path of its copy; "" for a directory there.
std::string EntryWord(browser::Browser& b, LineState& h, const panel::PanelLine& line) {
  std::string path = text::WithBackslash(b.panel.panelDirectory) + panel::EntryName(line);
  if (swap::ChildCanReach(path)) return swap::ShellWord(path);
  hotkeys::OutsideCopy copy;
  if (panel::IsDirectoryLine(line) || !hotkeys::CopyOut(path, copy)) return {};
  // The copy must last until the command has run, so it is noted here for ReleaseCopies.
  h.copies.push_back(copy);
  return swap::ShellPath(copy.file.copy);
}

}  // namespace

void InsertCharacter(browser::Browser& b, LineState& h, char ch) {
  Insert(b, std::string_view(&ch, 1));
  Edited(b, h);
}

void InsertEntryName(browser::Browser& b, LineState& h) {
  // The cursor counts lines from 1, so the panel must have at least one line.
  const panel::PanelLine& line = b.panel.lines[b.panel.cursorIndex - 1];
  // A member's whole name is outside data like any other: quoted, never obeyed by the
  // shell.
  const auto& memberName = b.connections.archiveEntryName;
  // Inside an archive there is no file on disk to reach or copy, so the name alone is inserted.
  // memberName is optional; without it the name shown in the panel serves.
  std::string word = b.panel.archiveKind == panel::ArchiveKind::kNone
                         ? EntryWord(b, h, line)
                         : swap::ShellName(memberName ? memberName(line) : panel::EntryName(line));
  Insert(b, word);
  Edited(b, h);
}

void DeleteBeforeCursor(browser::Browser& b) {
  if (b.input.commandCursor == 0) return;
  --b.input.commandCursor;
  b.input.commandText.erase(b.input.commandCursor, 1);
}

void DeleteAtCursor(browser::Browser& b) {
  if (b.input.commandCursor < b.input.commandText.size()) {
    b.input.commandText.erase(b.input.commandCursor, 1);
  }
}

void ClearCommand(browser::Browser& b, LineState& h) {
  b.input.commandText.clear();
  b.input.commandCursor = 0;
  // With no prefix and no edit pending, the next recall steps through every entry, starting at the
  // newest.
  h.historyPrefix.clear();
  h.historyIndex = NewTextIndex(b);
  h.historyEdited = false;
}

void HistoryPrevious(browser::Browser& b, LineState& h) {
  // From place 2 a step back reaches entry 1, the oldest. With an empty history the place is 1 and
  // nothing happens.
  if (h.historyIndex >= 2) Recall(b, h, -1);
}

void HistoryNext(browser::Browser& b, LineState& h) {
  // Stops at the newest entry: stepping forward does not bring back an empty line.
  if (h.historyIndex < static_cast<int>(b.commandHistory.size())) Recall(b, h, 1);
}

void CompleteName(browser::Browser& b, LineState& h) {
  // The first Tab saves the text and cursor. Later ones start from that saved text, not from the
  // completed one, so that completionCount can pick the 1st, 2nd, 3rd match of the same word.
  if (h.completionCount == 0) {
    h.completionText = b.input.commandText.substr(0, kPrefixCapacity);
    h.completionCursor = std::min<uint8_t>(b.input.commandCursor, h.completionText.size());
  }
  ++h.completionCount;
  const std::string& text = h.completionText;
  size_t cursor = h.completionCursor;
  // Searches from the character before the cursor, as a blank under the cursor belongs to what
  // follows. The test blank >= cursor covers a cursor at 0 on text that begins with a blank.
  size_t blank = text.rfind(' ', cursor == 0 ? 0 : cursor - 1);
  size_t wordStart = blank == std::string::npos || blank >= cursor ? 0 : blank + 1;
  // Everything before kept stays as typed. In "copy a/b" with the cursor at 8, the blank at 4
  // gives wordStart 5 and the slash at 6 gives kept 7: "a/b" is searched for, but only "b" is
  // replaced.
  size_t sep = text.find_last_of(" :\\/", cursor == 0 ? 0 : cursor - 1);
  size_t kept = sep == std::string::npos || sep >= cursor ? 0 : sep + 1;
  std::string word = text.substr(wordStart, cursor - wordStart);
  std::string pattern = SearchPattern(b.panel.panelDirectory, word);
  dos::SearchRec rec;
  // Past the last match it beeps, puts the saved text back and starts over. With two matches the
  // third Tab restores the typed word and the fourth gives the first match again.
  if (!NthMatch(pattern, h.completionCount, rec)) {
    console::Sound(220);
    console::Delay(120);
    console::NoSound();
    b.input.commandText = text;
    b.input.commandCursor = static_cast<uint8_t>(cursor);
    h.completionCount = 0;
    return;
  }
  std::string match = swap::ShellWord(pattern.substr(0, pattern.rfind('\\') + 1) + rec.name);
  // Behind a path the name does not begin the word, which no command can take for an
  // option.
  if (kept > wordStart && match.rfind("./", 0) == 0) match.erase(0, 2);
  // The separator lets the user type on with a name inside the directory.
  if (rec.attr & dos::kDirectory) match += '/';
  std::string made = text.substr(0, kept) + match;
  // The text behind the cursor is kept after the completed name, and its end is what the capacity
  // cuts first. The cursor goes behind the name, or to the end if the name itself was cut.
  b.input.commandText = (made + text.substr(cursor)).substr(0, kCommandCapacity);
  b.input.commandCursor = static_cast<uint8_t>(std::min(made.size(), b.input.commandText.size()));
}

void RunCommandLine(browser::Browser& b, LineState& h) {
  auto& list = b.commandHistory;
  // Drops the oldest entry before adding, so the list stays within kHistoryKept. The place in the
  // history is set only after the push, since it depends on the new size.
  if (list.size() >= kHistoryKept) list.erase(list.begin());
  list.push_back(b.input.commandText);
  h.historyIndex = NewTextIndex(b);
  h.historyEdited = false;
  h.historyPrefix.clear();

  // The child's screen is cleared by the platform, and the program's own comes back whole
  // after the key.
  std::string start = dos::CurrentDir();
  // When the child cannot reach the panel's directory, the command runs in the program's own
  // current directory, and the notice below tells the user so.
  bool reachable = swap::ChildCanReach(b.panel.panelDirectory);
  if (reachable) dos::ChangeDir(b.panel.panelDirectory);
  toolkit::FullScreen();
  toolkit::ShowCursor();
  swap::ChildResult r =
      swap::RunChild(dos::GetEnv("COMSPEC"), "/C " + b.input.commandText,
                     [](const swap::ChildResult&) { hotkeys::HoldChildScreen(); });
  b.input.commandText.clear();
  b.input.commandCursor = 0;
  // The program's own directory comes back whatever the command did; where the shell ended is
  // known from r.finalDir.
  dos::ChangeDir(start);
  // Only now, as the command just run may have named these copies.
  ReleaseCopies(h);
  // Returns before finalDir is looked at: the shell did not start in the panel's directory, so
  // where it ended must not move the panel.
  if (!reachable) {
    b.input.notice = "Naredba je pokrenuta u " + start;
    return;
  }
  // A "cd" in the command moves the panel too, provided the directory fits the panel's field and
  // can be entered. Otherwise the panel stays, with a message if its own directory is gone or the
  // shell ended elsewhere.
  if (!r.finalDir.empty() && r.finalDir.size() <= panel::kDirectoryCapacity &&
      picker::DirectoryReachable(r.finalDir)) {
    b.panel.panelDirectory = r.finalDir;
  } else if (!picker::DirectoryReachable(b.panel.panelDirectory) ||
             (!r.finalDir.empty() && r.finalDir != b.panel.panelDirectory)) {
    toolkit::ShowMessage("GRESKA!!! Ne mogu uci u direktorij!");
  }
}

// The user leaves the shell when done reading it: the program's screen comes back at
// once.
void DosShell(browser::Browser&) {
  console::Window(1, 1, console::kColumns, console::kRows);
  toolkit::ShowCursor();
  // Without "/C" and a command the shell stays open until the user exits it.
  swap::RunChild(dos::GetEnv("COMSPEC"), "");
  toolkit::HideCursor();
}

void ReleaseCopies(LineState& h) {
  for (hotkeys::OutsideCopy& copy : h.copies) hotkeys::FinishCopy(copy);
  // Emptied so that no copy is finished twice.
  h.copies.clear();
}

// The handlers keep a reference to h, so it must outlive the connections.
void ConnectCommandLine(browser::Connections& c, LineState& h) {
  using browser::Browser;
  using browser::Command;
  // Any key but Tab ends a row of completions.
  auto line = [&c, &h](Command command, std::function<void(Browser&, keys::Code)> f) {
    c[command] = [&h, f = std::move(f)](Browser& b, keys::Code k) {
      h.completionCount = 0;
      f(b, k);
    };
  };
  line(Command::kCommandHome, [](Browser& b, keys::Code) { b.input.commandCursor = 0; });
  line(Command::kCommandEnd, [](Browser& b, keys::Code) {
    b.input.commandCursor = static_cast<uint8_t>(b.input.commandText.size());
  });
  line(Command::kCommandLeft, [](Browser& b, keys::Code) { --b.input.commandCursor; });
  line(Command::kCommandRight, [](Browser& b, keys::Code) { ++b.input.commandCursor; });
  line(Command::kInsertCharacter, [&h](Browser& b, keys::Code k) {
    InsertCharacter(b, h, static_cast<char>(keys::CharOf(k)));
  });
  line(Command::kInsertEntryName, [&h](Browser& b, keys::Code) { InsertEntryName(b, h); });
  line(Command::kDeleteBeforeCursor, [&h](Browser& b, keys::Code) {
    DeleteBeforeCursor(b);
    // The shortened text becomes the next prefix, while the place in the history stays, so the
    // search goes on from the entry last recalled.
    h.historyEdited = true;
  });
  line(Command::kDeleteAtCursor, [](Browser& b, keys::Code) { DeleteAtCursor(b); });
  line(Command::kClearCommand, [&h](Browser& b, keys::Code) { ClearCommand(b, h); });
  line(Command::kHistoryPrevious, [&h](Browser& b, keys::Code) { HistoryPrevious(b, h); });
  line(Command::kHistoryNext, [&h](Browser& b, keys::Code) { HistoryNext(b, h); });
  line(Command::kRunCommandLine, [&h](Browser& b, keys::Code) { RunCommandLine(b, h); });
  line(Command::kDosShell, [](Browser& b, keys::Code) { DosShell(b); });
  // Bound without the wrapper, which would set completionCount back to 0 and make every Tab give
  // the first match.
  c[Command::kCompleteName] = [&h](Browser& b, keys::Code) { CompleteName(b, h); };
}

}  // namespace cmdline

// The directory picker: a modal window listing the subdirectories of a path, walked with
// Enter, searched by typing, switched to a drive with Alt+1..Alt+9 or to a typed path
// with Alt+P.
#include "screen/picker/picker.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace pick {
namespace {

constexpr int kShownEntries = 10;
constexpr size_t kSearchCapacity = 14;
// Together with the six characters of "PATH: " this fills the 60 columns of the window's interior.
constexpr size_t kPathShown = 54;
constexpr const char* kWrongPath = "Upisao si krivi path!!!";

// The state of one call.
struct Picker {
  std::string path;
  std::vector<std::string> list;
  // Both positions are 1-based: entry n is list[n - 1], and rows 2 to 11 show entries top to top +
  // 9. Code that moves selection must also move top, so that the highlighted entry stays among
  // those ten.
  int selection = 1;
  int top = 1;
  std::string search;

  int Count() const { return static_cast<int>(list.size()); }

  // Call this after each change of path. The old positions and search text belong to the old list
  // and could point past the end of the new one.
  void Refill() {
    list = SubdirectoryLines(path);
    selection = top = 1;
    search.clear();
  }
};

void Draw(const Picker& p) {
  tk::SetHighlightColours();
  tk::WriteRow(1, "PATH: " + p.path.substr(0, kPathShown));
  tk::WriteRow(12, "TRAZI: " + p.search);
  con::GotoXY(1, 13);
  con::Write("  F10-O.k.         ALT+P-Promjena PATHa         ESC-Izlaz");
  for (int row = 0; row < kShownEntries; ++row) {
    int i = p.top + row;
    tk::SetNormalColours();
    if (i == p.selection) {
      con::TextColor(con::kYellow);
      con::TextBackground(con::kRed);
    }
    // Rows past the end of the list are written empty, which wipes what a longer list left there.
    tk::WriteRow(row + 2, i <= p.Count() ? std::string_view(p.list[i - 1]) : std::string_view());
  }
  tk::SetNormalColours();
}

void MoveUp(Picker& p) {
  if (p.selection <= 1) return;
  --p.selection;
  if (p.selection < p.top) --p.top;
}

void MoveDown(Picker& p) {
  if (p.selection >= p.Count()) return;
  ++p.selection;
  if (p.selection > p.top + kShownEntries - 1) ++p.top;
}

void PageUp(Picker& p) {
  if (p.selection <= 1) return;
  // A page moves nine entries, not ten, so one entry stays in view: from 15 the selection goes to
  // 6, and from 9 or less to 1.
  p.selection = p.selection < 10 ? 1 : p.selection - 9;
  if (p.selection < p.top) p.top = p.selection;
}

void PageDown(Picker& p) {
  if (p.selection >= p.Count()) return;
  p.selection = std::min(p.selection + 9, p.Count());
  // The selection becomes the bottom row. With 30 entries and top at 1, the first press goes from
  // 1 to 10 without scrolling, the second to 19 with top at 10.
  if (p.selection > p.top + kShownEntries - 1) p.top = p.selection < 10 ? 1 : p.selection - 9;
}

void ToEnd(Picker& p) {
  // An empty list gives selection 0, so Enter tests the list before it indexes.
  p.selection = p.Count();
  p.top = p.Count() < 10 ? 1 : p.Count() - 9;
}

void Enter(Picker& p) {
  if (p.list.empty()) return;
  // The name is read back from the displayed line, so this cut depends on the 14-column name field
  // built in SubdirectoryLines.
  std::string name = txt::TrailingSpacesTrimmed(p.list[p.selection - 1].substr(0, 13));
  // The list can be stale (a medium taken out): say so and show what is there now.
  if (dos::ChangeDir(txt::WithBackslash(p.path) + name) != dos::kOk) {
    tk::ShowMessage(kWrongPath);
  } else {
    // Asking DOS for the directory folds ".." away: from C:\A\B it yields C:\A. The process stays
    // in the new directory until PickDirectory goes back.
    p.path = dos::CurrentDir();
  }
  p.Refill();
}

void Search(Picker& p, char ch) {
  if (p.search.size() < kSearchCapacity) p.search += ch;
  auto found = std::find_if(p.list.begin(), p.list.end(), [&](const std::string& line) {
    return txt::ComparePrefixNoCase(p.search, line) == 0;
  });
  // Without a match the selection stays put, but the typed character remains in the search text.
  if (found == p.list.end()) return;
  p.selection = static_cast<int>(found - p.list.begin()) + 1;
  if (p.selection < p.top) p.top = p.selection;
  // A match below the window lands on its last row: entry 25 with top at 1 makes top 16.
  if (p.selection > p.top + kShownEntries - 1) p.top = p.selection - 9;
}

void TypePath(Picker& p, const std::string& home) {
  con::GotoXY(7, 1);
  // Editing works on a copy, so Esc leaves the current path as it was.
  std::string typed = p.path;
  if (!tk::EditLine(1, 53, typed)) return;
  typed = txt::UpperText(typed);
  if (dos::ChangeDir(typed) != dos::kOk) {
    tk::ShowMessage(kWrongPath);
    return;
  }
  // The full form: a relative or drive-relative path would name another directory once
  // the process is back where it was.
  p.path = dos::CurrentDir();
  p.Refill();
  dos::ChangeDir(home);
}

void SwitchDrive(Picker& p, int number) {
  // Digit 1 stands for A:, so Alt+3 gives "C:\".
  std::string root = std::string(1, static_cast<char>('A' + number - 1)) + ":\\";
  if (!DirectoryReachable(root)) return;
  p.path = root;
  p.Refill();
}

int AltDigitOf(key::Code k) {
  for (int d = 1; d <= 9; ++d) {
    if (k == key::AltDigit(d)) return d;
  }
  return 0;
}

bool IsSearchChar(uint8_t ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

// Acts on one key; false when the dialog ends (accepted tells how).
bool HandleKey(Picker& p, key::Code k, const std::string& home, bool& accepted) {
  switch (k) {
    case key::kUp:
      MoveUp(p);
      return true;
    case key::kDown:
      MoveDown(p);
      return true;
    case key::kPgUp:
      PageUp(p);
      return true;
    case key::kPgDn:
      PageDown(p);
      return true;
    case key::kHome:
      p.selection = p.top = 1;
      return true;
    case key::kEnd:
      ToEnd(p);
      return true;
    case key::kEnter:
      Enter(p);
      return true;
    case key::kBackspace:
    case key::kDel:
      // Either key drops the whole search text, not just its last character. The cursor keys leave
      // it alone, so a letter typed after them extends the old search.
      p.search.clear();
      return true;
    case key::kF10:
      accepted = true;
      return false;
    case key::kEsc:
      accepted = false;
      return false;
    default:
      break;
  }
  if (k == key::Alt('P')) {
    TypePath(p, home);
  } else if (int drive = AltDigitOf(k)) {
    SwitchDrive(p, drive);
  } else if (IsSearchChar(key::CharOf(k))) {
    Search(p, static_cast<char>(txt::UpperText(std::string(1, key::CharOf(k)))[0]));
  }
  return true;
}

}  // namespace

std::vector<std::string> SubdirectoryLines(std::string_view path) {
  std::vector<std::string> lines;
  dos::SearchRec rec;
  int rc = dos::FindFirst(txt::WithBackslash(path) + "*.*", dos::kDirectory, rec);
  for (; rc == dos::kOk; rc = dos::FindNext(rec)) {
    // A directory search also returns ordinary files, hence the test. It is for equality, so a
    // directory with a further attribute bit, such as hidden, is left out too. ".." stays and is
    // the way up.
    if (rec.attr != dos::kDirectory || rec.name == ".") continue;
    lines.push_back(txt::SpacePaddedRight(rec.name, 14) + "<DIR> " + txt::StampText(rec.stamp) +
                    " " + DescriptionOf(path, rec.name).substr(0, 25));
  }
  std::sort(lines.begin(), lines.end());
  // unique drops only neighbouring equals, so the sort must come first.
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

bool PickDirectory(std::string& path) {
  // Taken before anything else, because walking the list changes the process's directory; it is
  // restored after F10 and Esc alike.
  std::string home = dos::CurrentDir();
  tk::ScreenRectBuffer saved;
  // Exactly the area DrawFramedWindow clears for this interior: columns 10 - 3 to 10 + 60 + 2,
  // rows 6 - 2 to 6 + 13 + 1. Change the two calls together.
  tk::SaveScreenRect(saved, 7, 4, 72, 20);
  tk::DrawFramedWindow(10, 6, 60, 13);
  Picker p;
  p.path = path;
  p.Refill();
  bool accepted = false;
  Draw(p);
  tk::RunKeyLoop([&](key::Code k) {
    if (!HandleKey(p, k, home, accepted)) return false;
    Draw(p);
    return true;
  });
  dos::ChangeDir(home);
  // The caller gets the full screen as its text window, whatever window it had set before.
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::RestoreScreenRect(saved, 7, 4);
  if (accepted) path = p.path;
  return accepted;
}

}  // namespace pick

// The directory picker: a modal window listing the subdirectories of a path, walked with
// Enter, searched by typing, switched to a drive with Alt+1..Alt+9 or to a typed path
// with Alt+P.
#include "screen/picker/picker.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/keys/keys.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/list_cursor.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace picker {
namespace {

// Ten list rows, window rows 2 to 11, between the path on row 1 and the search text on row 12.
constexpr int kShownEntries = 10;
constexpr size_t kSearchCapacity = 14;
// With the six characters of "PATH: " this fills the 60 columns of the window.
constexpr size_t kPathShown = 54;
constexpr const char* kWrongPath = "Upisao si krivi path!!!";

// The state of one call.
struct Picker {
  // Taken as the caller gave it at first; Enter and TypePath replace it with the full form DOS
  // reports.
  std::string path;
  std::vector<std::string> list;
  toolkit::ListCursor at;
  std::string search;

  int Count() const { return static_cast<int>(list.size()); }
  // Pages of nine; End sets the last page even from the last entry.
  toolkit::ListPaging Paging() const {
    // A span of 9 shows ten entries, top to top + 9. A step of 9 keeps one entry in view: from the
    // bottom entry 10, PgDn goes to 19 and entry 10 becomes the top row.
    return {.count = Count(),
            .span = kShownEntries - 1,
            .step = kShownEntries - 1,
            .endAlwaysAligns = true};
  }

  // Call after path changes: cursor and search text belong to the old list and start over.
  void Refill() {
    list = SubdirectoryLines(path);
    at = {};
    search.clear();
  }
};

void Draw(const Picker& p) {
  toolkit::SetHighlightColours();
  toolkit::WriteRow(1, "PATH: " + p.path.substr(0, kPathShown));
  toolkit::WriteRow(12, "TRAZI: " + p.search);
  console::GotoXY(1, 13);
  console::Write("  F10-O.k.         ALT+P-Promjena PATHa         ESC-Izlaz");
  for (int row = 0; row < kShownEntries; ++row) {
    int i = p.at.top + row;
    toolkit::SetNormalColours();
    // In an empty list End sets the cursor to 0, which matches no row, so nothing is highlighted.
    if (i == p.at.cursor) {
      console::TextColor(console::kYellow);
      console::TextBackground(console::kRed);
    }
    toolkit::WriteRow(row + 2,
                      i <= p.Count() ? std::string_view(p.list[i - 1]) : std::string_view());
  }
  toolkit::SetNormalColours();
}

void Enter(Picker& p) {
  if (p.list.empty()) return;
  // The name column is padded to 14, so its first 13 characters without trailing blanks give the
  // name back.
  std::string name = text::TrailingSpacesTrimmed(p.list[p.at.cursor - 1].substr(0, 13));
  // The list can be stale (a medium taken out): say so and show what is there now.
  if (dos::ChangeDir(text::WithBackslash(p.path) + name) != dos::kOk) {
    toolkit::ShowMessage(kWrongPath);
  } else {
    // Read back rather than joined, so that ".." becomes the parent's real path. The process stays
    // in that directory until PickDirectory returns to home.
    p.path = dos::CurrentDir();
  }
  p.Refill();
}

// Goes to the first line that starts with the text typed so far. Without a match the cursor stays,
// but the character is kept until Backspace or Del clears the search.
void Search(Picker& p, char ch) {
  if (p.search.size() < kSearchCapacity) p.search += ch;
  auto found = std::find_if(p.list.begin(), p.list.end(), [&](const std::string& line) {
    return text::ComparePrefixNoCase(p.search, line) == 0;
  });
  if (found == p.list.end()) return;
  p.at.cursor = static_cast<int>(found - p.list.begin()) + 1;
  // An entry off the page scrolls it just far enough: from top 1, a match at 15 makes the top 6.
  toolkit::ShowListCursor(p.at, p.Paging());
}

void TypePath(Picker& p, const std::string& home) {
  console::GotoXY(7, 1);
  std::string typed = p.path;
  // The field takes columns 7 to 59, so the cursor behind a full text still stands in column 60 of
  // the same row. Esc drops only the copy.
  if (!toolkit::EditLine(1, 53, typed)) return;
  typed = text::UpperText(typed);
  if (dos::ChangeDir(typed) != dos::kOk) {
    toolkit::ShowMessage(kWrongPath);
    return;
  }
  // The full form: a relative or drive-relative path would name another directory once
  // the process is back where it was.
  p.path = dos::CurrentDir();
  p.Refill();
  dos::ChangeDir(home);
}

void SwitchDrive(Picker& p, int number) {
  std::string root = std::string(1, static_cast<char>('A' + number - 1)) + ":\\";
  if (!DirectoryReachable(root)) return;
  p.path = root;
  p.Refill();
}

// 0 means no Alt digit, which HandleKey uses as false.
int AltDigitOf(keys::Code k) {
  for (int d = 1; d <= 9; ++d) {
    if (k == keys::AltDigit(d)) return d;
  }
  return 0;
}

bool IsSearchChar(uint8_t ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

// Acts on one key; false when the dialog ends (accepted tells how).
bool HandleKey(Picker& p, keys::Code k, const std::string& home, bool& accepted) {
  switch (k) {
    case keys::kEnter:
      Enter(p);
      return true;
    case keys::kBackspace:
    case keys::kDel:
      p.search.clear();
      return true;
    case keys::kF10:
      accepted = true;
      return false;
    case keys::kEsc:
      accepted = false;
      return false;
    default:
      break;
  }
  // True for a list key even when the cursor could not move, so those keys never reach the search.
  if (toolkit::MoveListCursor(p.at, k, p.Paging())) return true;
  if (k == keys::Alt('P')) {
    TypePath(p, home);
  } else if (int drive = AltDigitOf(k)) {
    SwitchDrive(p, drive);
  } else if (IsSearchChar(keys::CharOf(k))) {
    Search(p, static_cast<char>(text::UpperText(std::string(1, keys::CharOf(k)))[0]));
  }
  return true;
}

}  // namespace

std::vector<std::string> SubdirectoryLines(std::string_view path) {
  std::vector<std::string> lines;
  dos::SearchRec rec;
  int rc = dos::FindFirst(text::WithBackslash(path) + "*.*", dos::kDirectory, rec);
  for (; rc == dos::kOk; rc = dos::FindNext(rec)) {
    // The whole attribute is compared, so a directory that also has the hidden or system bit is
    // left out, as are files. ".." stays, as the way up.
    if (rec.attr != dos::kDirectory || rec.name == ".") continue;
    lines.push_back(text::SpacePaddedRight(rec.name, 14) + "<DIR> " + text::StampText(rec.stamp) +
                    " " + DescriptionOf(path, rec.name).substr(0, 25));
  }
  std::sort(lines.begin(), lines.end());
  // unique drops only equal neighbours, hence the sort before it.
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

bool PickDirectory(std::string& path) {
  // Taken before any key can change the directory; both TypePath and the end of the dialog return
  // here.
  std::string home = dos::CurrentDir();
  toolkit::ScreenRectBuffer saved;
  toolkit::SaveScreenRect(saved, 7, 4, 72, 20);
  toolkit::DrawFramedWindow(10, 6, 60, 13);
  Picker p;
  p.path = path;
  p.Refill();
  bool accepted = false;
  Draw(p);
  toolkit::RunKeyLoop([&](keys::Code k) {
    if (!HandleKey(p, k, home, accepted)) return false;
    Draw(p);
    return true;
  });
  // Undoes the moves made by Enter, whichever key ended the dialog.
  dos::ChangeDir(home);
  console::Window(1, 1, console::kColumns, console::kRows);
  toolkit::RestoreScreenRect(saved, 7, 4);
  if (accepted) path = p.path;
  return accepted;
}

}  // namespace picker

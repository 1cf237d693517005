#include "file_search/file_search.h"

#include <string>
#include <vector>

#include "help_viewer/help.h"
#include "platform/console/console.h"
#include "platform/core/cp437.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/list_cursor.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace file_search {
namespace {

using toolkit::PutRow;

constexpr int kPage = 20;  // rows 3 to 23 show the matches top .. top + 20
constexpr int kFirstRow = 3;
constexpr int kWholeRow = 24;  // the match under the cursor, its disk and path whole
constexpr size_t kPatternRoom = 50;
constexpr size_t kDiskWidth = 12, kPathWidth = 30, kSizeWidth = 10, kDateWidth = 9;
constexpr const char* kPrompt = " Trazi: ";
constexpr const char* kTitleKeys = "(F1-Help) (ESC-Izlaz)";

constexpr uint8_t kBarAttr = console::Attr(console::kYellow, console::kBlue);
constexpr uint8_t kHeadingAttr = console::Attr(console::kLightGrey, console::kBlue);
constexpr uint8_t kRowAttr = console::Attr(console::kBlack, console::kCyan);
constexpr uint8_t kSelectedAttr = console::Attr(console::kYellow, console::kBrown);

std::string Cut(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// A long path keeps its end, where the file's name is.
std::string PathCell(const std::string& path) {
  if (path.size() <= kPathWidth) return Cut(path, kPathWidth);
  return "..." + path.substr(path.size() - (kPathWidth - 3));
}

std::string RightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text.substr(0, width)
                              : std::string(width - text.size(), ' ') + text;
}

// A match's row: disk, path (its end when it is longer than its column), size, date and
// description.
std::string MatchRow(const file_index::Match& m) {
  const file_index::Entry& e = m.entry;
  const std::string size =
      e.attr & dos::kDirectory ? std::string("<DIR>") : text::GroupedNumberText(e.size);
  return Cut(m.disk.name, kDiskWidth) + " " + PathCell(core::Utf8ToCp437(e.Path())) + " " +
         RightAligned(size, kSizeWidth) + " " + Cut(text::DateOnlyText(e.stamp), kDateWidth) + " " +
         core::Utf8ToCp437(e.description);
}

struct Search {
  std::string pattern;  // as typed, CP437
  file_index::Found found;
  toolkit::ListCursor at;
  bool due = false;  // the pattern changed since the last whole search

  toolkit::ListPaging Paging() const {
    return {.count = static_cast<int>(found.matches.size()), .span = kPage, .step = kPage};
  }
};

std::string StatusText(const Search& s) {
  if (s.found.fault) return " " + s.found.fault.text;
  if (s.pattern.empty()) {
    return " Upisi ime datoteke (* i ? kao u DOS-u) ili rijeci iz staze i opisa.";
  }
  if (!s.found.present) {
    return " Katalog jos nema popisa datoteka: ZAVI ga puni kad upisuje disk (Alt+D).";
  }
  std::string text = " Nadjeno: " + text::GroupedNumberText(static_cast<int64_t>(s.found.count));
  if (s.found.count > s.found.matches.size()) {
    text +=
        " (prikazano prvih " + text::GroupedNumberText(static_cast<int64_t>(kShownMatches)) + ")";
  }
  return text;
}

void DrawPattern(const Search& s) {
  std::string row = kPrompt + s.pattern;
  const std::string keys = kTitleKeys;
  row.resize(console::kColumns - keys.size(), ' ');
  PutRow(1, row + keys, kBarAttr);
  console::Window(1, 1, console::kColumns, console::kRows);
  console::GotoXY(static_cast<int>(std::string(kPrompt).size() + s.pattern.size()) + 1, 1);
}

void DrawMatches(const Search& s) {
  for (int r = 0; r <= kPage; ++r) {
    const int line = s.at.top + r;
    if (line > static_cast<int>(s.found.matches.size())) {
      PutRow(kFirstRow + r, "", kRowAttr);
      continue;
    }
    PutRow(kFirstRow + r, MatchRow(s.found.matches[static_cast<size_t>(line - 1)]),
           line == s.at.cursor ? kSelectedAttr : kRowAttr);
  }
  std::string whole;
  if (!s.found.matches.empty()) {
    const file_index::Match& m = s.found.matches[static_cast<size_t>(s.at.cursor - 1)];
    whole = " Disk " + std::to_string(m.disk.index) + " " + m.disk.name + ": " +
            core::Utf8ToCp437(m.entry.Path());
  }
  PutRow(kWholeRow, whole, kHeadingAttr);
  PutRow(25, StatusText(s), kBarAttr);
  DrawPattern(s);
}

std::string Headings() {
  return Cut("Disk", kDiskWidth) + " " + Cut("Staza", kPathWidth) + " " +
         RightAligned("Duzina", kSizeWidth) + " " + Cut("Datum", kDateWidth) + " Opis";
}

void DrawAll(const Search& s) {
  toolkit::FullScreen();
  PutRow(2, Headings(), kHeadingAttr);
  DrawMatches(s);
  toolkit::ShowCursor();
}

// The search of the pattern typed; stop cuts it short (a key typed meanwhile), and it is
// due again then.
void Run(Search& s, const std::function<bool()>& stop) {
  s.due = false;
  file_index::Found found;
  if (!s.pattern.empty()) {
    found = file_index::Find(core::Cp437ToUtf8(s.pattern), kShownMatches, stop);
    if (found.stopped) {
      s.due = true;
      return;
    }
  }
  s.found = std::move(found);
  s.at = {};
  toolkit::ClampListCursor(s.at, s.Paging());
}

// A key that changes the pattern: the search is due then.
bool EditPattern(Search& s, keys::Code k) {
  const uint8_t ch = keys::CharOf(k);
  if (k == keys::kBackspace || k == keys::kCtrlBackspace) {
    if (s.pattern.empty()) return true;
    k == keys::kBackspace ? s.pattern.pop_back() : s.pattern.clear();
  } else if (ch >= ' ' && ch != 0x7F) {
    if (s.pattern.size() >= kPatternRoom) return true;
    s.pattern += static_cast<char>(ch);
  } else {
    return false;
  }
  s.due = true;
  return true;
}

enum class Outcome { kGoOn, kLeave };

// One key's work. A key that moves or opens acts on the matches of the pattern typed
// before it.
Outcome OnKey(Search& s, keys::Code k, const OpenMatch& open) {
  if (k == keys::kEsc) return Outcome::kLeave;
  if (EditPattern(s, k)) return Outcome::kGoOn;
  if (s.due) Run(s, {});
  if (toolkit::MoveListCursor(s.at, k, s.Paging())) {
    toolkit::ClampListCursor(s.at, s.Paging());
  } else if (k == keys::kEnter && !s.found.matches.empty()) {
    toolkit::HideCursor();
    if (open(s.found.matches[static_cast<size_t>(s.at.cursor - 1)])) return Outcome::kLeave;
    DrawAll(s);
  } else if (k == keys::kF1) {
    toolkit::HideCursor();
    help_viewer::ShowHelp(help_viewer::kFileSearchTopic);
    DrawAll(s);
  }
  return Outcome::kGoOn;
}

}  // namespace

void FileSearchScreen(const OpenMatch& open) {
  Search s;
  DrawAll(s);
  toolkit::RunKeyLoop([&](keys::Code first) {
    // The keys typed while the screen was busy are taken before the next search, and a
    // key typed during a search cuts it short: typing never waits for a search.
    std::vector<keys::Code> typed{first};
    const auto keyTyped = [&typed] {
      std::optional<keys::Code> k = console::PollKey();
      if (k) typed.push_back(*k);
      return k.has_value();
    };
    while (!typed.empty()) {
      for (keys::Code k : std::vector<keys::Code>(std::move(typed))) {
        if (OnKey(s, k, open) == Outcome::kLeave) return false;
      }
      typed.clear();
      while (keyTyped()) {
      }
      if (typed.empty() && s.due) Run(s, keyTyped);
    }
    DrawMatches(s);
    return true;
  });
  toolkit::HideCursor();
  toolkit::FullScreen();
}

}  // namespace file_search

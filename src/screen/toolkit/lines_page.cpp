/*
 * Shows text lines as a full-screen page that scrolls by rows. The lines are cut into screen rows
 * once, before the first drawing, and cursor and paging count those rows, not the original lines.
 * Keys go to the list cursor, and the page is drawn again from the result.
 */
#include "screen/toolkit/lines_page.h"

#include "platform/console/console.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/list_cursor.h"
#include "screen/toolkit/toolkit.h"

namespace toolkit {
namespace {

constexpr uint8_t kBarAttr = console::Attr(console::kYellow, console::kBlue);
constexpr uint8_t kLineAttr = console::Attr(console::kLightGrey, console::kBlack);
constexpr uint8_t kSelectedAttr = console::Attr(console::kYellow, console::kBrown);
constexpr int kFirstRow = 3, kPage = 20;  // rows 3 to 23 show the rows top .. top + 20

std::vector<std::string> Rows(const std::vector<std::string>& lines) {
  constexpr size_t kWidth = console::kColumns, kIndent = 4;
  std::vector<std::string> rows;
  for (const std::string& text : lines) {
    rows.push_back(text.substr(0, kWidth));
    // A line of 200 characters becomes rows of 80, 76 and 44, the last two behind the indent. An
    // empty line keeps its one blank row.
    for (size_t at = kWidth; at < text.size(); at += kWidth - kIndent) {
      rows.push_back(std::string(kIndent, ' ') + text.substr(at, kWidth - kIndent));
    }
  }
  return rows;
}

void Draw(const LinesPage& page, const std::vector<std::string>& rows, const ListCursor& at) {
  PutRow(1, page.title, kLineAttr);
  PutRow(2, page.summary, kBarAttr);
  for (int r = 0; r <= kPage; ++r) {
    const int i = at.top + r;
    const bool shown = i <= static_cast<int>(rows.size());
    PutRow(kFirstRow + r, shown ? rows[static_cast<size_t>(i - 1)] : "",
           shown && i == at.cursor ? kSelectedAttr : kLineAttr);
  }
  PutRow(25, " F1-Help   GORE/DOLE/PGUP/PGDN-Pomicanje   ESC-Izlaz", kBarAttr);
}

}  // namespace

void ShowLinesPage(const LinesPage& page) {
  const std::vector<std::string> rows = Rows(page.lines);
  ListCursor at;
  // The page shows 21 rows and steps by 20, so one row carries over when it turns.
  const ListPaging paging{.count = static_cast<int>(rows.size()),
                          .span = kPage,
                          .step = kPage,
                          .endAlwaysAligns = true};
  ClearFullScreen();
  Draw(page, rows, at);
  RunKeyLoop([&](keys::Code k) {
    if (k == keys::kEsc || k == keys::kEnter) return false;
    if (k == keys::kF1) {
      if (page.help) page.help();
    } else if (!MoveListCursor(at, k, paging)) {
      // A key with no meaning here skips the redraw; F1 does not, since help may have drawn over
      // the page.
      return true;
    }
    Draw(page, rows, at);
    return true;
  });
  ClearFullScreen();
}

}  // namespace toolkit

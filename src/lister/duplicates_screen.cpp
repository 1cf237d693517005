/*
 * The catalogue is read once, turned into groups and ready-made lines, and then browsed from
 * memory until Esc. Load must run before any drawing, since the rows, the total and the printout
 * all use what it leaves in Duplicates. The key loop changes only the list cursor; what is shown
 * follows from it at the next draw.
 */
#include "lister/duplicates_screen.h"

#include <string>
#include <vector>

#include "config/config.h"
#include "help_viewer/help.h"
#include "lister/duplicates.h"
#include "lister/print_pages.h"
#include "lister/print_screen.h"
#include "lister/whole_catalogue.h"
#include "platform/console/console.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/list_cursor.h"
#include "screen/toolkit/toolkit.h"

namespace lister {
namespace {

using toolkit::PutRow;

constexpr int kPage = 21;  // rows 3 to 24 show the lines top .. top + 21
constexpr int kFirstRow = 3;
constexpr char kPrintFile[] = "DUPLIKAT.PRN";
constexpr const char* kTitle =
    "Programi na vise diskova ...         (F1-Help) (ALT+P-Printanje) (ESC-Izlaz)";

constexpr uint8_t kNormalAttr = console::Attr(console::kLightGrey, console::kBlack);
constexpr uint8_t kHeadingAttr = console::Attr(console::kLightGrey, console::kBlue);
constexpr uint8_t kBarAttr = console::Attr(console::kYellow, console::kBlue);
constexpr uint8_t kCopyAttr = console::Attr(console::kBlack, console::kCyan);
constexpr uint8_t kGroupAttr = console::Attr(console::kWhite, console::kCyan);
constexpr uint8_t kSelectedAttr = console::Attr(console::kYellow, console::kBrown);

// lines and groupLine run in parallel, one entry for each line of the list.
struct Duplicates {
  WholeCatalogue catalogue;
  std::vector<DuplicateGroup> groups;
  std::vector<std::string> lines;
  std::vector<bool> groupLine;  // which lines head a group
  toolkit::ListCursor at;

  toolkit::ListPaging Paging() const {
    return {.count = static_cast<int>(lines.size()), .span = kPage, .step = kPage};
  }
};

// groupLine is appended to and not cleared first, so d must be freshly made.
void Load(Duplicates& d) {
  toolkit::DrawFramedWindow(30, 11, 20, 3);
  console::GotoXY(1, 2);
  console::Write("  Ucitavam.... ");
  // Flushed so that the message is on the screen while the catalogue is being read.
  console::Flush();
  d.catalogue = ReadWholeCatalogue();
  d.groups = FindDuplicates(ProgramCopies(d.catalogue));
  d.lines = DuplicateLines(d.groups, d.catalogue, kScreenBar);
  // Mirrors the layout of DuplicateLines: a group of three copies gives true, false, false, false.
  for (const DuplicateGroup& g : d.groups) {
    d.groupLine.push_back(true);
    d.groupLine.insert(d.groupLine.end(), g.copies.size(), false);
  }
  toolkit::FullScreen();
}

void DrawRows(const Duplicates& d) {
  for (int r = 0; r <= kPage; ++r) {
    const int line = d.at.top + r;
    if (line > static_cast<int>(d.lines.size())) {
      PutRow(kFirstRow + r, "", kCopyAttr);
      continue;
    }
    const size_t i = static_cast<size_t>(line - 1);
    // The selected colour is tested first, so it also wins on a group's line.
    PutRow(kFirstRow + r, d.lines[i],
           line == d.at.cursor ? kSelectedAttr
           : d.groupLine[i]    ? kGroupAttr
                               : kCopyAttr);
  }
}

void DrawAll(const Duplicates& d) {
  toolkit::FullScreen();
  PutRow(1, kTitle, kNormalAttr);
  PutRow(2, DuplicateHeadings(kScreenBar), kHeadingAttr);
  PutRow(25, " (" + DuplicateTotalText(d.groups) + ")", kBarAttr);
  DrawRows(d);
}

}  // namespace

void DuplicatesScreen() {
  Duplicates d;
  Load(d);
  DrawAll(d);
  toolkit::RunKeyLoop([&](keys::Code k) {
    if (k == keys::kEsc) return false;
    // A move redraws just the rows; help and printing are followed by DrawAll, which also restores
    // the title, the headings and the total.
    if (toolkit::MoveListCursor(d.at, k, d.Paging())) {
      toolkit::ClampListCursor(d.at, d.Paging());
      DrawRows(d);
    } else if (k == keys::kF1) {
      help_viewer::ShowHelp(help_viewer::kDuplicatesTopic);
      DrawAll(d);
    } else if (k == keys::Alt('P')) {
      // The printout builds its lines anew from the groups, because d.lines already contain the
      // screen's bar character.
      PrintList(
          DuplicatePrintout(d.groups, d.catalogue, config::Config().IME_KATALOGA, PrintDate()),
          kPrintFile);
      DrawAll(d);
    }
    return true;
  });
  toolkit::FullScreen();
}

}  // namespace lister

#include "lister/disk_list.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/records/store.h"
#include "config/config.h"
#include "entry_forms/disk_form.h"
#include "file_search/file_search.h"
#include "help_viewer/help.h"
#include "lister/disk_entries.h"
#include "lister/disk_filter_form.h"
#include "lister/menu.h"
#include "lister/print_pages.h"
#include "lister/print_screen.h"
#include "platform/console/console.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/list_cursor.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace lister {
namespace {

constexpr int kPage = 21;  // rows 3 to 24 show the entries top .. top + 21
constexpr int kFirstRow = 3;
constexpr char kPrintFile[] = "DISKOVI.PRN";
constexpr uint8_t kRowColours = console::Attr(console::kBlack, console::kCyan);
constexpr uint8_t kHeadingColours = console::Attr(console::kLightGrey, console::kBlue);
// The index stands out from a medium's name that reaches its column.
constexpr uint8_t kIndexColours = console::Attr(console::kBlue, console::kCyan);
constexpr uint8_t kSelectedIndexColours = console::Attr(console::kWhite, console::kBrown);

const char kTitle[] =
    "Lista upisanih diskova...      (F1-Info) (CTRL+ENTER-Promjena) (ALT+P-Printanje)";
const char kKeys[] =
    " F5-Ispis po  Alt+S-Sort  DEL-Brisanje  ENTER-Info  SPACE-Programi  ESC-Izlaz";

// A row of the screen from column 1, cut at the right edge so that nothing wraps; a whole
// row leaves the cursor on the next one, which is not cleared then.
void Row(int y, std::string text) {
  console::GotoXY(1, y);
  if (text.size() >= static_cast<size_t>(console::kColumns)) {
    console::Write(text.substr(0, console::kColumns));
    return;
  }
  console::Write(text);
  console::ClrEol();
}

struct DiskListState {
  explicit DiskListState(DiskFilter& f) : filter(f) {}
  DiskFilter& filter;
  std::vector<records::DiskRecord> entries;
  toolkit::ListCursor at;
  std::optional<DiskOrder> order;  // none chosen: the load order

  int Count() const { return static_cast<int>(entries.size()); }
  records::DiskRecord& Selected() { return entries[static_cast<size_t>(at.cursor - 1)]; }
  // End sets the last page even from the last entry.
  toolkit::ListPaging Paging() const {
    return {.count = Count(), .span = kPage, .step = kPage, .endAlwaysAligns = true};
  }
};

// Right-aligned in the index column, over whatever the row has there.
void IndexCell(int y, const std::string& text, uint8_t colours) {
  console::SetTextAttr(colours);
  console::GotoXY(console::kColumns + 1 - static_cast<int>(text.size()), y);
  console::Write(text);
}

void DrawFrame() {
  toolkit::FullScreen();
  Row(1, kTitle);
  console::SetTextAttr(kHeadingColours);
  Row(2, kDiskHeadings);
  IndexCell(2, kIndexHeading, kHeadingColours);
  console::SetTextAttr(kHeadingColours);
  Row(25, kKeys);
  toolkit::SetNormalColours();
}

void DrawRows(const DiskListState& list) {
  for (int i = list.at.top; i <= list.at.top + kPage; ++i) {
    const int y = i - list.at.top + kFirstRow;
    if (i > list.Count()) {
      console::SetTextAttr(kRowColours);
      Row(y, "");
      continue;
    }
    const bool selected = i == list.at.cursor;
    if (selected) {
      toolkit::SetHighlightColours();
    } else {
      console::SetTextAttr(kRowColours);
    }
    const records::DiskRecord& disk = list.entries[static_cast<size_t>(i - 1)];
    Row(y, DiskRowText(disk));
    IndexCell(y, text::NumberText(disk.index), selected ? kSelectedIndexColours : kIndexColours);
  }
  toolkit::SetNormalColours();
}

// The cursor within the entries and the top where the cursor shows.
void KeepCursorShown(DiskListState& list) {
  toolkit::ClampListCursor(list.at, list.Paging());
  toolkit::ShowListCursor(list.at, list.Paging());
}

// Loads the entries behind the loading box, in the order chosen last; the cursor goes to
// the disk with the index when it is there still, else it stays within the list.
void Load(DiskListState& list, int32_t keepIndex = 0) {
  toolkit::DrawFramedWindow(30, 11, 20, 3);
  console::GotoXY(1, 2);
  console::Write("  Ucitavam.... ");
  console::Flush();
  list.entries = LoadDiskEntries(list.filter);
  if (list.order) SortDisks(list.entries, *list.order);
  console::GotoXY(15, 2);
  console::Write(text::NumberText(list.Count()));
  toolkit::FullScreen();
  for (int i = 1; keepIndex != 0 && i <= list.Count(); ++i) {
    if (list.entries[static_cast<size_t>(i - 1)].index == keepIndex) list.at.cursor = i;
  }
  KeepCursorShown(list);
}

void WaitForKey(int helpTopic) {
  toolkit::RunKeyLoop([helpTopic](keys::Code k) {
    if (k == keys::kF1 && helpTopic > 0) help_viewer::ShowHelp(helpTopic);
    return false;
  });
  toolkit::FullScreen();
}

void ShowLines(int x, int y, int width, int height, int firstRow,
               const std::vector<std::string>& lines) {
  toolkit::DrawFramedWindow(x, y, width, height);
  for (size_t i = 0; i < lines.size(); ++i)
    toolkit::WriteRow(firstRow + static_cast<int>(i), lines[i]);
}

std::string Bytes(int64_t n) {
  return text::GroupedNumberText(n) + " By";
}

void ShowDetails(const records::DiskRecord& disk) {
  ShowLines(20, 8, 40, 7, 1,
            {" OPIS        : " + disk.name, "",
             " VELICINA    : " + Bytes(records::ShownSize(disk.totalBytes)),
             " ZAUZETO     : " + Bytes(records::UsedBytes(disk)),
             " SLOBODNO    : " + Bytes(records::ShownSize(disk.freeBytes)),
             " SERIJSKI BR.: " + text::GroupedNumberText(static_cast<int32_t>(disk.serial)),
             " MEDIJ       : " + text::DiskKindName(disk.medium)});
  WaitForKey(0);
}

// Over the entries in memory; F1 in the box shows the list's help.
void ShowTotals(const DiskListState& list) {
  const DiskTotals t = SumDisks(list.entries);
  ShowLines(20, 8, 40, 9, 2,
            {" Broj disketa: " + text::GroupedNumberText(t.count), "",
             " Ukupni   format: " + Bytes(t.totalBytes), " Ukupno slobodno: " + Bytes(t.freeBytes),
             " Ukupno  zauzeto: " + Bytes(std::max<int64_t>(t.totalBytes - t.freeBytes, 0)), "",
             " Broj praznih disketa: " + text::GroupedNumberText(t.emptyDisks)});
  WaitForKey(help_viewer::kDiskListTopic);
}

// The change is written over the stored record the entry shows, name included, never over
// another of the same index; the list is loaded again, since other programs may have
// changed the catalogue meanwhile.
void ChangeDisk(DiskListState& list) {
  records::DiskRecord copy = list.Selected();
  if (!entry_forms::DiskEntryForm(copy, 'A', {})) return;
  const records::ChosenOutcome stored = records::ReplaceChosenDisk(list.Selected(), copy);
  if (!stored.found && !stored.fault) {
    toolkit::ShowMessage("GRESKA!!! Taj disk vise nije u katalogu...");
  }
  toolkit::ShowFault(stored.fault, toolkit::FaultPlace::kCatalogue);
  Load(list, copy.index);
}

// A disk that programs still lie on goes only with them, on a second answer; while another
// disk keeps its index, they lie on that one.
void DeleteDisk(DiskListState& list) {
  if (!toolkit::AskYesNo("Da li si siguran da zelis obrisati taj disk??? (D/N):")) return;
  const records::DiskRecord chosen = list.Selected();
  const size_t programs = records::ProgramsLeftWithoutDisk(chosen).size();
  if (programs > 0 && !toolkit::AskYesNo("OPREZ!!! Na disku je programa: " +
                                         text::NumberText(static_cast<int32_t>(programs)) +
                                         ". Obrisati i njih? (D/N):")) {
    return;
  }
  const dos::Fault fault = records::DeleteChosenDisk(chosen, programs > 0).fault;
  toolkit::ShowFault(fault, toolkit::FaultPlace::kCatalogue);
  if (!fault) entry_forms::ForgetRemovedDisks();
  Load(list);
}

// Needs an entry. Each order sorts the load order again, so that equal keys stand as
// loaded; the cursor stays on the disk it was on.
void Sort(DiskListState& list) {
  const Menu menu{
      .x = 25,
      .y = 6,
      .width = 30,
      .title = "      Poredaj diskove ... ",
      .items = {"        PO IMENU", "        PO KAPACITETU", "        PO SLOBODNOM PROSTORU",
                "        PO ZAUZETOM PROSTORU", "        PO SLOBODNOM, UZLAZNO"},
      .helpTopic = help_viewer::kDiskListTopic,
      .background = [&list] {
        DrawFrame();
        DrawRows(list);
      }};
  const int chosen = ChooseFromMenu(menu, list.order ? static_cast<int>(*list.order) - 1 : 0);
  if (chosen < 0) return;
  list.order = static_cast<DiskOrder>(chosen + 1);
  Load(list, list.Selected().index);
}

void Print(const DiskListState& list) {
  PrintList(DiskPrintout(list.entries, config::Config().IME_KATALOGA, PrintDate()), kPrintFile);
}

// Moves of the cursor; false for any other key.
bool Move(DiskListState& list, keys::Code k) {
  if (!toolkit::MoveListCursor(list.at, k, list.Paging())) return false;
  toolkit::ClampListCursor(list.at, list.Paging());  // End in an empty list leaves 0
  return true;
}

// The keys that work on the selected entry; false for any other key.
bool OnEntry(DiskListState& list, keys::Code k,
             const std::function<void(int32_t)>& programsOfDisk) {
  if (k == keys::kEnter) {
    ShowDetails(list.Selected());
  } else if (k == keys::kCtrlEnter) {
    ChangeDisk(list);
    DrawFrame();
  } else if (k == keys::kDel) {
    DeleteDisk(list);
  } else if (k == keys::kSpace) {
    programsOfDisk(list.Selected().index);
    DrawFrame();
  } else if (k == keys::Alt('S')) {
    Sort(list);
  } else if (k == keys::Alt('P')) {
    Print(list);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void DiskList(bool filtered, DiskFilter& filter,
              const std::function<void(int32_t diskIndex)>& programsOfDisk) {
  if (!filtered) filter = DiskFilter{};
  DiskListState list(filter);
  Load(list);
  DrawFrame();
  DrawRows(list);
  toolkit::RunKeyLoop([&](keys::Code k) {
    if (k == keys::kEsc) return false;
    if (Move(list, k)) {
      DrawRows(list);
    } else if (k == keys::kF1) {
      ShowTotals(list);  // F1 in it shows the help over the whole screen
      DrawFrame();
      DrawRows(list);
    } else if (k == keys::kF5) {
      DiskFilterForm(filter, [&list] {
        DrawFrame();
        DrawRows(list);
      });
      list.at = {};
      Load(list);
      DrawFrame();
      DrawRows(list);
    } else if (list.Count() > 0 && OnEntry(list, k, programsOfDisk)) {
      DrawRows(list);
    }
    return true;
  });
  toolkit::FullScreen();
}

void FileSearch() {
  file_search::FileSearchScreen([](const file_index::Match& match) {
    ShowDetails(match.disk);
    return false;
  });
}

}  // namespace lister

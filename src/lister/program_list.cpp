/*
 * Runs the full-screen program list: one key loop sends each key to the panel that has the focus,
 * categories or programs. The key methods change the shared state (filter, loaded programs, scroll
 * positions, page size, layout) and answer whether the whole screen or just the rows need drawing.
 * Walking the tree goes through OpenNode, which puts the category into the filter and loads its
 * programs; changing, deleting and reordering programs load them afresh too. Boxes set a text
 * window of their own, so the full one is put back after them.
 */
#include "lister/program_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/categories/categories.h"
#include "catalogue/forms/program_form.h"
#include "catalogue/forms/record_texts.h"
#include "catalogue/image/session.h"
#include "catalogue/records/store.h"
#include "categories/editor.h"
#include "config/config.h"
#include "help/help.h"
#include "lister/menu.h"
#include "lister/print_pages.h"
#include "lister/print_screen.h"
#include "lister/program_change.h"
#include "lister/program_load.h"
#include "lister/program_rows.h"
#include "lister/program_sort.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace lst {
namespace {

using tk::PutRow;

constexpr int kHelpTopic = 39;
// A page is one less than the rows shown: 10 fills screen rows 13 to 23, 20 fills rows 3 to 23.
constexpr int kSmallPage = 10, kLargePage = 20;
constexpr int kCategoryPage = 8;  // the panel shows top to top + 8
constexpr int kFirstCategoryRow = 3;
constexpr size_t kShownEntryColumns = 79;  // the record number beyond them stays hidden

constexpr uint8_t kNormalAttr = con::Attr(con::kLightGrey, con::kBlack);
constexpr uint8_t kBarAttr = con::Attr(con::kYellow, con::kBlue);
constexpr uint8_t kCategoryAttr = con::Attr(con::kBlack, con::kLightGrey);
constexpr uint8_t kProgramAttr = con::Attr(con::kBlack, con::kCyan);
constexpr uint8_t kSelectedAttr = con::Attr(con::kYellow, con::kBrown);

constexpr const char* kTitle =
    "Ispis programa ...                                         (F1-Help) (ESC-Izlaz)";
constexpr const char* kPrintFile = "PROGRAMI.PRN";  // without a spooler, in the current directory
constexpr const char* kCategoryHeader =
    "Direktorij                           broj programa     duzina ";

// The position in a panel, in entry numbers from 1. The panel shows top to top + page. In an empty
// panel the cursor still stands on 1, so the count must be checked before the cursor is used to
// fetch an entry.
struct Scroll {
  int cursor = 1, top = 1;

  // The movement keys of a panel of count entries and page size page; false for others.
  bool Key(key::Code code, int count, int page) {
    switch (code) {
      case key::kUp:
        if (cursor > 1 && --cursor < top) --top;
        return true;
      case key::kDown:
        // The cursor moves inside the condition: with page 10, top 1 and cursor 11, Down makes it
        // 12, below the last shown entry 11, and top becomes 2.
        if (cursor < count && top + page < ++cursor) ++top;
        return true;
      case key::kPgUp:
        if (cursor > 1) cursor = std::max(cursor - page, 1);
        top = std::min(top, cursor);
        return true;
      case key::kPgDn:
        // The test keeps the cursor at 1 in an empty list, where the minimum would give 0. With 25
        // entries and page 10 the cursor goes from 1 to 11 under top 1, then to 21 with top 11.
        if (cursor <= count) cursor = std::min(cursor + page, count);
        if (top + page < cursor) top = std::max(cursor - page, 1);
        return true;
      case key::kHome:
        if (cursor > 1) cursor = top = 1;
        return true;
      case key::kEnd:
        if (cursor < count) {
          cursor = count;
          // Puts the last entry on the bottom row: 25 entries and page 10 give top 15. A list
          // shorter than a page starts at 1.
          top = std::max(count - page, 1);
        }
        return true;
      default:
        return false;
    }
  }
  // After the list changed: the cursor at most on the last entry, the top following it.
  void Clamp(int count) {
    // The inner maximum keeps the upper bound from falling below the lower one when the list is
    // empty, which std::clamp does not allow.
    cursor = std::clamp(cursor, 1, std::max(count, 1));
    top = std::clamp(top, 1, cursor);
  }
};

// Works on the caller's filter by reference, so it must outlive the screen, and the resets and
// category steps made here are still in it after Run.
class Screen {
 public:
  Screen(ProgramListMode mode, ProgramFilter& filter) : filter_(filter) {
    ctg::EnsureCategoryFile();
    categories_ = ctg::CategoryEntries(0);
    if (mode == ProgramListMode::kBrowse) {
      filter_ = ProgramFilter{};
      filter_.category = 0;
    }
    Load();
    // A selection with no programs keeps the focus on the category panel, where the tree can still
    // be walked.
    if (mode == ProgramListMode::kSelection && Count() > 0) {
      page_ = kLargePage;
      onPrograms_ = true;
    }
  }

  void Run() {
    DrawAll();
    tk::RunKeyLoop([this](key::Code code) {
      if (code == key::kEsc) return false;
      bool all = onPrograms_ ? ProgramKey(code) : CategoryKey(code);
      if (all) {
        DrawAll();
      } else {
        DrawRows();
      }
      return true;
    });
    con::Window(1, 1, con::kColumns, con::kRows);
    tk::SetNormalColours();
  }

 private:
  int Count() const { return static_cast<int>(loaded_.entries.size()); }
  int CategoryCount() const { return static_cast<int>(categories_.entries.size()); }
  // Needs Count() > 0, which the key handling checks. The reference points into loaded_ and does
  // not survive a Load, so callers copy what they need afterwards.
  const cat::ProgramRecord& Selected() const { return loaded_.entries[programs_.cursor - 1]; }
  // Below the root the first entry is "(..)", the way up; the root has no such entry.
  bool OnParentEntry() const { return node_ > 0 && categoriesAt_.cursor == 1; }
  int SelectedNode() const {
    return ctg::EntryRecordNumber(categories_.entries[categoriesAt_.cursor - 1]);
  }

  // ---- Loading and drawing ------------------------------------------------------------

  void Load() {
    // The box is left on the screen; the paths that load all end in DrawAll, which paints over it.
    tk::DrawFramedWindow(30, 11, 20, 3);
    con::GotoXY(1, 2);
    con::Write("  Ucitavam.... ");
    // The positions count from the corner of the box, its window being still set. The flush brings
    // each count to the screen while the load goes on.
    loaded_ = LoadPrograms(filter_, [](int32_t count) {
      con::GotoXY(15, 2);
      con::Write(txt::NumberText(count));
      con::Flush();
    });
    // Each load brings the list's basic order back, so the chosen order has to be applied again
    // here.
    SortPrograms(loaded_.entries, order_);
    con::Window(1, 1, con::kColumns, con::kRows);
    tk::SetNormalColours();
  }
  // A load after a change: the cursor stays where it was, within the list.
  void Reload() {
    Load();
    // When the last of 12 programs was deleted, the cursor moves from 12 to 11.
    programs_.Clamp(Count());
  }

  void DrawAll() {
    con::Window(1, 1, con::kColumns, con::kRows);
    tk::SetNormalColours();
    PutRow(1, kTitle, kNormalAttr);
    // Blanks everything between the title and the bottom bars, because the headers and panels
    // stand on other rows after a change of page size.
    for (int y = 2; y <= 23; ++y) PutRow(y, "", kNormalAttr);
    PutRow(24, " CWD: " + cat::CategoryNameOf(filter_.category), kBarAttr);
    PutRow(25, " (" + TotalText() + ")", kBarAttr);
    PutRow(page_ == kSmallPage ? 12 : 2, ProgramHeader(layout_), kBarAttr);
    if (page_ == kSmallPage) PutRow(2, kCategoryHeader, kBarAttr);
    DrawRows();
  }

  std::string TotalText() const {
    return "BROJ PROGRAMA: " + txt::NumberText(Count()) +
           ", DUZINA: " + txt::GroupedNumberText(loaded_.totalLength) + " By";
  }

  void DrawRows() {
    // The category panel exists only with the small page: entries on rows 3 to 11, the program
    // header on 12, programs from 13. With the large page the programs start on row 3.
    if (page_ == kSmallPage) {
      for (int r = 0; r <= kCategoryPage; ++r) {
        const int item = categoriesAt_.top + r;
        if (item > CategoryCount()) {
          PutRow(kFirstCategoryRow + r, "", kCategoryAttr);
          continue;
        }
        std::string_view entry = categories_.entries[item - 1];
        // The cut hides the record number that SelectedNode reads from the same entry. Only the
        // panel with the focus marks its cursor.
        PutRow(kFirstCategoryRow + r, entry.substr(0, kShownEntryColumns),
               item == categoriesAt_.cursor && !onPrograms_ ? kSelectedAttr : kCategoryAttr);
      }
    }
    const int first = page_ == kSmallPage ? 13 : 3;
    for (int r = 0; r <= page_; ++r) {
      const int item = programs_.top + r;
      if (item > Count()) {
        PutRow(first + r, "", kProgramAttr);
        continue;
      }
      PutRow(first + r, ProgramRow(loaded_.entries[item - 1], layout_),
             item == programs_.cursor && onPrograms_ ? kSelectedAttr : kProgramAttr);
    }
  }

  // ---- The program panel --------------------------------------------------------------

  // Whether the key needs the whole screen drawn again (else only the rows).
  bool ProgramKey(key::Code code) {
    switch (code) {
      case key::kTab:
        // The focus can go to the categories only together with the small page, as the large one
        // leaves no room for their panel.
        onPrograms_ = false;
        page_ = kSmallPage;
        return true;
      case key::kF10:
        page_ = page_ == kSmallPage ? kLargePage : kSmallPage;
        return true;
      case key::kRight:
        layout_ = std::min(layout_ + 1, kLayouts);
        return true;
      case key::kLeft:
        layout_ = std::max(layout_ - 1, 1);
        return true;
      case key::kEnter:
        if (Count() > 0) ShowDetails();
        return true;
      case key::kSpace:
        if (Count() > 0) ShowDisks();
        return true;
      case key::kCtrlEnter:
        if (Count() > 0) ChangeSelected();
        return true;
      case key::kDel:
        if (Count() > 0) DeleteSelected();
        return true;
      case key::kF1:
        hlp::ShowHelp(kHelpTopic);
        return true;
      case key::kF5:
        // Written through the reference, so the selection the caller passed in is reset as well.
        filter_ = ProgramFilter{};
        Reload();
        return true;
      case key::kF9:
        // Changes nothing; the screen is just drawn again.
        return true;
      default:
        if (code == key::Alt('S')) {
          ChooseOrder();
          return true;
        }
        if (code == key::Alt('P')) {
          Print();
          return true;
        }
        // Movement needs only the rows. A key that Scroll does not know ends here too and has no
        // effect.
        programs_.Key(code, Count(), page_);
        return false;
    }
  }

  void ShowDetails() {
    tk::DrawFramedWindow(10, 7, 60, 11);
    con::GotoXY(1, 2);
    for (const std::string& line : ProgramDetails(Selected())) con::WriteLn(line);
    con::ReadKey();
    tk::SetNormalColours();
    con::Window(1, 1, con::kColumns, con::kRows);
  }

  void ShowDisks() {
    if (!dos::FileExists(cfg::CatalogueFilePath(".CSD"))) return;
    const cat::ProgramRecord program = Selected();
    std::vector<cat::DiskRecord> disks;
    // The first disk stands in the program record itself; the links are read only for a program on
    // more than one disk.
    std::vector<int32_t> indexes{program.firstDisk};
    rec::Reading([&] {
      disks = cat::ReadDiskRecords();
      if (program.diskCount > 1) {
        for (int32_t d : DiskLinks::Read().FurtherDisks(program.number)) indexes.push_back(d);
      }
    });
    tk::DrawFramedWindow(4, 6, 74, 15);
    con::SetTextAttr(kBarAttr);
    con::Write(DiskBoxHeader());
    con::ClrEol();
    tk::SetNormalColours();
    con::WriteLn();
    for (int32_t index : indexes) {
      // ".CSD" stands in ascending index: a binary search, as a lookup of the file would.
      auto found =
          std::lower_bound(disks.begin(), disks.end(), index,
                           [](const cat::DiskRecord& d, int32_t i) { return d.index < i; });
      if (found == disks.end() || found->index != index) continue;  // a disk deleted since
      con::Write(DiskRow(*found));
      con::ClrEol();
      con::WriteLn();
    }
    con::ReadKey();
    tk::SetNormalColours();
    con::Window(1, 1, con::kColumns, con::kRows);
  }

  // In the program form, its name as stored; the change goes to the stored program of the
  // same number, and the list is read again whether it was confirmed or not.
  void ChangeSelected() {
    cat::ProgramRecord changed = Selected();
    // The store is tried only after the form was confirmed, so the message appears only when a
    // confirmed change could not be stored, not when the form was left.
    if (cat::ProgramEntryForm(changed, /*save=*/false, /*nameGiven=*/true) &&
        !StoreProgramChange(changed)) {
      tk::ShowMessage("GRESKA!!! Program vise nije u katalogu.");
    }
    Reload();
  }

  // By the program's number; the list is read again, so that what another program changed
  // meanwhile shows too.
  void DeleteSelected() {
    if (!tk::AskYesNo("Da li stvarno zelis obrisati ovaj program? (D/N)?")) return;
    cat::DeleteProgram(Selected().number);
    Reload();
  }

  // Needs an entry; the cursor stays on the program it was on. Equal keys keep the load
  // order, so the list is loaded again and sorted from it.
  void ChooseOrder() {
    if (Count() == 0) return;
    Menu menu{.x = 25,
              .y = 6,
              .width = 30,
              .title = "      Poredaj programe ... ",
              .items = {"        PO IMENU", "        PO IMENU DATOTEKE", "        PO DUZINI",
                        "        PO DATUMU", "        PO VRSTI"},
              .helpTopic = kHelpTopic,
              .background = [this] { DrawAll(); }};
    // The order serves as the item index and the chosen index is cast back to SortOrder, so the
    // items must stand in the sequence of the enum's values. A new order needs its place in both.
    const int chosen = ChooseFromMenu(menu, static_cast<int>(order_));
    if (chosen < 0) return;
    order_ = static_cast<SortOrder>(chosen);
    // Taken before Load, which replaces the entries Selected() refers to.
    const int32_t number = Selected().number;
    Load();
    // Sets a valid position first, for the case that the program is gone from the new list;
    // otherwise the loop moves the cursor to it.
    programs_.Clamp(Count());
    for (int i = 0; i < Count(); ++i) {
      if (loaded_.entries[i].number == number) programs_.cursor = i + 1;
    }
    // The top keeps the cursor on the page.
    if (programs_.cursor < programs_.top || programs_.cursor > programs_.top + page_) {
      // Puts the cursor near the middle: with page 20 and cursor 50 the top becomes 40 and entries
      // 40 to 60 show.
      programs_.top = std::max(programs_.cursor - page_ / 2, 1);
    }
  }

  // The list as it shows, in its layout and order.
  void Print() const {
    PrintedList list{cfg::Config().IME_KATALOGA,
                     "Lista programa",
                     PrintDate(),
                     ProgramHeader(layout_),
                     {},
                     TotalText()};
    // Takes every loaded program, not just the visible page, through the same ProgramRow as the
    // screen; a change to that row format alters the printout too.
    for (const cat::ProgramRecord& p : loaded_.entries) {
      list.rows.push_back(ProgramRow(p, layout_));
    }
    PrintList(list, kPrintFile);
  }

  // ---- The category panel -------------------------------------------------------------

  bool CategoryKey(key::Code code) {
    switch (code) {
      case key::kTab:
        // An empty program panel does not get the focus; the key is ignored.
        if (Count() == 0) return false;
        onPrograms_ = true;
        if (Count() > kSmallPage) page_ = kLargePage;
        return true;
      case key::kEnter:
      case key::kRight:  // on "(..)" too: up to the parent, as in the category editor
        if (CategoryCount() == 0) return false;
        if (OnParentEntry()) {
          StepToParent();
        } else {
          node_ = SelectedNode();
        }
        OpenNode();
        return true;
      case key::kLeft:
        // The root has no parent to step to.
        if (node_ <= 0) return false;
        StepToParent();
        OpenNode();
        return true;
      case key::kIns:
        // Only the entries are read again: the open category, its programs and the cursor stay.
        if (ctg::PromptAddCategory(node_)) RebuildCategories();
        return true;
      case key::kDel:
        DeleteCategory();
        return true;
      case key::kF1:
        hlp::ShowHelp(kHelpTopic);
        return true;
      default:
        if (code == key::Alt('P')) {
          Print();
          return true;
        }
        if (code == key::Alt('R')) {
          if (CategoryCount() == 0 || OnParentEntry()) return false;
          // RenameCategory is given the record number less one, while CategoryEntries and
          // ParentCategory take it unchanged. "(..)" was ruled out above, because it is no
          // category of its own.
          ctg::RenameCategory(SelectedNode() - 1);
          RebuildCategories();
          return true;
        }
        categoriesAt_.Key(code, CategoryCount(), kCategoryPage);
        return false;
    }
  }

  // Only moves the position; the entries, the filter and the programs still belong to the old node
  // until OpenNode runs.
  void StepToParent() {
    node_ = ctg::ParentCategory(node_);
    categoriesAt_ = Scroll{};
  }
  void OpenNode() {
    // Both cursors go back to the first entry, since their old positions referred to other lists.
    categoriesAt_ = Scroll{};
    categories_ = ctg::CategoryEntries(node_);
    // The filter works with the category's id, whereas node_ is its record number; the two must
    // not be mixed.
    filter_.category = categories_.current.id;
    programs_ = Scroll{};
    Load();
  }
  void RebuildCategories() {
    categories_ = ctg::CategoryEntries(node_);
    categoriesAt_.Clamp(CategoryCount());
  }

  void DeleteCategory() {
    if (node_ <= 0) return;
    // Deletes the open category, not the one under the cursor. The count is compared with 1
    // because "(..)" is always among the entries below the root, so more than one means
    // subcategories. The callback moves node_ to the parent, and OpenNode then loads whichever
    // node is current.
    ctg::DeleteCategory(categories_.current.id, CategoryCount() > 1, [this] { StepToParent(); });
    OpenNode();
  }

  ProgramFilter& filter_;
  LoadedPrograms loaded_;
  Scroll programs_;
  int page_ = kSmallPage;
  int layout_ = 2;
  bool onPrograms_ = false;
  SortOrder order_ = SortOrder::kName;
  int node_ = 0;  // record number of the category whose subcategories show; 0 the root
  ctg::CategoryList categories_;
  Scroll categoriesAt_;
};

}  // namespace

// The constructor has already loaded the programs before Run draws the first screen.
void ProgramList(ProgramListMode mode, ProgramFilter& filter) {
  Screen(mode, filter).Run();
}

}  // namespace lst

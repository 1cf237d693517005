/*
 * Shows the catalogue's programs on a full screen, with a category panel above them while the
 * small page is on, and works on them key by key until Esc. Run hands each key to the panel that
 * onPrograms_ names and redraws the whole screen or only the rows, as the panel answers. Both
 * panels meet in filter_: opening a category writes its id there and loads the programs again.
 * Changes to a program go to the stored records first and show through a fresh load.
 */
#include "lister/program_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "catalogue/session/session.h"
#include "category_editor/editor.h"
#include "config/config.h"
#include "entry_forms/program_form.h"
#include "entry_forms/record_texts.h"
#include "help_viewer/help.h"
#include "lister/menu.h"
#include "lister/print_pages.h"
#include "lister/print_screen.h"
#include "lister/program_load.h"
#include "lister/program_rows.h"
#include "lister/program_sort.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/list_cursor.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace lister {
namespace {

using toolkit::PutRow;

// The last row offset, not the number of rows: the small page fills rows 13 to 23 and the large
// one 3 to 23, so both end just above the bars in rows 24 and 25.
constexpr int kSmallPage = 10, kLargePage = 20;
constexpr int kCategoryPage = 8;  // the panel shows top to top + 8
// With offsets 0 to 8 the panel takes rows 3 to 11, right above the small page's program header in
// row 12.
constexpr int kFirstCategoryRow = 3;
constexpr size_t kShownEntryColumns = 79;  // the record number beyond them stays hidden

constexpr uint8_t kNormalAttr = console::Attr(console::kLightGrey, console::kBlack);
constexpr uint8_t kBarAttr = console::Attr(console::kYellow, console::kBlue);
constexpr uint8_t kCategoryAttr = console::Attr(console::kBlack, console::kLightGrey);
constexpr uint8_t kProgramAttr = console::Attr(console::kBlack, console::kCyan);
constexpr uint8_t kSelectedAttr = console::Attr(console::kYellow, console::kBrown);

constexpr const char* kTitle =
    "Ispis programa ...                                         (F1-Help) (ESC-Izlaz)";
constexpr const char* kPrintFile = "PROGRAMI.PRN";  // without a spooler, in the current directory
constexpr const char* kCategoryHeader =
    "Direktorij                           broj programa     duzina ";

// Cursors and tops count from 1, so an entry is found at cursor - 1. The panel with the keys shows
// the highlighted row; the category panel is drawn only with the small page, so whatever gives it
// the keys must set that page too.
class Screen {
 public:
  // A list only reads: without a category file the tree has no categories.
  Screen(ProgramListMode mode, ProgramFilter& filter) : filter_(filter) {
    categories_ = category_tree::CategoryEntries(0);
    if (mode == ProgramListMode::kBrowse) {
      // Browsing starts at the root category whatever the caller passed in; this writes through
      // the reference into the caller's filter, and must come before Load reads it.
      filter_ = ProgramFilter{};
      filter_.category = 0;
    }
    Load();
    // A selection opens straight on its programs; when it found none, the keys stay with the
    // category panel.
    if (mode == ProgramListMode::kSelection && Count() > 0) {
      page_ = kLargePage;
      onPrograms_ = true;
    }
  }

  void Run() {
    DrawAll();
    toolkit::RunKeyLoop([this](keys::Code code) {
      if (code == keys::kEsc) return false;
      // True when the key changed more than the rows, such as a header, the page size or a box
      // drawn over the screen.
      bool all = onPrograms_ ? ProgramKey(code) : CategoryKey(code);
      if (all) {
        DrawAll();
      } else {
        DrawRows();
      }
      return true;
    });
    toolkit::FullScreen();
  }

 private:
  int Count() const { return static_cast<int>(loaded_.entries.size()); }
  int CategoryCount() const { return static_cast<int>(categories_.entries.size()); }
  // Needs Count() > 0. The reference points into loaded_ and is of no use after the next Load, so
  // callers copy what they need beyond it.
  const records::ProgramRecord& Selected() const { return loaded_.entries[programs_.cursor - 1]; }
  // Below the root the first entry is "(..)", the way up, and no category of its own.
  bool OnParentEntry() const { return node_ > 0 && categoriesAt_.cursor == 1; }
  int SelectedNode() const {
    return category_tree::EntryRecordNumber(categories_.entries[categoriesAt_.cursor - 1]);
  }
  // The program panel pages by its page size, the category panel by 8.
  toolkit::ListPaging ProgramPaging() const {
    // Built anew for each use, as a load changes the count and Tab and F10 change the page.
    return {.count = Count(), .span = page_, .step = page_};
  }
  toolkit::ListPaging CategoryPaging() const {
    return {.count = CategoryCount(), .span = kCategoryPage, .step = kCategoryPage};
  }

  // ---- Loading and drawing ------------------------------------------------------------

  void Load() {
    toolkit::DrawFramedWindow(30, 11, 20, 3);
    console::GotoXY(1, 2);
    console::Write("  Ucitavam.... ");
    loaded_ = LoadPrograms(filter_, [](int32_t count) {
      // Column 15 follows the 14 characters of the text above, so each count is written over the
      // one before.
      console::GotoXY(15, 2);
      console::Write(text::NumberText(count));
      console::Flush();
    });
    // Each load sorts again, so the chosen order lasts through every reload.
    SortPrograms(loaded_.entries, order_);
    toolkit::FullScreen();
  }
  // A load after a change: the cursor stays where it was, within the list.
  void Reload() {
    Load();
    toolkit::ClampListCursor(programs_, ProgramPaging());
  }

  void DrawAll() {
    toolkit::FullScreen();
    PutRow(1, kTitle, kNormalAttr);
    for (int y = 2; y <= 23; ++y) PutRow(y, "", kNormalAttr);
    PutRow(24, " CWD: " + entry_forms::CategoryNameOf(filter_.category), kBarAttr);
    PutRow(25, " (" + TotalText() + ")", kBarAttr);
    PutRow(page_ == kSmallPage ? 12 : 2, ProgramHeader(layout_), kBarAttr);
    if (page_ == kSmallPage) PutRow(2, kCategoryHeader, kBarAttr);
    DrawRows();
  }

  std::string TotalText() const { return ProgramTotalText(Count(), loaded_.totalLength); }

  void DrawRows() {
    if (page_ == kSmallPage) {
      // The bound is inclusive: nine rows, top to top + 8. Rows past the last entry are still
      // painted, to clear what stood there.
      for (int r = 0; r <= kCategoryPage; ++r) {
        const int item = categoriesAt_.top + r;
        if (item > CategoryCount()) {
          PutRow(kFirstCategoryRow + r, "", kCategoryAttr);
          continue;
        }
        std::string_view entry = categories_.entries[item - 1];
        // The cut hides the record number that SelectedNode reads from the same entry.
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
  bool ProgramKey(keys::Code code) {
    switch (code) {
      case keys::kTab:
        // The category panel needs the small page to be seen, so the two are set together.
        onPrograms_ = false;
        page_ = kSmallPage;
        return true;
      case keys::kF10:
        page_ = page_ == kSmallPage ? kLargePage : kSmallPage;
        return true;
      case keys::kRight:
        layout_ = std::min(layout_ + 1, kLayouts);
        return true;
      case keys::kLeft:
        layout_ = std::max(layout_ - 1, 1);
        return true;
      case keys::kEnter:
        if (Count() > 0) ShowDetails();
        return true;
      case keys::kSpace:
        if (Count() > 0) ShowDisks();
        return true;
      case keys::kCtrlEnter:
        if (Count() > 0) ChangeSelected();
        return true;
      case keys::kDel:
        if (Count() > 0) DeleteSelected();
        return true;
      case keys::kF1:
        help_viewer::ShowHelp(help_viewer::kProgramListTopic);
        return true;
      case keys::kF5:
        // Back to the default filter, without the category 0 that browsing starts with; node_ and
        // the category panel stay where they were.
        filter_ = ProgramFilter{};
        Reload();
        return true;
      // Changes nothing; the answer alone has the whole screen drawn again.
      case keys::kF9:
        return true;
      default:
        if (code == keys::Alt('S')) {
          ChooseOrder();
          return true;
        }
        if (code == keys::Alt('P')) {
          Print();
          return true;
        }
        // What is left is tried as a cursor move, for which drawing the rows is enough.
        toolkit::MoveListCursor(programs_, code, ProgramPaging());
        return false;
    }
  }

  void ShowDetails() {
    toolkit::DrawFramedWindow(10, 7, 60, 11);
    console::GotoXY(1, 2);
    for (const std::string& line : ProgramDetails(Selected())) console::WriteLn(line);
    console::ReadKey();
    toolkit::FullScreen();
  }

  void ShowDisks() {
    if (!dos::FileExists(config::CatalogueFilePath(".CSD"))) return;
    const records::ProgramRecord program = Selected();
    std::vector<records::DiskRecord> disks;
    // The program's record holds only its first disk; the others come from the links, read just
    // when diskCount says there are more.
    std::vector<int32_t> indexes{program.firstDisk};
    // Both reads stand in one Reading call, while drawing and the wait for a key stay outside it.
    session::Reading([&] {
      disks = records::ReadDiskRecords();
      if (program.diskCount > 1) {
        for (int32_t d : DiskLinks::Read().FurtherDisks(program.number)) indexes.push_back(d);
      }
    });
    toolkit::DrawFramedWindow(4, 6, 74, 15);
    console::SetTextAttr(kBarAttr);
    console::Write(DiskBoxHeader());
    console::ClrEol();
    toolkit::SetNormalColours();
    console::WriteLn();
    for (int32_t index : indexes) {
      // ".CSD" stands in ascending index: a binary search, as a lookup of the file would.
      auto found =
          std::lower_bound(disks.begin(), disks.end(), index,
                           [](const records::DiskRecord& d, int32_t i) { return d.index < i; });
      // lower_bound gives the first disk whose index is not below the one sought: among 2, 5 and 9
      // a search for 6 stops at 9, so the index is compared as well.
      if (found == disks.end() || found->index != index) continue;  // a disk deleted since
      console::Write(DiskRow(*found));
      console::ClrEol();
      console::WriteLn();
    }
    console::ReadKey();
    toolkit::FullScreen();
  }

  // In the program form, its name as stored; the change goes to the stored program the
  // entry shows (never another of the same number), and the list is read again whether
  // it was confirmed or not.
  void ChangeSelected() {
    // The form works on a copy, since Selected() must still give the old record, by which
    // ReplaceChosenProgram finds the stored one.
    records::ProgramRecord changed = Selected();
    if (entry_forms::ProgramEntryForm(changed, {.nameGiven = true, .chooseFirstDisk = true})) {
      const records::ChosenOutcome stored = records::ReplaceChosenProgram(Selected(), changed);
      // Only a program missing without a fault gets this message; a fault is handed to ShowFault
      // below.
      if (!stored.found && !stored.fault) {
        toolkit::ShowMessage("GRESKA!!! Program vise nije u katalogu.");
      }
      toolkit::ShowFault(stored.fault, toolkit::FaultPlace::kCatalogue);
    }
    Reload();
  }

  // The program the entry shows; the list is read again, so that what another program
  // changed meanwhile shows too.
  void DeleteSelected() {
    if (!toolkit::AskYesNo("Da li stvarno zelis obrisati ovaj program? (D/N)?")) return;
    toolkit::ShowFault(records::DeleteChosenProgram(Selected()).fault,
                       toolkit::FaultPlace::kCatalogue);
    Reload();
  }

  // Needs an entry; the cursor stays on the program it was on. Equal keys keep the load
  // order, so the list is loaded again and sorted from it.
  void ChooseOrder() {
    if (Count() == 0) return;
    // The items must stand in the order of SortOrder's values, because the index is cast from and
    // to it below.
    Menu menu{.x = 25,
              .y = 6,
              .width = 30,
              .title = "      Poredaj programe ... ",
              .items = {"        PO IMENU", "        PO IMENU DATOTEKE", "        PO DUZINI",
                        "        PO DATUMU", "        PO VRSTI"},
              .helpTopic = help_viewer::kProgramListTopic,
              .background = [this] { DrawAll(); }};
    const int chosen = ChooseFromMenu(menu, static_cast<int>(order_));
    // Esc leaves order, list and cursor as they are. The menu has no keys of its own, so any other
    // result is an item.
    if (chosen < 0) return;
    order_ = static_cast<SortOrder>(chosen);
    // Noted before Load replaces the entries, after which Selected() would give whatever program
    // came to the cursor's place.
    const int32_t number = Selected().number;
    Load();
    toolkit::ClampListCursor(programs_, ProgramPaging());
    // When the program is no longer in the list, the clamped cursor stays; when several entries
    // share the number, the last one gets it.
    for (int i = 0; i < Count(); ++i) {
      if (loaded_.entries[i].number == number) programs_.cursor = i + 1;
    }
    // The top keeps the cursor on the page.
    if (programs_.cursor < programs_.top || programs_.cursor > programs_.top + page_) {
      // Puts the cursor about mid-page: with the large page, cursor 50 gives top 40 and rows 40 to
      // 60, while cursor 4 would give -6 and is held at 1.
      programs_.top = std::max(programs_.cursor - page_ / 2, 1);
    }
  }

  // The list as it shows, in its layout and order, with each program's first disk.
  void Print() const {
    // The disk records are read at the time of printing, as the screen keeps none.
    PrintList(ProgramPrintout(loaded_.entries, layout_, records::ReadDiskRecords(),
                              config::Config().IME_KATALOGA, PrintDate()),
              kPrintFile);
  }

  // ---- The category panel -------------------------------------------------------------

  bool CategoryKey(keys::Code code) {
    switch (code) {
      case keys::kTab:
        // Without programs there is nothing for the other panel's cursor to stand on.
        if (Count() == 0) return false;
        onPrograms_ = true;
        // Ten programs or fewer keep the small page, and with it the categories in view.
        if (Count() > kSmallPage) page_ = kLargePage;
        return true;
      case keys::kEnter:
      case keys::kRight:  // on "(..)" too: up to the parent, as in the category editor
        if (CategoryCount() == 0) return false;
        if (OnParentEntry()) {
          StepToParent();
        } else {
          // Set before OpenNode, which reads the new node's entries and with them replaces the
          // list SelectedNode looks into.
          node_ = SelectedNode();
        }
        OpenNode();
        return true;
      case keys::kLeft:
        if (node_ <= 0) return false;
        StepToParent();
        OpenNode();
        return true;
      case keys::kIns:
        if (category_editor::PromptAddCategory(node_)) RebuildCategories();
        return true;
      case keys::kDel:
        DeleteCategory();
        return true;
      case keys::kF1:
        help_viewer::ShowHelp(help_viewer::kProgramListTopic);
        return true;
      default:
        if (code == keys::Alt('P')) {
          Print();
          return true;
        }
        if (code == keys::Alt('R')) {
          // "(..)" cannot be renamed, and an empty list has no entry to read.
          if (CategoryCount() == 0 || OnParentEntry()) return false;
          // The argument is the record number less one: record 5 goes in as 4.
          category_editor::RenameCategory(SelectedNode() - 1);
          RebuildCategories();
          return true;
        }
        toolkit::MoveListCursor(categoriesAt_, code, CategoryPaging());
        return false;
    }
  }

  // Moves node_ only; the lists still show the old category until OpenNode runs, so each use must
  // be followed by it.
  void StepToParent() {
    node_ = category_tree::ParentCategory(node_);
    categoriesAt_ = toolkit::ListCursor{};
  }
  // Shows the category node_ points to, with its programs. The order matters: the entries bring
  // current.id, the filter takes that id (node_ is a record number, not an id), and Load reads the
  // filter. Both cursors start afresh, as their old places belong to other lists.
  void OpenNode() {
    categoriesAt_ = toolkit::ListCursor{};
    categories_ = category_tree::CategoryEntries(node_);
    filter_.category = categories_.current.id;
    programs_ = toolkit::ListCursor{};
    Load();
  }
  // For a category added or renamed: the cursor keeps its place within the list, and the programs
  // are not loaded again.
  void RebuildCategories() {
    categories_ = category_tree::CategoryEntries(node_);
    toolkit::ClampListCursor(categoriesAt_, CategoryPaging());
  }

  // Deletes the category that is open, not the one under the cursor; at the root there is none to
  // delete.
  void DeleteCategory() {
    if (node_ <= 0) return;
    // Below the root "(..)" is always counted, so more than 1 means subcategories: a single one
    // makes 2. The editor gets the step to the parent as a callback; if it does not call it, node_
    // stays and OpenNode just reads the same category again.
    category_editor::DeleteCategory(categories_.current.id, CategoryCount() > 1,
                                    [this] { StepToParent(); });
    OpenNode();
  }

  // The caller's own filter: the category opened last, or the defaults after F5, remain in it when
  // the screen closes.
  ProgramFilter& filter_;
  LoadedPrograms loaded_;
  toolkit::ListCursor programs_;
  int page_ = kSmallPage;
  int layout_ = kStartLayout;
  bool onPrograms_ = false;
  SortOrder order_ = SortOrder::kName;
  int node_ = 0;  // record number of the category whose subcategories show; 0 the root
  category_tree::CategoryList categories_;
  toolkit::ListCursor categoriesAt_;
};

}  // namespace

void ProgramList(ProgramListMode mode, ProgramFilter& filter) {
  Screen(mode, filter).Run();
}

}  // namespace lister

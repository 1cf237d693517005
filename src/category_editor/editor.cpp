// The category editor: a full screen listing the subcategories of the category the user is
// in, with keys to walk the tree, add, delete and rename categories, and to choose one.
#include "category_editor/editor.h"

#include <algorithm>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "help_viewer/help.h"
#include "platform/console/console.h"
#include "platform/keys/keys.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/list_cursor.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace category_editor {

namespace {

using toolkit::PutRow;

constexpr int kFirstListRow = 4;
// DrawList paints items at.top to at.top + 18 in screen rows 4 to 22. kPage is the distance from
// the first to the last of them, so it must stay one less than kListRows.
constexpr int kListRows = 19;
constexpr int kPage = 18;
constexpr int kShownColumns = 79;

constexpr uint8_t kTitleAttr = console::Attr(console::kLightGrey, console::kBlack);
constexpr uint8_t kBarAttr = console::Attr(console::kYellow, console::kCyan);
constexpr uint8_t kListAttr = console::Attr(console::kLightGrey, console::kBlue);
constexpr uint8_t kSelectedAttr = console::Attr(console::kYellow, console::kBrown);

constexpr const char* kTitle =
    "EDITOR VRSTA...                                           (F1-Help)";
constexpr const char* kHeader = "Direktorij                           broj programa     duzina ";

// The state of one run of the screen. node is a category record number, 0 at the top level; at
// counts entries from 1; list is what the last Rebuild read, so every change of the catalogue or
// of node must be followed by Rebuild before the next draw.
struct Editor {
  int node = 0;
  toolkit::ListCursor at;
  category_tree::CategoryList list;

  int Count() const { return static_cast<int>(list.entries.size()); }
  // Below the top level the first entry is the way up, not a subcategory, so it has no record of
  // its own to rename.
  bool OnParentEntry() const { return node > 0 && at.cursor == 1; }
  // Needs a non-empty list and the cursor on a real subcategory; Enter and Rename check both
  // first.
  int SelectedNumber() const {
    return category_tree::EntryRecordNumber(list.entries[at.cursor - 1]);
  }
  // End sets the last page even from the last entry.
  toolkit::ListPaging Paging() const {
    return {.count = Count(), .span = kPage, .step = kPage, .endAlwaysAligns = true};
  }

  void Open(int newNode) {
    node = newNode;
    // The old position belongs to another list, so it starts afresh before Rebuild fits it to the
    // new one.
    at = {};
    Rebuild();
  }
  void Rebuild() {
    list = category_tree::CategoryEntries(node);
    // The new list may be shorter than the old one, so the cursor is brought back into it before
    // anything indexes entries with it.
    toolkit::ClampListCursor(at, Paging());
    toolkit::ShowListCursor(at, Paging());
  }

  void DrawList() const {
    for (int row = 0; row < kListRows; ++row) {
      int item = at.top + row;
      if (item > Count()) {
        // Rows past the last entry are still painted, so that the list's background reaches down
        // to row 22.
        PutRow(kFirstListRow + row, "", kListAttr);
        continue;
      }
      std::string_view entry = list.entries[item - 1];
      PutRow(kFirstListRow + row, entry.substr(0, kShownColumns),
             item == at.cursor ? kSelectedAttr : kListAttr);
    }
  }
  void DrawScreen() const {
    toolkit::ClearFullScreen();
    toolkit::HideCursor();
    PutRow(1, kTitle, kTitleAttr);
    PutRow(2, kHeader, kBarAttr);
    // Negative totals are shown as 0: a programCount of -1 prints "BP: 0".
    PutRow(24,
           "DIR: " + list.current.name +
               ",  BP: " + text::NumberText(std::max(list.current.programCount, 0)) +
               ",  D: " + text::GroupedNumberText(std::max(list.current.totalLength, 0)) + " By",
           kBarAttr);
    DrawList();
  }

  void Enter() {
    if (Count() == 0) return;
    Open(OnParentEntry() ? category_tree::ParentCategory(node) : SelectedNumber());
  }
  void Insert() {
    if (PromptAddCategory(node)) Rebuild();
  }
  void Delete() {
    if (node <= 0) return;
    // The parent entry counts too: a category without subcategories has Count() 1, so only a count
    // above 1 means that it has some. The top level, which lacks that entry, has already returned.
    DeleteCategory(list.current.id, Count() > 1, [this] {
      node = category_tree::ParentCategory(node);
      at = {};
    });
    // Runs after a refusal as well, which also picks up what other programs changed meanwhile.
    Rebuild();
  }
  void Rename() {
    if (Count() == 0 || OnParentEntry()) return;
    // Record numbers count from 1 and positions from 0: record 5 is position 4.
    RenameCategory(SelectedNumber() - 1);
    Rebuild();
  }
};

}  // namespace

bool DeleteCategory(uint16_t id, bool hasSubcategories, const std::function<void()>& stepToParent) {
  constexpr const char* kHoldsPrograms = "GRESKA!!! U direktoriju ima programa!!!";
  if (hasSubcategories) {
    toolkit::ShowMessage("GRESKA!!! Direktorij nije prazan!!!");
    return false;
  }
  if (records::CategoryHoldsPrograms(id)) {
    toolkit::ShowMessage(kHoldsPrograms);
    return false;
  }
  if (!toolkit::AskYesNo("OPREZ!!! Da li si siguran da zelis obrisati ovaj direktorij? (D/N)?")) {
    return false;
  }
  // Another program may have filed a program there or moved the records meanwhile.
  bool deleted = false;
  dos::Fault fault;
  {
    // The question was asked before this point, so the catalogue is not held while the user
    // thinks. The block ends the change before a message box waits for a key.
    records::CatalogueChange change;
    // Looked up again by id, since a record number taken before the question may now belong to
    // another category.
    int at = category_tree::CategoryRecordNumber(id);
    deleted = at > 0 && !records::CategoryHoldsPrograms(id);
    if (deleted) {
      stepToParent();  // the parent's number is found before the records move up
      category_tree::DeleteCategoryRecord(at - 1);
    }
    fault = change.Commit();
  }
  if (fault) {
    toolkit::ShowFault(fault, toolkit::FaultPlace::kCatalogue);  // the category stays
    return false;
  }
  if (!deleted) toolkit::ShowMessage(kHoldsPrograms);
  return deleted;
}

void RenameCategory(int position) {
  // The present name is put into the prompt to be edited; after Esc nothing is stored.
  std::string name = category_tree::CategoryNameAt(position);
  if (toolkit::PromptLine("Unesi novo ime: ", category_tree::kCategoryNameCapacity, name)) {
    toolkit::ShowFault(category_tree::StoreCategoryName(position, name),
                       toolkit::FaultPlace::kCatalogue);
  }
}

bool PromptAddCategory(int node) {
  std::string name;
  if (!toolkit::PromptLine("Unesi ime novog direktorija: ", category_tree::kCategoryNameCapacity,
                           name))
    return false;
  dos::Fault fault = category_tree::AddCategory(name, node);
  toolkit::ShowFault(fault, toolkit::FaultPlace::kCatalogue);
  return !fault;
}

int32_t ChooseCategory(uint16_t startId) {
  Editor editor;
  editor.Open(category_tree::CategoryRecordNumber(startId));
  editor.DrawScreen();
  int32_t result = -1;
  // The handler gives true to go on and false to leave the screen.
  toolkit::RunKeyLoop([&](keys::Code code) {
    switch (code) {
      case keys::kEnter:
        editor.Enter();
        break;
      case keys::kRight:
        editor.Enter();
        break;  // on "(..)" too: up to the parent
      case keys::kLeft:
        if (editor.node > 0) editor.Open(category_tree::ParentCategory(editor.node));
        break;
      case keys::kIns:
        editor.Insert();
        break;
      case keys::kDel:
        editor.Delete();
        break;
      case keys::Alt('R'):
        editor.Rename();
        break;
      case keys::kCtrlEnter:
        // The category whose contents are listed is chosen, not the highlighted entry.
        result = editor.list.current.id;
        return false;
      case keys::kF1:
        help_viewer::ShowHelp(help_viewer::kCategoryEditorTopic);
        break;
      case keys::kEsc:
        return false;
      default:
        // A key that moves nothing skips the redraw below.
        if (!toolkit::MoveListCursor(editor.at, code, editor.Paging())) return true;
    }
    editor.DrawScreen();
    return true;
  });
  return result;
}

}  // namespace category_editor

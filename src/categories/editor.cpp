// The category editor: a full screen listing the subcategories of the category the user is
// in, with keys to walk the tree, add, delete and rename categories, and to choose one.
#include "categories/editor.h"

#include <algorithm>

#include "catalogue/categories/categories.h"
#include "catalogue/records/store.h"
#include "help/help.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace ctg {

namespace {

using tk::PutRow;

constexpr int kHelpTopic = 43;
constexpr int kFirstListRow = 4;
constexpr int kListRows = 19;
// One less than the rows shown, so it is also the furthest the selection may stand below top.
constexpr int kPage = 18;
constexpr int kShownColumns = 79;

constexpr uint8_t kTitleAttr = con::Attr(con::kLightGrey, con::kBlack);
constexpr uint8_t kBarAttr = con::Attr(con::kYellow, con::kCyan);
constexpr uint8_t kListAttr = con::Attr(con::kLightGrey, con::kBlue);
constexpr uint8_t kSelectedAttr = con::Attr(con::kYellow, con::kBrown);

constexpr const char* kTitle =
    "EDITOR VRSTA...                                           (F1-Help)";
constexpr const char* kHeader = "Direktorij                           broj programa     duzina ";

// The state of the screen: node is the record number of the category the user is in, 0 at the
// root, and list holds its entries. selection and top count entries from 1. After node or the
// stored categories change, Rebuild must run before the list is used again.
struct Editor {
  int node = 0;
  int selection = 1;
  int top = 1;
  CategoryList list;

  int Count() const { return static_cast<int>(list.entries.size()); }
  bool OnParentEntry() const { return node > 0 && selection == 1; }
  // Needs a non-empty list; on an empty one selection is still 1 and names no entry, so callers
  // check Count() first.
  int SelectedNumber() const { return EntryRecordNumber(list.entries[selection - 1]); }

  void Open(int newNode) {
    node = newNode;
    selection = top = 1;
    Rebuild();
  }
  void Rebuild() {
    list = CategoryEntries(node);
    // The inner max keeps the upper bound at 1 for an empty list, as std::clamp needs bounds in
    // order. selection is settled before top, whose bounds depend on it.
    selection = std::clamp(selection, 1, std::max(Count(), 1));
    // With selection 30, top must lie between 12 and 30, which keeps the selection within the 19
    // rows.
    top = std::clamp(top, std::max(selection - kPage, 1), selection);
  }

  void DrawList() const {
    for (int row = 0; row < kListRows; ++row) {
      int item = top + row;
      if (item > Count()) {
        PutRow(kFirstListRow + row, "", kListAttr);
        continue;
      }
      std::string_view entry = list.entries[item - 1];
      PutRow(kFirstListRow + row, entry.substr(0, kShownColumns),
             item == selection ? kSelectedAttr : kListAttr);
    }
  }
  void DrawScreen() const {
    con::Window(1, 1, con::kColumns, con::kRows);
    tk::SetNormalColours();
    con::ClrScr();
    tk::HideCursor();
    PutRow(1, kTitle, kTitleAttr);
    PutRow(2, kHeader, kBarAttr);
    PutRow(24,
           "DIR: " + list.current.name + ",  BP: " + txt::NumberText(list.current.programCount) +
               ",  D: " + txt::GroupedNumberText(list.current.totalLength) + " By",
           kBarAttr);
    DrawList();
  }

  // Scrolls only as far as needed: page down from entry 1 selects 19 with top still 1, and the
  // next one selects 37 with top 19.
  void MoveBy(int delta) {
    selection = std::clamp(selection + delta, 1, std::max(Count(), 1));
    if (selection < top) top = selection;
    if (selection > top + kPage) top = std::max(selection - kPage, 1);
  }
  void ToEnd() {
    selection = std::max(Count(), 1);
    top = std::max(Count() - kPage, 1);
  }

  void Enter() {
    if (Count() == 0) return;
    Open(OnParentEntry() ? ParentCategory(node) : SelectedNumber());
  }
  void Insert() {
    if (PromptAddCategory(node)) Rebuild();
  }
  void Delete() {
    if (node <= 0) return;
    // Below the root the first entry leads to the parent, so only a count above 1 means
    // subcategories. The callback moves node up while the record that names the parent still
    // exists.
    DeleteCategory(list.current.id, Count() > 1, [this] {
      node = ParentCategory(node);
      selection = top = 1;
    });
    Rebuild();
  }
  void Rename() {
    if (Count() == 0 || OnParentEntry()) return;
    // Record numbers count from 1, positions in the file from 0.
    RenameCategory(SelectedNumber() - 1);
    Rebuild();
  }
};

}  // namespace

// Gives true only when the record was removed. The checks before the question merely spare the
// user a pointless one; the check made inside the change decides.
bool DeleteCategory(uint16_t id, bool hasSubcategories, const std::function<void()>& stepToParent) {
  constexpr const char* kHoldsPrograms = "GRESKA!!! U direktoriju ima programa!!!";
  if (hasSubcategories) {
    tk::ShowMessage("GRESKA!!! Direktorij nije prazan!!!");
    return false;
  }
  if (cat::CategoryHoldsPrograms(id)) {
    tk::ShowMessage(kHoldsPrograms);
    return false;
  }
  if (!tk::AskYesNo("OPREZ!!! Da li si siguran da zelis obrisati ovaj direktorij? (D/N)?")) {
    return false;
  }
  // Another program may have filed a program there or moved the records meanwhile.
  bool deleted = false;
  {
    cat::CatalogueChange change;
    int at = CategoryRecordNumber(id);
    // Record number 0 means the id is no longer in the file.
    if (at > 0 && !cat::CategoryHoldsPrograms(id)) {
      // Must come before the removal, since the editor's callback looks up the parent through this
      // category's record.
      stepToParent();
      DeleteCategoryRecord(at - 1);
      deleted = true;
    }
    change.Commit();
  }
  // Stands after the block so that the change has ended, and other programs can go on, before the
  // message appears.
  if (!deleted) tk::ShowMessage(kHoldsPrograms);
  return deleted;
}

void RenameCategory(int position) {
  std::string name = CategoryNameAt(position);
  if (tk::PromptLine("Unesi novo ime: ", kCategoryNameCapacity, name)) {
    StoreCategoryName(position, name);
  }
}

bool PromptAddCategory(int node) {
  std::string name;
  if (!tk::PromptLine("Unesi ime novog direktorija: ", kCategoryNameCapacity, name)) return false;
  AddCategory(name, node);
  return true;
}

// Returns the id of the chosen category, or -1 when the user leaves with Esc. In the key handler,
// false ends the loop, break leads to a redraw, and an unknown key returns true without one.
int32_t ChooseCategory(uint16_t startId) {
  EnsureCategoryFile();
  Editor editor;
  editor.Open(CategoryRecordNumber(startId));
  editor.DrawScreen();
  int32_t result = -1;
  tk::RunKeyLoop([&](key::Code code) {
    switch (code) {
      case key::kUp:
        editor.MoveBy(-1);
        break;
      case key::kDown:
        editor.MoveBy(1);
        break;
      case key::kPgUp:
        editor.MoveBy(-kPage);
        break;
      case key::kPgDn:
        editor.MoveBy(kPage);
        break;
      case key::kHome:
        editor.selection = editor.top = 1;
        break;
      case key::kEnd:
        editor.ToEnd();
        break;
      case key::kEnter:
        editor.Enter();
        break;
      case key::kRight:
        editor.Enter();
        break;  // on "(..)" too: up to the parent
      case key::kLeft:
        if (editor.node > 0) editor.Open(ParentCategory(editor.node));
        break;
      case key::kIns:
        editor.Insert();
        break;
      case key::kDel:
        editor.Delete();
        break;
      case key::Alt('R'):
        editor.Rename();
        break;
      case key::kCtrlEnter:
        // Chooses the category the user is in, not the highlighted entry; a subcategory has to be
        // entered first.
        result = editor.list.current.id;
        return false;
      case key::kF1:
        hlp::ShowHelp(kHelpTopic);
        break;
      case key::kEsc:
        return false;
      default:
        return true;
    }
    editor.DrawScreen();
    return true;
  });
  return result;
}

}  // namespace ctg

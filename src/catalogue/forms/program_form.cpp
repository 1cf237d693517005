// The program form: a window of fourteen rows with five items to choose from.
#include "catalogue/forms/program_form.h"

#include "catalogue/categories/categories.h"
#include "catalogue/forms/form_items.h"
#include "catalogue/forms/record_texts.h"
#include "catalogue/records/store.h"
#include "categories/editor.h"
#include "config/config.h"
#include "platform/console/console.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace cat {
namespace {

// The order is that of the rows on screen: MoveSelection walks these numbers one by one between
// kNameItem and kStoreItem.
constexpr int kNameItem = 1, kLengthItem = 2, kDescriptionItem = 3, kCategoryItem = 4,
              kStoreItem = 5;
constexpr uint8_t kNameMax = 30, kLengthDigits = 10, kDescriptionMax = 40;  // 2147483647
// The leads of the editable text rows are 15 characters long, so their fields begin in column 16.
// A lead of another length would put the editor beside the drawn text.
constexpr int kFieldColumn = 16;

// The names behind the record's numbers, looked up once and again after a new category.
struct Shown {
  std::string disk, category, archive;
};

// The texts are cut here, once, to what their rows have room for; DrawForm then pads the category
// to the same 40 characters, so its highlight has a constant width.
Shown Look(const ProgramRecord& p) {
  return {txt::Cut(DiskNameOf(p.firstDisk, "<Nije upisana>"), 20),
          txt::Cut(CategoryNameOf(p.category), 40), txt::Cut(ArchiveNameOf(p.archive), 30)};
}

void Line(int row, std::string_view text) {
  con::GotoXY(1, row);
  con::Write(text);
}

void DrawWindow() {
  tk::DrawFramedWindow(10, 5, 60, 14);
  tk::SetNormalColours();
  con::ClrScr();
  con::TextColor(con::kLightGrey);
  con::TextBackground(con::kBlue);
  tk::WriteRow(1, " Upis programa u katalog...  ");
  tk::SetNormalColours();
}

void DrawForm(const ProgramRecord& p, const Shown& shown, int selected) {
  ItemRow(3, selected == kNameItem, " Ime programa: ", txt::SpacePaddedRight(p.name, kNameMax));
  Line(4, " Ime datoteke: " + ProgramFileText(p));
  Line(5, " Prva disketa: " + shown.disk);
  Line(6, " Broj disketa: " + txt::NumberText(p.diskCount));
  ItemRow(7, selected == kLengthItem,
          " Duzina      : ", txt::SpacePaddedRight(txt::GroupedNumberText(p.length), 10));
  ItemRow(8, selected == kDescriptionItem,
          " Opis        : ", txt::SpacePaddedRight(p.description, kDescriptionMax));
  ItemRow(9, selected == kCategoryItem,
          " Vrsta       : ", txt::SpacePaddedRight(shown.category, 40));
  Line(10, " Datum       : " + txt::StampText(p.stamp));
  Line(11, " Arhiva      : " + shown.archive);
  ItemRow(13, selected == kStoreItem, std::string(17, ' '), " ZAVI PROGRAMA U KATALOG ");
}

// Edits a copy, so the field keeps its old text unless EditLine returns true. The row must be the
// one DrawForm uses for that field.
void EditText(int row, uint8_t max, std::string& field) {
  std::string text = field;
  con::GotoXY(kFieldColumn, row);
  if (tk::EditLine(0, max, text)) field = text;
}

void EditLength(ProgramRecord& p) {
  tk::SetNormalColours();
  con::GotoXY(kFieldColumn, 7);
  // The form shows the length grouped, but it is edited as plain digits. The old text is cleared
  // first because it can be longer: 1234567 takes seven columns plain and more with its
  // separators.
  con::ClrEol();
  std::string text = txt::NumberText(p.length);
  if (tk::EditLine(0, kLengthDigits, text)) p.length = txt::TextNumber(text);
}

void ChooseProgramCategory(ProgramRecord& p, Shown& shown) {
  int32_t chosen = ctg::ChooseCategory(static_cast<uint16_t>(p.category));
  // A negative result means nothing was chosen: the record, the current category and the shown
  // name all stay as they were.
  if (chosen < 0) return;
  p.category = static_cast<int16_t>(chosen);
  ctg::CurrentCategory() = p.category;
  // DrawForm takes the category's name from shown, not from the record, so without this the row
  // would keep the old name.
  shown.category = txt::Cut(CategoryNameOf(p.category), 40);
}

}  // namespace

// Either stores directly and returns, or runs the form. In the form the edits go straight into
// program, and the key handler ends the loop by returning false; result stays false unless the
// store item sets it.
bool ProgramEntryForm(ProgramRecord& program, bool save, bool nameGiven,
                      const std::vector<DiskLinkRecord>* links) {
  Shown shown = Look(program);
  if (!nameGiven) {
    program.name = program.fileName;
  } else if (save && cfg::Config().ZAVI == 1) {
    // Space on the comparison screen asks to change the program: only the form can.
    if (StoreNewProgram(program, links) != StoreOutcome::kBackToForm) return false;
  }
  int selected = kNameItem;
  // Storing can bring up the full-screen comparison, which replaces the console window, so the
  // frame is set up again before the rows.
  auto redraw = [&] {
    DrawWindow();
    DrawForm(program, shown, selected);
  };
  redraw();
  bool result = false;
  tk::RunKeyLoop([&](key::Code k) {
    int was = selected;
    if (MoveSelection(k, selected, kNameItem, kStoreItem)) {
      // A move inside the window needs only the rows; at the first or last item nothing changed
      // and nothing is drawn.
      if (selected != was) DrawForm(program, shown, selected);
      return true;
    }
    switch (k) {
      case key::kEsc:
        return false;
      case key::kEnter:
        if (selected == kNameItem) {
          EditText(3, kNameMax, program.name);
        } else if (selected == kLengthItem) {
          EditLength(program);
        } else if (selected == kDescriptionItem) {
          EditText(8, kDescriptionMax, program.description);
        } else if (selected == kCategoryItem) {
          ChooseProgramCategory(program, shown);
        } else if (!save) {
          result = true;
          return false;
        } else {
          StoreOutcome stored = StoreNewProgram(program, links);
          // kWritten closes the form with true and kLeft closes it with false. kBackToForm falls
          // through to the redraw, and the loop goes on with the edits kept.
          if (stored != StoreOutcome::kBackToForm) {
            result = stored == StoreOutcome::kWritten;
            return false;
          }
        }
        redraw();
        return true;
      default:
        return true;
    }
  });
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::SetNormalColours();
  return result;
}

}  // namespace cat

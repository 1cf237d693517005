// The program form: a window of fourteen rows with five items to choose from.
#include "entry_forms/program_form.h"

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "category_editor/editor.h"
#include "config/config.h"
#include "entry_forms/record_texts.h"
#include "platform/console/console.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/form_items.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace entry_forms {
namespace {

// The numbers run from 1 without a gap, and the last one is given to MoveSelection as the end of
// the range. The Enter branch takes whatever is not one of the first four as the store item.
constexpr int kNameItem = 1, kLengthItem = 2, kDescriptionItem = 3, kCategoryItem = 4,
              kStoreItem = 5;
constexpr uint8_t kNameMax = 30, kLengthDigits = 10, kDescriptionMax = 40;  // 2147483647
constexpr uint8_t kDiskNameMax = 20;  // as the disk form edits it
// The leads of the edited rows are 15 characters long, as in " Ime programa: ", so their values
// begin at column 16. A lead of another length would put the edit line beside its value.
constexpr int kFieldColumn = 16;

// The names behind the record's numbers, looked up once and again after a new category.
struct Shown {
  std::string disk, category, archive;
};

// Cuts each name to the width of its row: the longest, 40 characters after a lead of 15, ends at
// column 55.
Shown Look(const records::ProgramRecord& p) {
  return {text::Cut(records::DiskNameOf(p.firstDisk, "<Nije upisana>"), 20),
          text::Cut(CategoryNameOf(p.category), 40), text::Cut(ArchiveNameOf(p.archive), 30)};
}

// Neither pads nor clears the rest of the row, so a text that may have become shorter needs
// DrawWindow before it.
void Line(int row, std::string_view text) {
  console::GotoXY(1, row);
  console::Write(text);
}

// Normal colours are set before ClrScr so that the window is cleared in them, and again after the
// title because Line writes in whatever colours are current.
void DrawWindow() {
  toolkit::DrawFramedWindow(10, 5, 60, 14);
  toolkit::SetNormalColours();
  console::ClrScr();
  console::TextColor(console::kLightGrey);
  console::TextBackground(console::kBlue);
  toolkit::WriteRow(1, " Upis programa u katalog...  ");
  toolkit::SetNormalColours();
}

// The edit functions go to rows 3, 7 and 8 by number, so a row moved here must be moved there too.
void DrawForm(const records::ProgramRecord& p, const Shown& shown, int selected) {
  toolkit::ItemRow(3, selected == kNameItem,
                   " Ime programa: ", text::SpacePaddedRight(p.name, kNameMax));
  Line(4, " Ime datoteke: " + ProgramFileText(p));
  Line(5, " Prva disketa: " + shown.disk);
  Line(6, " Broj disketa: " + text::NumberText(p.diskCount));
  toolkit::ItemRow(
      7, selected == kLengthItem, " Duzina      : ",
      text::SpacePaddedRight(text::GroupedNumberText(records::ShownSize(p.length)), 10));
  toolkit::ItemRow(8, selected == kDescriptionItem,
                   " Opis        : ", text::SpacePaddedRight(p.description, kDescriptionMax));
  toolkit::ItemRow(9, selected == kCategoryItem,
                   " Vrsta       : ", text::SpacePaddedRight(shown.category, 40));
  Line(10, " Datum       : " + text::StampText(p.stamp));
  Line(11, " Arhiva      : " + shown.archive);
  toolkit::ItemRow(13, selected == kStoreItem, std::string(17, ' '), " ZAVI PROGRAMA U KATALOG ");
}

// Works on a copy, so an edit given up leaves the record's field as it was.
void EditText(int row, uint8_t max, std::string& field) {
  std::string text = field;
  console::GotoXY(kFieldColumn, row);
  if (toolkit::EditLine(0, max, text)) field = text;
}

// The row shows the length in groups but it is edited as plain digits, which are shorter; ClrEol
// removes the grouped text, whose end would otherwise stay behind them.
void EditLength(records::ProgramRecord& p) {
  toolkit::SetNormalColours();
  console::GotoXY(kFieldColumn, 7);
  console::ClrEol();
  std::string text = text::NumberText(static_cast<int32_t>(records::ShownSize(p.length)));
  if (toolkit::EditLine(0, kLengthDigits, text)) p.length = text::TextNumber(text);
}

void ChooseProgramCategory(records::ProgramRecord& p, Shown& shown) {
  int32_t chosen = category_editor::ChooseCategory(static_cast<uint16_t>(p.category));
  // A negative result means that nothing was chosen: the record and the current category stay.
  if (chosen < 0) return;
  p.category = static_cast<int16_t>(chosen);
  category_tree::CurrentCategory() = p.category;
  shown.category = text::Cut(CategoryNameOf(p.category), 40);
}

// F2: the stored disks whose names the typed pattern matches are offered one by one.
void ChooseFirstDisk(records::ProgramRecord& p, Shown& shown) {
  // The prompt starts with the present first disk's name, or empty when that disk is not stored.
  std::string pattern = records::DiskNameOf(p.firstDisk, "");
  if (!toolkit::PromptLine("Unesi ime prve diskete: ", kDiskNameMax, pattern)) return;
  for (const records::DiskRecord& disk : records::ReadDiskRecords()) {
    // The comparison gives 0 for a match.
    if (text::StarPatternCompare(pattern, disk.name) != 0) continue;
    if (toolkit::AskYesNo("Da li je to: \"" + disk.name + "\" (D/N)")) {
      p.firstDisk = disk.index;
      // The record holds only the disk's index, so the names shown have to be looked up again.
      shown = Look(p);
      return;
    }
  }
  // Reached when no name matched, and also when every disk offered was declined.
  toolkit::ShowMessage("Nisam nasao upisani disk tog imena...");
}

}  // namespace

bool ProgramEntryForm(records::ProgramRecord& program, ProgramFormOptions options,
                      const std::vector<records::DiskLinkRecord>* links) {
  // A record without a given name gets the form even with ZAVI = 1, since its name is only the
  // file name so far.
  if (!options.nameGiven) {
    program.name = program.fileName;
  } else if (options.save && config::Config().ZAVI == 1) {
    // Space on the comparison screen asks to change the program: only the form can.
    if (StoreNewProgram(program, links) != StoreOutcome::kBackToForm) return false;
  }
  // Looked up for the form alone: a batch stored without it spares the look in three files.
  Shown shown = Look(program);
  int selected = kNameItem;
  // Draws window and rows anew after each action, because prompts, boxes and other screens may
  // have covered them. It captures by reference and so shows the present selection and names.
  auto redraw = [&] {
    DrawWindow();
    DrawForm(program, shown, selected);
  };
  redraw();
  bool result = false;
  toolkit::RunKeyLoop([&](keys::Code k) {
    int was = selected;
    if (toolkit::MoveSelection(k, selected, kStoreItem)) {
      // Nothing has covered the window here, so the rows alone are drawn, and only when the
      // selection really moved.
      if (selected != was) DrawForm(program, shown, selected);
      return true;
    }
    switch (k) {
      case keys::kEsc:
        return false;
      case keys::kF2:
        if (!options.chooseFirstDisk) return true;
        ChooseFirstDisk(program, shown);
        redraw();
        return true;
      case keys::kEnter:
        if (selected == kNameItem) {
          EditText(3, kNameMax, program.name);
        } else if (selected == kLengthItem) {
          EditLength(program);
        } else if (selected == kDescriptionItem) {
          EditText(8, kDescriptionMax, program.description);
        } else if (selected == kCategoryItem) {
          ChooseProgramCategory(program, shown);
        } else if (!options.save) {
          result = true;
          return false;
        } else {
          StoreOutcome stored = StoreNewProgram(program, links);
          // Only kWritten and kLeft end the form: the first gives true, the second, from Esc on
          // the comparison or a full catalogue, gives false.
          if (stored != StoreOutcome::kBackToForm && stored != StoreOutcome::kFailed) {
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
  // Each way out of the key loop passes here, so the caller gets the full screen back; the early
  // return above comes before the window is drawn.
  toolkit::FullScreen();
  return result;
}

}  // namespace entry_forms

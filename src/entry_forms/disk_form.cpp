// The disk form: a window of nine rows with three items to choose from.
#include "entry_forms/disk_form.h"

#include "catalogue/records/store.h"
#include "help_viewer/help.h"
#include "platform/console/console.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/form_items.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace entry_forms {
namespace {

constexpr int kNameItem = 1, kSerialItem = 2, kStoreItem = 3;
constexpr uint8_t kNameMax = 20;

std::string Bytes(int64_t n) {
  return text::GroupedNumberText(n) + " By";
}

void DrawWindow() {
  toolkit::DrawFramedWindow(20, 5, 36, 15);
  toolkit::SetNormalColours();
  console::ClrScr();
  console::TextColor(console::kLightGrey);
  console::TextBackground(console::kBlue);
  toolkit::WriteRow(1, " Upis diska u katalog...  ");
}

void DrawForm(const records::DiskRecord& disk, int selected) {
  toolkit::ItemRow(3, selected == kNameItem,
                   " Opis diska  : ", text::SpacePaddedRight(disk.name, kNameMax));
  auto line = [](int row, std::string_view text) {
    console::GotoXY(1, row);
    console::Write(text);
  };
  line(5, " Duzina      : " + Bytes(disk.totalBytes));
  line(6, " Slobodno    : " + Bytes(disk.freeBytes));
  line(7, " Zauzeto     : " + Bytes(records::UsedBytes(disk)));
  line(8, " Vrsta       : " + text::DiskKindName(disk.medium));
  line(9, " Serijski br.: " + text::GroupedNumberText(disk.serial));
  line(10, " Indeks      : " + text::NumberText(disk.index));
  toolkit::ItemRow(12, selected == kSerialItem, "  ", " TRAZENJE PREMA SERIJSKOM BROJU ");
  toolkit::ItemRow(14, selected == kStoreItem, "       ", " ZAVI DISKA U KATALOG ");
}

void EditName(records::DiskRecord& disk) {
  std::string name = disk.name;
  console::GotoXY(16, 3);
  if (toolkit::EditLine(0, kNameMax, name)) disk.name = name;
}

}  // namespace

bool DiskEntryForm(records::DiskRecord& disk, char drive, DiskFormOptions options) {
  if (options.assignIndex) disk.index = records::NextDiskIndex();
  int selected = kNameItem;
  DrawWindow();
  DrawForm(disk, selected);
  bool result = false;
  auto done = [&result] {
    result = true;
    return false;
  };
  auto redraw = [&] {
    DrawWindow();
    DrawForm(disk, selected);
  };
  toolkit::RunKeyLoop([&](keys::Code k) {
    int was = selected;
    if (toolkit::MoveSelection(k, selected, kStoreItem)) {
      if (selected != was) DrawForm(disk, selected);
      return true;
    }
    switch (k) {
      case keys::kEsc:
        return false;
      case keys::kF1:
        help_viewer::ShowHelp(help_viewer::kDiskFormTopic);
        redraw();
        return true;
      case keys::kEnter:
        if (selected == kNameItem) {
          EditName(disk);
        } else if (selected == kSerialItem) {
          // A stored disk changed must stay itself, not become a copy of another one.
          if (!options.assignIndex) return true;
          if (FindDiskBySerial(disk)) return done();
        } else if (!options.assignIndex) {
          return done();
        } else {
          StoreOutcome stored = StoreNewDisk(disk);
          if (stored == StoreOutcome::kWritten) MarkStoredDisk(disk, options.severalDisks, drive);
          if (stored != StoreOutcome::kBackToForm && stored != StoreOutcome::kFailed) return done();
        }
        redraw();
        return true;
      default:
        return true;
    }
  });
  toolkit::FullScreen();
  return result;
}

}  // namespace entry_forms

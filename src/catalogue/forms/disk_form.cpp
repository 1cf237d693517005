// The disk form: a window of nine rows with three items to choose from.
#include "catalogue/forms/disk_form.h"

#include "catalogue/forms/form_items.h"
#include "catalogue/records/store.h"
#include "help/help.h"
#include "platform/console/console.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace cat {
namespace {

// Numbered without gaps from top to bottom, because MoveSelection steps by one and stops at the
// first and the last of them.
constexpr int kNameItem = 1, kSerialItem = 2, kStoreItem = 3;
constexpr uint8_t kNameMax = 20;

std::string Bytes(int64_t n) {
  return txt::GroupedNumberText(n) + " By";
}

void DrawWindow() {
  tk::DrawFramedWindow(20, 5, 36, 15);
  tk::SetNormalColours();
  con::ClrScr();
  con::TextColor(con::kLightGrey);
  con::TextBackground(con::kBlue);
  tk::WriteRow(1, " Upis diska u katalog...  ");
}

void DrawForm(const DiskRecord& disk, int selected) {
  // The padding lets the highlight cover the whole 20-character field, even when the name is short
  // or empty.
  ItemRow(3, selected == kNameItem, " Opis diska  : ", txt::SpacePaddedRight(disk.name, kNameMax));
  auto line = [](int row, std::string_view text) {
    con::GotoXY(1, row);
    con::Write(text);
  };
  line(5, " Duzina      : " + Bytes(disk.totalBytes));
  line(6, " Slobodno    : " + Bytes(disk.freeBytes));
  line(7, " Zauzeto     : " + Bytes(UsedBytes(disk)));
  line(8, " Vrsta       : " + txt::DiskKindName(disk.medium));
  line(9, " Serijski br.: " + txt::GroupedNumberText(disk.serial));
  line(10, " Indeks      : " + txt::NumberText(disk.index));
  ItemRow(12, selected == kSerialItem, "  ", " TRAZENJE PREMA SERIJSKOM BROJU ");
  ItemRow(14, selected == kStoreItem, "       ", " ZAVI DISKA U KATALOG ");
}

void EditName(DiskRecord& disk) {
  std::string name = disk.name;
  // The lead " Opis diska  : " fills columns 1 to 15, so the name starts in column 16. The edit
  // works on a copy, which reaches the record only when EditLine returns true.
  con::GotoXY(16, 3);
  if (tk::EditLine(0, kNameMax, name)) disk.name = name;
}

}  // namespace

bool DiskEntryForm(DiskRecord& disk, bool severalDisks, char drive, bool assignIndex) {
  // Taken before the first drawing so that the form can show it; StoreNewDisk may still replace
  // it.
  if (assignIndex) disk.index = NextDiskIndex();
  int selected = kNameItem;
  DrawWindow();
  DrawForm(disk, selected);
  bool result = false;
  // Returning false ends the key loop, so an item that closes the form with true returns done().
  auto done = [&result] {
    result = true;
    return false;
  };
  // The same-name screen switches to the full console and clears it, so the window has to be set
  // up again before its rows are drawn.
  auto redraw = [&] {
    DrawWindow();
    DrawForm(disk, selected);
  };
  tk::RunKeyLoop([&](key::Code k) {
    int was = selected;
    if (MoveSelection(k, selected, kNameItem, kStoreItem)) {
      if (selected != was) DrawForm(disk, selected);
      return true;
    }
    switch (k) {
      case key::kEsc:
        return false;
      case key::kF1:
        hlp::ShowHelp(kDiskFormHelpTopic);
        redraw();
        return true;
      case key::kEnter:
        if (selected == kNameItem) {
          EditName(disk);
        } else if (selected == kSerialItem) {
          // A stored disk changed must stay itself, not become a copy of another one.
          if (!assignIndex) return true;
          if (FindDiskBySerial(disk)) return done();
        } else if (!assignIndex) {
          return done();
        } else {
          StoreOutcome stored = StoreNewDisk(disk);
          // Marking waits for the stored record because the index file's name is built from
          // disk.index, which StoreNewDisk may have changed.
          if (stored == StoreOutcome::kWritten) MarkStoredDisk(disk, severalDisks, drive);
          if (stored != StoreOutcome::kBackToForm) return done();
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

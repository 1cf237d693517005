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
  line(5, " Duzina      : " + Bytes(records::ShownSize(disk.totalBytes)));
  line(6, " Slobodno    : " + Bytes(records::ShownSize(disk.freeBytes)));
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

// The disk takes the waiting disk's index, and the name it was catalogued under.
void TakeWaitingDisk(records::DiskRecord& disk, const records::WaitingDisk& waiting) {
  disk.index = waiting.index;
  if (waiting.remembered && !waiting.remembered->disk.name.empty()) {
    disk.name = waiting.remembered->disk.name;
  }
}

// A new disk that Alt+B took out while its programs stayed (the same serial number, medium
// and label) is offered as that disk.
void OfferRememberedDisk(records::DiskRecord& disk) {
  std::optional<records::WaitingDisk> waiting = records::WaitingDiskFor(disk);
  if (waiting && toolkit::AskYesNo("Programi cekaju disk \"" + waiting->remembered->disk.name +
                                   "\". Da li je to on? (D/N)")) {
    TakeWaitingDisk(disk, *waiting);
  }
}

// F2: every disk whose programs wait is offered one by one.
void ChooseWaitingDisk(records::DiskRecord& disk) {
  const std::vector<records::WaitingDisk> waiting = records::WaitingDisks();
  if (waiting.empty()) return toolkit::ShowMessage("Nijedan program ne ceka disk...");
  for (const records::WaitingDisk& w : waiting) {
    // The catalogue check notes waiting disks it knows nothing of but their index.
    const bool named = w.remembered && !w.remembered->disk.name.empty();
    const std::string which = named ? "disk \"" + w.remembered->disk.name + "\""
                                    : "disk s indeksom " + text::NumberText(w.index);
    if (toolkit::AskYesNo("Da li je to " + which + " (programa: " + text::NumberText(w.programs) +
                          ", prvi \"" + w.firstProgram + "\")? (D/N)")) {
      return TakeWaitingDisk(disk, w);
    }
  }
}

}  // namespace

bool DiskEntryForm(records::DiskRecord& disk, char drive, DiskFormOptions options) {
  if (options.assignIndex) {
    disk.index = records::NextDiskIndex();
    OfferRememberedDisk(disk);
  }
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
      case keys::kF2:
        if (!options.assignIndex) return true;
        ChooseWaitingDisk(disk);
        redraw();
        return true;
      case keys::kEnter:
        if (selected == kNameItem) {
          EditName(disk);
        } else if (selected == kSerialItem) {
          // A stored disk changed must stay itself, not become a copy of another one.
          if (!options.assignIndex) return true;
          if (FindDiskBySerial(disk)) {
            // Marked again, the disk is known at once by the next entry.
            MarkIndexFile(disk, options.severalDisks, drive);
            return done();
          }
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

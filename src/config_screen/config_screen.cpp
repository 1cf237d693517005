// The configuration form: 18 settings on one screen, Enter edits a text or steps a code.
#include <variant>

#include "config_screen/config_screen.h"
#include "help_viewer/help.h"
#include "platform/console/console.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/form_items.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace config_screen {
namespace {

using C = config::CatalogueConfig;
using Member = std::variant<std::string C::*, uint8_t C::*>;

// One line of the form. Which alternative the variant holds decides how the item behaves:
// ValueText and Change both branch on it, a string being edited and a code being stepped.
struct Item {
  std::string_view label;
  int row, column;
  Member member;
};

// Items 17 and 18 come after 14 and 15, to the right of them.
constexpr int kItems = 18;
// Array order is both drawing order and selection order, not file order: MOD_ISPISA is item 14
// here but the first code in DORVEX.CFG. The text labels are all 16 characters wide, which Change
// relies on.
const Item kForm[kItems] = {
    {" PATH_KATALOGA: ", 4, 1, &C::PATH_KATALOGA},
    {" TMP_PATH     : ", 5, 1, &C::TMP_PATH},
    {" IME_KATALOGA : ", 6, 1, &C::IME_KATALOGA},
    {" ARJ_PATH     : ", 8, 1, &C::ARJ_PATH},
    {" ZIP_PATH     : ", 9, 1, &C::ZIP_PATH},
    {" UNZIP_PATH   : ", 10, 1, &C::UNZIP_PATH},
    {" ARC_PATH     : ", 11, 1, &C::ARC_PATH},
    {" LHA PATH     : ", 12, 1, &C::LHA_PATH},
    {" RAR_PATH     : ", 13, 1, &C::RAR_PATH},
    {" LABEL : ", 15, 1, &C::LABEL},
    {" LABELA: ", 16, 1, &C::LABELA},
    {" IME   : ", 17, 1, &C::IME},
    {" ZAVI  : ", 18, 1, &C::ZAVI},
    {" MOD ISPISA     : ", 20, 1, &C::MOD_ISPISA},
    {" KOPIRANJE OPISA: ", 21, 1, &C::KOPIRANJE_OPISA},
    {" PODDIREKTORIJI : ", 22, 1, &C::PODDIREKTORIJI},
    {" ATRIBUTI: ", 20, 40, &C::ATRIBUTI},
    {" SC.SAVER: ", 21, 40, &C::SC_SAVER},
};

// Only for text items: std::get throws when the member holds a code, so Capacity and Width have
// the same precondition.
bool IsName(const Item& item) {
  return std::get<std::string C::*>(item.member) == &C::IME_KATALOGA;
}
size_t Capacity(const Item& item) {
  return IsName(item) ? config::kNameCapacity : config::kPathCapacity;
}
// A longer path scrolls in its field.
size_t Width(const Item& item) {
  return IsName(item) ? config::kNameCapacity : config::kPathFieldWidth;
}

// A text is cut and then padded to the field width, so even an empty one shows as a full bar when
// selected: "POPIS" fills eight cells. A code gives the text of its choice, at whatever length
// that has.
std::string ValueText(const Item& item, const C& config) {
  if (auto* text = std::get_if<std::string C::*>(&item.member)) {
    return text::SpacePaddedRight(text::Cut(config.**text, Width(item)), Width(item));
  }
  auto code = std::get<uint8_t C::*>(item.member);
  return CodeText(code, config.*code);
}

// Clears the whole screen and draws only the two bars, so DrawValues has to follow. It leaves
// black on light grey set, whatever colours the bars used.
void DrawFrame() {
  console::Window(1, 1, 80, 25);
  console::TextColor(console::kBlack);
  console::TextBackground(console::kLightGrey);
  console::ClrScr();
  toolkit::WriteBarRow(1, " KONFIGURIRANJE KATALOGA... ");
  toolkit::WriteBarRow(
      25, " F1-Help   ENTER-Promjena   F10-Snimanje i izlaz                      ESC-Izlaz");
  console::TextColor(console::kBlack);
  console::TextBackground(console::kLightGrey);
}

void DrawValues(int current) {
  for (int i = 0; i < kItems; ++i) {
    const Item& item = kForm[i];
    console::TextColor(console::kBlack);
    console::TextBackground(console::kLightGrey);
    console::GotoXY(item.column, item.row);
    console::Write(item.label);
    if (i + 1 == current) toolkit::SetHighlightColours();
    console::Write(ValueText(item, config::Config()));
    // Normal colours return before ClrEol, so that the highlight stops at the value and the rest
    // of the row is cleared in grey.
    console::TextColor(console::kBlack);
    console::TextBackground(console::kLightGrey);
    console::ClrEol();  // items 17 and 18 are drawn after the items on their left
  }
}

// A text is edited in a copy and stored only when EditLine returns true. A code steps at once and
// wraps round: SC_SAVER goes from 10 to 15, then to 0.
void Change(const Item& item) {
  if (auto* text = std::get_if<std::string C::*>(&item.member)) {
    std::string copy = config::Config().**text;
    // Column 17 is where the value starts: column 1 plus the 16 characters of a text label.
    console::GotoXY(17, item.row);
    toolkit::ShowCursor();
    // The capacity is passed as a uint8_t, which 255 just fits; a larger kPathCapacity would wrap
    // here.
    if (toolkit::EditLine(0, static_cast<uint8_t>(Capacity(item)), copy, Width(item))) {
      config::Config().** text = text::Cut(copy, Capacity(item));
    }
    toolkit::HideCursor();
    return;
  }
  auto code = std::get<uint8_t C::*>(item.member);
  config::Config().*code = NextCode(code, config::Config().*code);
}

}  // namespace

// The key handler returns true to go on and false to leave the form. current counts from 1, hence
// the - 1 when indexing kForm.
void ConfigurationScreen(std::string_view loadedFrom) {
  int current = 1;
  DrawFrame();
  DrawValues(current);
  toolkit::RunKeyLoop([&](keys::Code k) {
    switch (k) {
      case keys::kEnter:
        Change(kForm[current - 1]);
        break;
      case keys::kF1:
        help_viewer::ShowHelp(help_viewer::kConfigurationTopic);
        // Help has drawn over the form, so the frame is rebuilt here and the values below the
        // switch.
        DrawFrame();
        break;
      case keys::kF10:
        SaveConfig(loadedFrom);
        return false;
      case keys::kEsc:
        return false;
      default:
        // MoveSelection changes current itself; a key that moves nothing skips the redraw.
        if (!toolkit::MoveSelection(k, current, kItems)) return true;
    }
    DrawValues(current);
    return true;
  });
}

}  // namespace config_screen

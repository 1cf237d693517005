/*
 * Shows a vertical menu in a framed window and returns the index of the item chosen, or -1 after
 * Esc. The start menu is built on it: it opens the chosen item, clears the screen and shows the
 * menu again until Esc.
 */
#include "lister/menu.h"

#include <algorithm>

#include "help/help.h"
#include "platform/console/console.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"

namespace lst {
namespace {

constexpr int kStartHelpTopic = 42;

void ClearScreen() {
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::SetNormalColours();
  con::ClrScr();
}

void MenuRow(int y, const std::string& text, uint8_t attr) {
  con::SetTextAttr(attr);
  con::GotoXY(1, y);
  con::Write(text);
  con::ClrEol();
}

void DrawMenu(const Menu& menu, int selected) {
  const int count = static_cast<int>(menu.items.size());
  // The title takes row 1 and the items every second row from 3: five items end on row 11 of a
  // height of 12.
  tk::DrawFramedWindow(menu.x, menu.y, menu.width, 2 * count + 2);
  tk::SetNormalColours();
  con::TextBackground(con::kCyan);
  con::ClrScr();
  MenuRow(1, menu.title, con::Attr(con::kLightGrey, con::kBlue));
  for (int i = 0; i < count; ++i) {
    if (i == selected) {
      tk::SetHighlightColours();
      MenuRow(3 + 2 * i, menu.items[i], con::TextAttr());
    } else {
      MenuRow(3 + 2 * i, menu.items[i], con::Attr(con::kBlack, con::kCyan));
    }
  }
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::SetNormalColours();
}

}  // namespace

int ChooseFromMenu(const Menu& menu, int selected) {
  const int last = static_cast<int>(menu.items.size()) - 1;
  // An empty menu has last at -1; the inner max keeps the upper limit from falling below the lower
  // one, which std::clamp does not allow.
  selected = std::clamp(selected, 0, std::max(last, 0));
  int chosen = -1;
  DrawMenu(menu, selected);
  tk::RunKeyLoop([&](key::Code code) {
    switch (code) {
      case key::kUp:
        selected = std::max(selected - 1, 0);
        break;
      case key::kDown:
        selected = std::min(selected + 1, last);
        break;
      case key::kEnter:
        chosen = selected;
        return false;
      case key::kEsc:
        return false;
      case key::kF1:
        if (menu.helpTopic == 0) return true;
        hlp::ShowHelp(menu.helpTopic);
        // Help has covered the screen, so what lies behind is redrawn before the menu.
        if (menu.background) menu.background();
        break;
      default:
        return true;
    }
    DrawMenu(menu, selected);
    return true;
  });
  return chosen;
}

void ListerMenu(const std::vector<StartItem>& items) {
  Menu menu;
  menu.title = "       Ispis kataloga ... ";
  menu.helpTopic = kStartHelpTopic;
  menu.background = ClearScreen;
  for (const StartItem& item : items) menu.items.push_back(item.text);
  // The last choice is the next start: Enter on the third item gives 2, opens items[2], and the
  // menu returns with that item selected.
  for (int selected = 0; (selected = ChooseFromMenu(menu, selected)) >= 0;) {
    items[selected].open();
    ClearScreen();
  }
}

}  // namespace lst

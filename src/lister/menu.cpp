/*
 * Draws a framed menu, runs its keys until something is chosen or Esc is pressed, and for the
 * start menu opens the choice and comes back. Items and extra keys share one range of results: the
 * items come first, then the keys, and -1 means Esc.
 */
#include "lister/menu.h"

#include <algorithm>

#include "help_viewer/help.h"
#include "platform/console/console.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"

namespace lister {
namespace {

void MenuRow(int y, const std::string& text, uint8_t attr) {
  console::SetTextAttr(attr);
  console::GotoXY(1, y);
  console::Write(text);
  console::ClrEol();
}

// Item i stands on row 3 + 2i, below the title on row 1: three items take rows 3, 5 and 7, in a
// window of height 8.
void DrawMenu(const Menu& menu, int selected) {
  const int count = static_cast<int>(menu.items.size());
  toolkit::DrawFramedWindow(menu.x, menu.y, menu.width, 2 * count + 2);
  toolkit::SetNormalColours();
  console::TextBackground(console::kCyan);
  console::ClrScr();
  MenuRow(1, menu.title, console::Attr(console::kLightGrey, console::kBlue));
  for (int i = 0; i < count; ++i) {
    if (i == selected) {
      toolkit::SetHighlightColours();
      MenuRow(3 + 2 * i, menu.items[i], console::TextAttr());
    } else {
      MenuRow(3 + 2 * i, menu.items[i], console::Attr(console::kBlack, console::kCyan));
    }
  }
  toolkit::FullScreen();
}

}  // namespace

// selected is this function's own copy, so the caller does not learn where the highlight ended.
int ChooseFromMenu(const Menu& menu, int selected) {
  return ChooseFromMenuKeeping(menu, selected);
}

int ChooseFromMenuKeeping(const Menu& menu, int& selected) {
  const int last = static_cast<int>(menu.items.size()) - 1;
  // An empty menu makes last -1, and std::clamp must not get an upper bound below the lower one.
  selected = std::clamp(selected, 0, std::max(last, 0));
  int chosen = -1;
  DrawMenu(menu, selected);
  toolkit::RunKeyLoop([&](keys::Code code) {
    switch (code) {
      case keys::kUp:
        selected = std::max(selected - 1, 0);
        break;
      case keys::kDown:
        selected = std::min(selected + 1, last);
        break;
      case keys::kEnter:
        chosen = selected;
        return false;
      case keys::kEsc:
        return false;
      case keys::kF1:
        if (menu.helpTopic == 0) return true;
        help_viewer::ShowHelp(menu.helpTopic);
        // The background goes first, since the menu is drawn over it after the switch.
        if (menu.background) menu.background();
        break;
      default:
        // With five items the first extra key returns 5, the second 6. The highlight stays where
        // it was, and a key found nowhere leaves the loop running without a redraw.
        for (size_t i = 0; i < menu.keys.size(); ++i) {
          if (menu.keys[i] != code) continue;
          chosen = static_cast<int>(menu.items.size() + i);
          return false;
        }
        return true;
    }
    DrawMenu(menu, selected);
    return true;
  });
  return chosen;
}

void ListerMenu(const std::vector<StartItem>& items, const std::vector<StartKey>& startKeys) {
  Menu menu;
  menu.title = "       Ispis kataloga ... ";
  menu.helpTopic = help_viewer::kListerMenuTopic;
  menu.background = toolkit::ClearFullScreen;
  for (const StartItem& item : items) menu.items.push_back(item.text);
  for (const StartKey& k : startKeys) menu.keys.push_back(k.key);
  const size_t count = items.size();
  // selected outlives each round and is passed by reference, so the menu reopens on the item last
  // highlighted.
  for (int selected = 0, chosen; (chosen = ChooseFromMenuKeeping(menu, selected)) >= 0;) {
    const auto at = static_cast<size_t>(chosen);
    if (at < count) {
      items[at].open();
    } else {
      // menu.keys was filled in the order of startKeys, so with four items a result of 5 opens
      // startKeys[1].
      startKeys[at - count].open();
    }
    toolkit::ClearFullScreen();
  }
}

}  // namespace lister

// The lister's small menus: the start menu, whose items open the lists, and the choices
// the lists ask for (the order of the program list). A framed box on cyan with its title
// on blue in row 1 and one item on every second row below; Up and Down select (no wrap),
// Enter takes the selected item, Esc leaves, F1 shows the box's help topic; a menu may
// have keys of its own besides (not drawn) that end it like Enter.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/keys/keys.h"

namespace lister {

struct Menu {
  int x = 25, y = 9, width = 30;  // the box's interior, as DrawFramedWindow takes it
  std::string title;
  std::vector<std::string> items;
  int helpTopic = 0;                  // one of help_viewer's topics; 0: F1 shows none
  std::function<void()> background;   // draws what lies under the box again after help
  std::vector<keys::Code> keys = {};  // the menu's own keys
};

// The item taken with Enter (0-based), items.size() + k after the menu's key k, or -1
// after Esc. The caller redraws afterwards.
int ChooseFromMenu(const Menu& menu, int selected = 0);
// The same with selected kept: on return it is the item selected when the menu ended.
int ChooseFromMenuKeeping(const Menu& menu, int& selected);

struct StartItem {
  std::string text;
  std::function<void()> open;
};
struct StartKey {
  keys::Code key;
  std::function<void()> open;
};

// The start menu of the interactive mode: Enter opens the selected item, a start key its
// screen, and the menu is drawn again with the same item selected, until Esc.
void ListerMenu(const std::vector<StartItem>& items, const std::vector<StartKey>& startKeys = {});

}  // namespace lister

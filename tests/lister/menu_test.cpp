#include "lister/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/headless.h"

namespace {

constexpr uint8_t kItem = 0x30;      // black on cyan
constexpr uint8_t kSelected = 0x6E;  // yellow on brown

TEST(ListerMenu, EnterOpensTheSelectedItemAndTheMenuComesBack) {
  console::HeadlessBackend screen;
  std::vector<std::string> opened;
  std::vector<lister::StartItem> items = {
      {"        RARAD PROGRAMA    ", [&] { opened.push_back("programs"); }},
      {"        RARAD DISKOVA     ", [&] { opened.push_back("disks"); }}};
  // Up on the first item and Down on the last do nothing; other keys neither.
  screen.PushKeys({keys::kUp, keys::kEnter, keys::kDown, keys::kDown, 'x', keys::kEnter});
  screen.onEmptyPoll = [&] {
    EXPECT_EQ(screen.Text(25, 9, 30), "       Ispis kataloga ...     ");
    EXPECT_EQ(screen.AttrAt(25, 9), 0x17);
    EXPECT_EQ(screen.Text(25, 11, 30), "        RARAD PROGRAMA        ");
    EXPECT_EQ(screen.AttrAt(54, 11), kItem);
    EXPECT_EQ(screen.Text(25, 13, 30), "        RARAD DISKOVA         ");
    EXPECT_EQ(screen.AttrAt(54, 13), kSelected);  // the item opened last stays selected
    screen.onEmptyPoll = nullptr;
    screen.PushKey(keys::kEsc);
  };
  lister::ListerMenu(items);
  EXPECT_EQ(opened, (std::vector<std::string>{"programs", "disks"}));
}

// A start key opens its screen from either item; the menu comes back as it was.
TEST(ListerMenu, AStartKeyOpensItsScreen) {
  console::HeadlessBackend screen;
  std::vector<std::string> opened;
  std::vector<lister::StartItem> items = {
      {"        RARAD PROGRAMA    ", [&] { opened.push_back("programs"); }},
      {"        RARAD DISKOVA     ", [&] { opened.push_back("disks"); }}};
  screen.PushKeys({keys::kDown, keys::Alt('D'), keys::Alt('X'), keys::kEnter});
  screen.onEmptyPoll = [&] {
    EXPECT_EQ(screen.AttrAt(54, 13), kSelected);
    screen.onEmptyPoll = nullptr;
    screen.PushKey(keys::kEsc);
  };
  lister::ListerMenu(items, {{keys::Alt('D'), [&] { opened.push_back("duplicates"); }}});
  EXPECT_EQ(opened, (std::vector<std::string>{"duplicates", "disks"}));
}

TEST(ChooseFromMenu, GivesTheItemTakenOrNoneAfterEsc) {
  console::HeadlessBackend screen;
  lister::Menu menu;
  menu.items = {"a", "b", "c"};
  screen.PushKeys({keys::kDown, keys::kDown, keys::kDown, keys::kEnter});
  EXPECT_EQ(lister::ChooseFromMenu(menu), 2);
  screen.PushKeys({keys::kUp, keys::kEnter});
  EXPECT_EQ(lister::ChooseFromMenu(menu, 2), 1);
  screen.PushKeys({keys::kDown, keys::kEsc});
  EXPECT_EQ(lister::ChooseFromMenu(menu), -1);
  menu.keys = {keys::kF5, keys::kF9};
  screen.PushKeys({keys::kF9});
  EXPECT_EQ(lister::ChooseFromMenu(menu), 4);  // after the three items, the second key
}

}  // namespace

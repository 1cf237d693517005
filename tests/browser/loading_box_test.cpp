// The loading box is on the terminal while a directory is read, not only after it.
#include <gtest/gtest.h>

#include <string>

#include "browser/browser.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "support/temp_drive.h"

namespace {

// Counts the screens shown (in the VideoMemory layout) that hold the loading text.
class WatchedScreen : public console::HeadlessBackend {
 public:
  void Present(const uint8_t* video, int cursorX, int cursorY, bool cursorVisible) override {
    HeadlessBackend::Present(video, cursorX, cursorY, cursorVisible);
    std::string cells;
    for (int i = 0; i < console::kColumns * console::kRows; ++i)
      cells += static_cast<char>(video[2 * i]);
    if (cells.find("Ucitavam") != std::string::npos) ++loadingShown;
  }
  int loadingShown = 0;
};

TEST(LoadingBox, ReachesTheTerminalDuringTheRead) {
  WatchedScreen screen;
  testing_support::TempDrive drive('L');
  for (int i = 0; i < 20; ++i) drive.File("F" + std::to_string(1000 + i) + ".DAT");
  browser::Browser browser;
  browser.panel.panelDirectory = drive.Dos();
  browser.panel.fileWildcard = "*.*";
  browser.panel.descriptionWildcard = "*";
  browser::ReadPanel(browser);
  ASSERT_EQ(browser.panel.lines.size(), 20u);
  EXPECT_GT(screen.loadingShown, 0);
}

}  // namespace

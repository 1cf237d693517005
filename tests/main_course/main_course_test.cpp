#include "main_course/main_course.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "catalogue/category_tree/category_tree.h"
#include "config/config.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/core/breakflag.h"
#include "platform/core/runtime.h"
#include "platform/dos/dos.h"
#include "shell/hooks.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDrive;

const char kConfig[] =
    "C:\\KAT\r\nC:"
    "\\TMP\r\nMOJ\r\n\r\n\r\n\r\n\r\n\r\n\r\n2\r\n3\r\n3\r\n1\r\n2\r\n1\r\n1\r\n1\r\n10\r\n";

// ZAVI started in C:\CUR, with D: as a second drive and an empty PATH directory.
class Zavi : public testing::Test {
 protected:
  void SetUp() override {
    c_.MakeCurrent();
    c_.Dir("C:\\CUR");
    c_.Dir("C:\\EMPTY");
    ASSERT_EQ(dos::ChangeDir("C:\\CUR"), dos::kOk);
    c_.File("C:\\CUR\\DORVEX.CFG", kConfig);  // a start without one opens the form
    config::Config() = {};
  }
  void TearDown() override {
    config::Config() = {};
    core::ClearBreak();
    core::ClearBreakHandler();
  }

  TempDrive c_{'C'};
  TempDrive d_{'D'};
  ScopedEnv path_{"PATH", c_.Host("C:\\EMPTY")};
  // No user directories unless a test gives HOME.
  ScopedEnv home_{"HOME", std::nullopt}, configHome_{"XDG_CONFIG_HOME", std::nullopt},
      dataHome_{"XDG_DATA_HOME", std::nullopt};
  console::HeadlessBackend screen_;
};

TEST_F(Zavi, LoadsTheConfigurationRunsTheBrowserAndSaysGoodbye) {
  c_.File("C:\\CUR\\DORVEX.CFG", kConfig);
  category_tree::CurrentCategory() = 7;
  int browserRuns = 0;
  EXPECT_EQ(main_course::ZaviMain("", [&](std::string_view) { ++browserRuns; }), 0);
  EXPECT_EQ(browserRuns, 1);
  EXPECT_EQ(config::Config().IME_KATALOGA, "MOJ");
  EXPECT_EQ(config::Config().SC_SAVER, 10);
  EXPECT_EQ(category_tree::CurrentCategory(), 0);
  EXPECT_EQ(dos::CurrentDir(), "C:\\CUR");
  EXPECT_TRUE(screen_.SessionEnded());
  EXPECT_NE(screen_.StreamText().find("Dobar vam DOS!\r\n"), std::string::npos);
  ASSERT_EQ(screen_.Tones().size(), 1u);
  EXPECT_FALSE(shell::TimerHooked());
  // The break hook is gone: a late break is ignored instead of ending the program.
  core::RequestBreak();
  core::PollBreak();
}

TEST_F(Zavi, BrowserRunsInColourTextModeWithHiddenCursorAndTheTimerHooked) {
  console::SetVideoMode(1);
  std::string param;
  bool cursorShown = true, timerHooked = false;
  int mode = 0;
  main_course::ZaviMain("A:\\GAMES", [&](std::string_view firstParam) {
    param = firstParam;
    cursorShown = console::CursorVisible();
    timerHooked = shell::TimerHooked();
    mode = console::VideoMode();
  });
  EXPECT_EQ(param, "A:\\GAMES");  // handed on as given
  EXPECT_FALSE(cursorShown);
  EXPECT_TRUE(timerHooked);
  EXPECT_EQ(mode, 3);
}

// The first start opens the form on the defaults; F10 saves them, Esc leaves the help,
// and the browser runs on what was saved.
TEST_F(Zavi, WithoutAConfigurationTheFirstRunFormSavesTheDefaults) {
  dos::Erase("C:\\CUR\\DORVEX.CFG");
  screen_.PushKey(keys::kF10);
  screen_.PushKey(keys::kEsc);
  int browserRuns = 0;
  EXPECT_EQ(main_course::ZaviMain("", [&](std::string_view) { ++browserRuns; }), 0);
  EXPECT_EQ(browserRuns, 1);
  EXPECT_EQ(config::Config().PATH_KATALOGA, "C:\\CUR");
  EXPECT_EQ(config::Config().IME_KATALOGA, "POPIS");
  EXPECT_EQ(config::Config().SC_SAVER, 5);
  ASSERT_TRUE(dos::FileExists("C:\\CUR\\DORVEX.CFG"));
  config::CatalogueConfig saved;
  config::ReadConfigFile("C:\\CUR\\DORVEX.CFG", saved);
  EXPECT_EQ(saved, config::Config());
}

// With a HOME, the first start keeps the catalogue and its settings in the user's data
// directory and a copy of the settings in the user's settings directory; a start from
// another directory reads that copy instead of opening the form again.
TEST_F(Zavi, TheFirstRunInAnEmptyHomeIsFoundFromAnotherDirectory) {
  c_.Dir("C:\\HOME");
  ScopedEnv home("HOME", c_.Host("C:\\HOME"));
  dos::Erase("C:\\CUR\\DORVEX.CFG");
  screen_.PushKeys({keys::kF10, keys::kEsc});
  EXPECT_EQ(main_course::ZaviMain("", [](std::string_view) {}), 0);
  std::string data = dos::DosPathOf(c_.Host("C:\\HOME") + "/.local/share/dorvex");
  std::string settings = dos::DosPathOf(c_.Host("C:\\HOME") + "/.config/dorvex");
  ASSERT_FALSE(data.empty());
  ASSERT_FALSE(settings.empty());
  EXPECT_EQ(config::Config().PATH_KATALOGA, data);
  EXPECT_TRUE(dos::FileExists(data + "\\DORVEX.CFG"));
  EXPECT_FALSE(dos::FileExists("C:\\CUR\\DORVEX.CFG"));
  config::CatalogueConfig copy;
  config::ReadConfigFile(settings + "\\DORVEX.CFG", copy);
  EXPECT_EQ(copy, config::Config());

  config::Config() = {};
  ASSERT_EQ(dos::ChangeDir("C:\\EMPTY"), dos::kOk);
  int browserRuns = 0;  // a form would wait for a key the script has not: an exception
  EXPECT_EQ(main_course::ZaviMain("", [&](std::string_view) { ++browserRuns; }), 0);
  EXPECT_EQ(browserRuns, 1);
  EXPECT_EQ(config::Config().PATH_KATALOGA, data);
  EXPECT_EQ(config::LoadedConfigPath(), settings + "\\DORVEX.CFG");
}

TEST_F(Zavi, EscOnTheFirstRunFormRunsOnTheDefaultsAndWritesNothing) {
  dos::Erase("C:\\CUR\\DORVEX.CFG");
  screen_.PushKey(keys::kEsc);
  screen_.PushKey(keys::kEsc);
  EXPECT_EQ(main_course::ZaviMain("", [](std::string_view) {}), 0);
  EXPECT_EQ(config::Config().IME_KATALOGA, "POPIS");
  EXPECT_FALSE(dos::FileExists("C:\\CUR\\DORVEX.CFG"));
}

TEST_F(Zavi, LeavingTheBrowserOnAnotherDriveBringsBackTheStartDirectory) {
  main_course::ZaviMain(
      "D:\\", [](std::string_view firstParam) { ASSERT_EQ(dos::ChangeDir(firstParam), dos::kOk); });
  EXPECT_EQ(dos::CurrentDrive(), 'C');
  EXPECT_EQ(dos::CurrentDir(), "C:\\CUR");
}

TEST_F(Zavi, StartDirectoryDeeperThan120CharactersComesBackWhole) {
  std::string dir = "C:\\CUR";
  while (dir.size() <= 130) {
    dir += "\\LONGNAME";
    c_.Dir(dir);
  }
  ASSERT_EQ(dos::ChangeDir(dir), dos::kOk);
  screen_.PushKeys({keys::kEsc, keys::kEsc});  // no DORVEX.CFG here: leave the first-run form
  main_course::ZaviMain("D:\\", [](std::string_view firstParam) { dos::ChangeDir(firstParam); });
  EXPECT_EQ(dos::CurrentDir(), dir);
}

// Death tests: the break ends the process. A last exit hook reports what it left behind.
void ReportAtExit() {
  core::AddExitHook([] {
    auto* screen = dynamic_cast<console::HeadlessBackend*>(console::CurrentBackend());
    std::fprintf(stderr, "dir=%s mode=%d timer=%d ended=%d\n%s", dos::CurrentDir().c_str(),
                 console::VideoMode(), shell::TimerHooked(), screen->SessionEnded(),
                 screen->StreamText().c_str());
  });
}

TEST_F(Zavi, BreakInTheBrowserRestoresModeAndDirectoryAndEndsWithOne) {
  console::SetVideoMode(1);  // a 40-column start mode
  EXPECT_EXIT(
      {
        ReportAtExit();
        main_course::ZaviMain("D:\\", [](std::string_view firstParam) {
          dos::ChangeDir(firstParam);
          core::RequestBreak();
          console::PollKey();  // the browser's next key wait
        });
      },
      testing::ExitedWithCode(1),
      "dir=C:.CUR mode=1 timer=0 ended=1\r?\n"
      "O.k.! O.k.! Samo bez panike! PPOOOOLLLAAAKKKKOOOO.......\r\n.*"
      "Brolentix Upis 5.0.*Dobar vam DOS!");
}

TEST(ListerBreak, OwnTitleAndTheCurrentDirectoryLeftAlone) {
  TempDrive c('C');
  c.MakeCurrent();
  c.Dir("C:\\LISTA");
  console::HeadlessBackend screen;
  EXPECT_EXIT(
      {
        ReportAtExit();
        shell::InstallBreakHook(3, shell::Program::kRarad);
        dos::ChangeDir("C:\\LISTA");
        core::RequestBreak();
        console::PollKey();
      },
      testing::ExitedWithCode(1), "dir=C:.LISTA mode=3 timer=0 ended=1\r?\n.*Brolentix Ispis 5.0");
}

// Its medium taken out meanwhile: the message names it, and the program still ends in order.
TEST_F(Zavi, StartDirectoryGoneAtTheEndIsAMessageBeforeTheClosingScreen) {
  const std::string cur = c_.Host("C:\\CUR");
  std::string box;
  EXPECT_EQ(main_course::ZaviMain("D:\\",
                                  [&](std::string_view firstParam) {
                                    dos::ChangeDir(firstParam);
                                    std::filesystem::remove_all(cur);
                                    screen_.onEmptyPoll = [&] {  // the box waits for its key
                                      box = screen_.RowText(12);
                                      screen_.PushKey(keys::kEnter);
                                    };
                                  }),
            0);
  EXPECT_NE(box.find(" GRESKA!!! Direktorij ne postoji: C:\\CUR "), std::string::npos) << box;
  EXPECT_NE(screen_.StreamText().find("Dobar vam DOS!\r\n"), std::string::npos);
  EXPECT_EQ(dos::CurrentDir(), "D:\\");
}

}  // namespace

/*
 * Drives the help viewer with a prepared list of keys and checks the screens it draws. The fixture
 * writes four small topics; Run queues the keys, calls ShowHelp and hands back the recorded shots.
 * Shot 0 is the opening screen and shot n the one after n keys; the last Esc closes the viewer, so
 * a case expects as many shots as keys. Text stands on rows 2 to 24: with f the first line shown,
 * line n of a topic, counted from 0, is on row n - f + 2.
 */
#include <gtest/gtest.h>

#include "help_fixture.h"
#include "help_viewer/help.h"

namespace {

using helptest::HelpFilesTest;
using helptest::Lines;
using helptest::RecordingScreen;
using helptest::Shot;

constexpr uint8_t kLink = 0x05, kSelected = 0x3E;

// Topic 10: three links on lines 1 to 3 (to 11, 12 and the missing 99), 30 lines in all.
const std::string kLinks = "Tri veze:\n[[11|prva]]\n[[12|druga]]\n[[99|treca]]\n" + Lines(4, 29);

class Viewer : public HelpFilesTest {
 protected:
  void SetUp() override {
    HelpFilesTest::SetUp();
    WriteTopics(
        {{10, kLinks}, {11, "Tema 11\n[[10|natrag]]\n"}, {12, "Tema 12\n"}, {20, Lines(0, 40)}});
  }

  // The keys must hold one Esc for each view that is open, the last of them at the very end; the
  // PendingKeys check fails if ShowHelp returns before it has taken them all. The result refers to
  // screen_ itself and lives no longer than the fixture.
  const std::vector<Shot>& Run(int topic, std::initializer_list<keys::Code> keys) {
    screen_.PushKeys(keys);
    help_viewer::ShowHelp(topic);
    EXPECT_EQ(screen_.PendingKeys(), 0u);
    return screen_.shots;
  }

  RecordingScreen screen_;
};

TEST_F(Viewer, OpensWithTheFirstLinkSelected) {
  auto& shots = Run(10, {keys::kEsc});
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].Row(1).substr(0, 15), "HELP Sustav 1.0");
  EXPECT_EQ(shots[0].Row(2), "Tri veze:");
  EXPECT_EQ(shots[0].Row(3), "prva");
  EXPECT_EQ(shots[0].Row(24), "red 22");
  EXPECT_EQ(shots[0].Attr(1, 3), kSelected);
  EXPECT_EQ(shots[0].Attr(1, 4), kLink);
  EXPECT_EQ(shots[0].Attr(1, 5), kLink);
}

TEST_F(Viewer, DownWalksTheLinksThenScrollsAndUpComesBack) {
  auto& s = Run(10, {keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kUp, keys::kUp,
                     keys::kUp, keys::kEnd, keys::kHome, keys::kEsc});
  ASSERT_EQ(s.size(), 10u);
  EXPECT_EQ(s[1].Attr(1, 4), kSelected);  // druga
  EXPECT_EQ(s[1].Attr(1, 3), kLink);
  EXPECT_EQ(s[2].Attr(1, 5), kSelected);  // treca, the last link
  EXPECT_EQ(s[3].Row(2), "prva");         // then the text scrolls
  EXPECT_EQ(s[3].Attr(1, 4), kSelected);
  EXPECT_EQ(s[4].Row(2), "druga");
  EXPECT_EQ(s[4].Row(24), "red 24");
  EXPECT_EQ(s[5].Row(2), "druga");  // Up selects the links back first
  EXPECT_EQ(s[5].Attr(1, 2), kSelected);
  EXPECT_EQ(s[6].Row(2), "druga");  // link 1 is selected above the rows shown
  EXPECT_EQ(s[6].Attr(1, 2), kLink);
  EXPECT_EQ(s[7].Row(2), "prva");  // on link 1 Up scrolls
  EXPECT_EQ(s[7].Attr(1, 2), kSelected);
  EXPECT_EQ(s[8].Row(2), "prva");  // End: the last link
  EXPECT_EQ(s[8].Attr(1, 4), kSelected);
  EXPECT_EQ(s[9].Attr(1, 2), kSelected);  // Home: the first
  EXPECT_EQ(s[9].Attr(1, 4), kLink);
}

TEST_F(Viewer, PagesByTenLinesAndPastTheEnd) {
  auto& s = Run(10, {keys::kPgDn, keys::kPgDn, keys::kPgDn, keys::kPgUp, keys::kPgUp, keys::kPgUp,
                     keys::kPgUp, keys::kEsc});
  ASSERT_EQ(s.size(), 8u);
  EXPECT_EQ(s[1].Row(2), "red 10");
  // Three PgDn take f to 10, 20 and 30. At 20 the last line, 29, is on row 11; at 30 no line is
  // left to show, and the view still goes there.
  EXPECT_EQ(s[2].Row(2), "red 20");
  EXPECT_EQ(s[2].Row(11), "red 29");
  EXPECT_EQ(s[2].Row(12), "");
  for (int y = 2; y <= 24; ++y) EXPECT_EQ(s[3].Row(y), "") << y;  // past the end
  EXPECT_EQ(s[3].Row(25).substr(0, 8), "STRELICA");
  EXPECT_EQ(s[4].Row(2), "red 20");
  EXPECT_EQ(s[6].Row(2), "Tri veze:");
  EXPECT_EQ(s[7].video, s[6].video);  // PgUp at the top does nothing
}

TEST_F(Viewer, WithoutLinksUpAndDownScrollAndHomeEndDoNothing) {
  auto& s = Run(20, {keys::kDown, keys::kDown, keys::kUp, keys::kHome, keys::kEnd, keys::kUp,
                     keys::kUp, keys::kEsc});
  ASSERT_EQ(s.size(), 8u);
  EXPECT_EQ(s[0].Row(2), "red 0");
  EXPECT_EQ(s[1].Row(2), "red 1");
  EXPECT_EQ(s[2].Row(2), "red 2");
  EXPECT_EQ(s[3].Row(2), "red 1");
  // Without links Home and End are no way to the top or bottom of the text: f stays 1 through
  // both.
  EXPECT_EQ(s[4].video, s[3].video);
  EXPECT_EQ(s[5].video, s[3].video);
  EXPECT_EQ(s[6].Row(2), "red 0");
  EXPECT_EQ(s[7].video, s[6].video);
}

TEST_F(Viewer, EnterOnALinkToAMissingTopicRedrawsTheTopicUnchanged) {
  auto& s = Run(10, {keys::kEnd, keys::kEnter, keys::kEsc});
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[1].Attr(1, 5), kSelected);
  EXPECT_EQ(s[2].video, s[1].video);
}

TEST_F(Viewer, NestedViewsComeBackWithTheirScrollAndLink) {
  auto& s = Run(10, {keys::kDown, keys::kDown, keys::kDown, keys::kUp,  // f = 1, link 2
                     keys::kEnter,                                      // topic 12
                     keys::kEsc,                                        // back in topic 10
                     keys::kEsc});
  ASSERT_EQ(s.size(), 7u);
  EXPECT_EQ(s[4].Row(2), "prva");
  EXPECT_EQ(s[4].Attr(1, 3), kSelected);
  EXPECT_EQ(s[5].Row(2), "Tema 12");
  EXPECT_EQ(s[5].Row(3), "");
  // Topic 10 resumes at f = 1 with link 2 selected, not in its opening state.
  EXPECT_EQ(s[6].video, s[4].video);
}

TEST_F(Viewer, LinksLeadAsDeepAsTheUserGoes) {
  auto& s = Run(10, {keys::kEnter,  // topic 11
                     keys::kEnter,  // its link back to topic 10, a third view
                     keys::kDown, keys::kEsc, keys::kEsc, keys::kEsc});
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s[1].Row(2), "Tema 11");
  EXPECT_EQ(s[1].Attr(1, 3), kSelected);
  EXPECT_EQ(s[2].Row(2), "Tri veze:");  // a fresh view of topic 10
  EXPECT_EQ(s[2].Attr(1, 3), kSelected);
  // Each view keeps its own selection: this Down in the second view of topic 10 leaves the first
  // on link 1, as s[5] shows.
  EXPECT_EQ(s[3].Attr(1, 4), kSelected);
  EXPECT_EQ(s[4].video, s[1].video);
  EXPECT_EQ(s[5].video, s[0].video);
}

TEST_F(Viewer, LeavesTheScreenToTheCallerInNormalColours) {
  Run(12, {keys::kEsc});
  EXPECT_EQ(console::TextAttr(), 0x07);
  console::WindowRect w = console::CurrentWindow();
  EXPECT_EQ(w.x1, 1);
  EXPECT_EQ(w.y1, 1);
  EXPECT_EQ(w.x2, 80);
  EXPECT_EQ(w.y2, 25);
  EXPECT_EQ(screen_.RowText(2).substr(0, 7), "Tema 12");  // not restored: the caller redraws
}

}  // namespace

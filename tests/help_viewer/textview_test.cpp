/*
 * Draws decoded topic texts on a headless screen and checks characters, colours and links. Topic
 * builds the buffer, and DrawTopicText shows it from line view.first on, highlights link number
 * view.selected and leaves the number of links it met in view.links. DrawHelpFrame owns rows 1 and
 * 25, and the text has rows 2 to 24 between them. LinkTarget needs no screen: it reads the same
 * kind of buffer and turns the number of a link into the topic it leads to.
 */
#include "help_viewer/textview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/headless.h"

namespace {

// The high half of a colour byte is the background and the low half the foreground: 0x3E is
// yellow, 14, on cyan, 3.
constexpr uint8_t kNormal = 0x07, kLink = 0x05, kSelected = 0x3E, kBar = 0x1E;

// A decoded topic buffer: the lead byte for topics above 0, the text, the byte past it.
std::vector<uint8_t> Topic(int topic, const std::string& text) {
  // The zero is added as a char, which counts in the size. As the string literal "\0" it would add
  // nothing, and the last byte of the text would be taken for the byte past it.
  std::string all = (topic > 0 ? " " : "") + text + '\0';
  return {all.begin(), all.end()};
}

std::string Row(const console::HeadlessBackend& screen, int y) {
  std::string row = screen.RowText(y);
  // On a blank row the search gives npos, npos + 1 wraps to 0, and the row comes back empty.
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "red " + std::to_string(i) + "\r\n";
  return text;
}

TEST(HelpText, FrameHasTitleAndKeyRowsInYellowOnBlue) {
  console::HeadlessBackend screen;
  help_viewer::DrawHelpFrame();
  EXPECT_EQ(Row(screen, 1),
            "HELP Sustav "
            "1.0" +
                std::string(54, ' ') + "ESC-Izlaz");
  EXPECT_EQ(screen.Text(70, 1, 9), "ESC-Izlaz");
  EXPECT_EQ(Row(screen, 25),
            "STRELICA GORE,DOLE-Opcije  PGUP,PGDN-Pomicanje gore-dole          ENTER-Odabir");
  // The 15 characters of the title and 54 blanks put "ESC-Izlaz" at columns 70 to 78, so columns
  // 79 and 80 show that the bar's colour runs on to the edge.
  for (int x : {1, 40, 69, 79, 80}) {
    EXPECT_EQ(screen.AttrAt(x, 1), kBar) << x;
    EXPECT_EQ(screen.AttrAt(x, 25), kBar) << x;
  }
  EXPECT_EQ(screen.AttrAt(1, 12), kNormal);
  EXPECT_EQ(console::TextAttr(), kNormal);
}

TEST(HelpText, PlainTopicFillsTheRowsFromRowTwo) {
  console::HeadlessBackend screen;
  help_viewer::DrawHelpFrame();
  auto text = Topic(2, "Naslov\r\n\r\n  uvuceni red\r\n");
  help_viewer::HelpView view;
  help_viewer::DrawTopicText(text, 2, view);
  EXPECT_EQ(view.links, 0);
  EXPECT_EQ(Row(screen, 2), "Naslov");
  EXPECT_EQ(Row(screen, 3), "");
  EXPECT_EQ(Row(screen, 4), "  uvuceni red");
  EXPECT_EQ(Row(screen, 5), "");
  EXPECT_EQ(screen.AttrAt(1, 2), kNormal);
  EXPECT_EQ(Row(screen, 1).substr(0, 4), "HELP");  // the frame stays
}

TEST(HelpText, LinksAreMagentaAndTheSelectedOneYellowOnCyan) {
  console::HeadlessBackend screen;
  // The literals are split after \xFE because a hex escape takes in every hex digit that follows:
  // \xFE37 would be a single escape.
  auto text = Topic(2,
                    "Vidi \xFE"
                    "37 Upis\xF0 i \xFE"
                    "4 Editor\r\nekstenzija\xF0 kraj\r\n\xFE"
                    "1 Treci\xF0\r\n");
  help_viewer::HelpView view;
  // Links count from 1 in text order, so 2 is the one that starts at "Editor" and runs over the
  // line end to "ekstenzija". The link header, \xFE with the number and a blank, takes up no
  // columns: "Upis" stands at 6 to 9 and "Editor" at 13 to 18.
  view.selected = 2;
  help_viewer::DrawTopicText(text, 2, view);
  EXPECT_EQ(view.links, 3);
  EXPECT_EQ(Row(screen, 2), "Vidi Upis i Editor");
  EXPECT_EQ(Row(screen, 3), "ekstenzija kraj");
  EXPECT_EQ(Row(screen, 4), "Treci");
  EXPECT_EQ(screen.AttrAt(1, 2), kNormal);  // V
  EXPECT_EQ(screen.AttrAt(6, 2), kLink);    // Upis
  EXPECT_EQ(screen.AttrAt(9, 2), kLink);
  EXPECT_EQ(screen.AttrAt(10, 2), kNormal);    // the blank after it
  EXPECT_EQ(screen.AttrAt(13, 2), kSelected);  // Editor
  EXPECT_EQ(screen.AttrAt(18, 2), kSelected);
  EXPECT_EQ(screen.AttrAt(19, 2), kNormal);   // the row after the link's line end
  EXPECT_EQ(screen.AttrAt(1, 3), kSelected);  // ekstenzija: the link goes on
  EXPECT_EQ(screen.AttrAt(10, 3), kSelected);
  EXPECT_EQ(screen.AttrAt(11, 3), kNormal);
  EXPECT_EQ(screen.AttrAt(1, 4), kLink);
}

TEST(HelpText, ScrolledLinesAreSkippedButTheirLinksCount) {
  console::HeadlessBackend screen;
  auto text = Topic(2,
                    "\xFE"
                    "3 prvi\xF0\r\ndrugi \xFE"
                    "4 veza\xF0\r\ntreci\r\n");
  help_viewer::HelpView view;
  // The first line is skipped, but its link stays number 1. The selected link is therefore off the
  // screen, and "veza", number 2, has the plain link colour.
  view.first = 1;
  view.selected = 1;
  help_viewer::DrawTopicText(text, 2, view);
  EXPECT_EQ(view.links, 2);
  EXPECT_EQ(Row(screen, 2), "drugi veza");
  EXPECT_EQ(Row(screen, 3), "treci");
  EXPECT_EQ(screen.AttrAt(7, 2), kLink);
}

TEST(HelpText, TwentyThreeLinesShowAndLinksBelowThemAreNotCounted) {
  console::HeadlessBackend screen;
  auto text = Topic(2, Lines(0, 22) +
                           "\xFE"
                           "9 ispod\xF0\r\n" +
                           Lines(24, 30));
  help_viewer::HelpView view;
  help_viewer::DrawTopicText(text, 2, view);
  EXPECT_EQ(view.links, 0);
  EXPECT_EQ(Row(screen, 2), "red 0");
  EXPECT_EQ(Row(screen, 24), "red 22");
  EXPECT_EQ(Row(screen, 25), "");  // never written, no scrolling
  view.first = 1;
  help_viewer::DrawTopicText(text, 2, view);
  EXPECT_EQ(view.links, 1);
  EXPECT_EQ(Row(screen, 2), "red 1");
  EXPECT_EQ(Row(screen, 24), "ispod");
}

// The last line is written without its line end; one as wide as the screen fills row 24
// and the window does not scroll.
TEST(HelpText, AFullLastLineFillsRowTwentyFourWithoutScrolling) {
  console::HeadlessBackend screen;
  help_viewer::DrawHelpFrame();
  auto text = Topic(2, Lines(0, 21) + std::string(80, 'y') + "\r\n" + Lines(23, 30));
  help_viewer::HelpView view;
  help_viewer::DrawTopicText(text, 2, view);
  EXPECT_EQ(Row(screen, 2), "red 0");
  EXPECT_EQ(Row(screen, 23), "red 21");
  EXPECT_EQ(Row(screen, 24), std::string(80, 'y'));
  EXPECT_EQ(Row(screen, 25).substr(0, 8), "STRELICA");
}

TEST(HelpText, ControlBytesInTheTextAreGlyphs) {
  console::HeadlessBackend screen;
  // Bell, backspace and escape must each land in a cell of their own, without moving the cursor
  // back or sounding a tone, while CR LF still ends the line.
  auto text = Topic(2,
                    "a\x07"
                    "b\x08"
                    "c\x1b"
                    "d\r\nnext\r\n");
  help_viewer::HelpView view;
  help_viewer::DrawTopicText(text, 2, view);
  EXPECT_EQ(Row(screen, 2),
            "a\x07"
            "b\x08"
            "c\x1b"
            "d");
  EXPECT_EQ(Row(screen, 3), "next");
  EXPECT_TRUE(screen.Tones().empty());
}

TEST(HelpText, PastTheEndTheRowsAreEmpty) {
  console::HeadlessBackend screen;
  auto text = Topic(2, Lines(0, 5));
  help_viewer::HelpView view;
  help_viewer::DrawTopicText(text, 2, view);
  // The first drawing left text in rows 2 to 7, so row 4 is empty now only if the rows below the
  // text are cleared as well.
  view.first = 4;
  help_viewer::DrawTopicText(text, 2, view);
  EXPECT_EQ(Row(screen, 2), "red 4");
  EXPECT_EQ(Row(screen, 3), "red 5");
  EXPECT_EQ(Row(screen, 4), "");
  view.first = 40;
  help_viewer::DrawTopicText(text, 2, view);
  for (int y = 2; y <= 24; ++y) EXPECT_EQ(Row(screen, y), "") << y;
}

struct RangeCase {
  const char* name;
  int topic;
  std::string bytes;  // the whole buffer
  std::string row2;
};
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.name;
}

class ShownRange : public testing::TestWithParam<RangeCase> {};

// Four bytes show positions 0 to 2 in topic 0 and 1 to 2 in topic 7. For lengths 0 and 1, length -
// 2 is below zero, which must give an empty row and not wrap to a huge unsigned end.
TEST_P(ShownRange, RunsFromTheFirstTextByteToLengthMinusTwo) {
  console::HeadlessBackend screen;
  std::vector<uint8_t> text(GetParam().bytes.begin(), GetParam().bytes.end());
  help_viewer::HelpView view;
  help_viewer::DrawTopicText(text, GetParam().topic, view);
  EXPECT_EQ(Row(screen, 2), GetParam().row2);
}

INSTANTIATE_TEST_SUITE_P(HelpText, ShownRange,
                         testing::Values(RangeCase{"TopicZeroFromPositionZero", 0, "abcd", "abc"},
                                         RangeCase{"OtherTopicsFromPositionOne", 7, "abcd", "bc"},
                                         RangeCase{"LengthOne", 0, "a", ""},
                                         RangeCase{"LengthZero", 0, "", ""},
                                         RangeCase{"LengthTwoAboveTopicZero", 3, "ab", ""}),
                         [](const testing::TestParamInfo<RangeCase>& c) { return c.param.name; });

TEST(HelpText, BrokenLinksAndEndlessLinesStayInTheTextRows) {
  console::HeadlessBackend screen;
  help_viewer::DrawHelpFrame();
  help_viewer::HelpView view;
  // The header runs to the end of the buffer without its blank. It still counts as a link, and
  // none of its digits are shown.
  auto noSpace = Topic(2,
                       "ok \xFE"
                       "12345");  // a header that never ends
  help_viewer::DrawTopicText(noSpace, 2, view);
  EXPECT_EQ(view.links, 1);
  EXPECT_EQ(Row(screen, 2), "ok");
  // 5000 letters would need 63 rows of 80 and there are 23, so the line has to stop before it
  // overwrites row 25 or scrolls the title away.
  auto longLine = Topic(2, std::string(5000, 'x'));
  help_viewer::DrawTopicText(longLine, 2, view);
  EXPECT_EQ(Row(screen, 1).substr(0, 4), "HELP");
  EXPECT_EQ(Row(screen, 25).substr(0, 8), "STRELICA");
  EXPECT_EQ(Row(screen, 23), std::string(80, 'x'));
}

struct TargetCase {
  const char* name;
  std::string bytes;
  int k;
  int target;
};
void PrintTo(const TargetCase& c, std::ostream* os) {
  *os << c.name;
}

class LinkTargets : public testing::TestWithParam<TargetCase> {};

TEST_P(LinkTargets, AreTheNumberAfterTheKthLinkStart) {
  std::vector<uint8_t> text(GetParam().bytes.begin(), GetParam().bytes.end());
  EXPECT_EQ(help_viewer::LinkTarget(text, GetParam().k), GetParam().target);
}

const std::string kThreeLinks =
    " a \xFE"
    "37 x\xF0 b \xFE"
    "4 y\r\nz\xF0 \xFE"
    "255 w\xF0\r\n";

// With k = 1 the \xFE at position 0 is passed over, so the link to 2 is the first. A \xFE met
// before the closing \xF0 belongs to the link's text, which makes the link to 6 the second. 70000
// gives -1 and not its low 16 bits, 4464. In HeaderCutByTheEnd the final '2' is the byte past the
// text, so the number read is 1.
INSTANTIATE_TEST_SUITE_P(HelpText, LinkTargets,
                         testing::Values(TargetCase{"First", kThreeLinks + '\0', 1, 37},
                                         TargetCase{"Second", kThreeLinks + '\0', 2, 4},
                                         TargetCase{"Third", kThreeLinks + '\0', 3, 255},
                                         TargetCase{"BeyondTheLast", kThreeLinks + '\0', 4, -1},
                                         TargetCase{"NoneSelected", kThreeLinks + '\0', 0, -1},
                                         // Counted from position 1, also in topic 0.
                                         TargetCase{"PositionZeroIsNotSearched",
                                                    "\xFE"
                                                    "1 a\xF0\xFE"
                                                    "2 b\xF0"
                                                    "x",
                                                    1, 2},
                                         TargetCase{"FeInsideLinkTextIsText",
                                                    " \xFE"
                                                    "5 a\xFE"
                                                    "b\xF0\xFE"
                                                    "6 c\xF0"
                                                    "x",
                                                    2, 6},
                                         TargetCase{"NoDigits",
                                                    " \xFE x\xF0"
                                                    "x",
                                                    1, -1},
                                         TargetCase{"NumberTooLarge",
                                                    " \xFE"
                                                    "70000 x\xF0"
                                                    "x",
                                                    1, -1},
                                         TargetCase{"HeaderCutByTheEnd",
                                                    " \xFE"
                                                    "12",
                                                    1, 1}),
                         [](const testing::TestParamInfo<TargetCase>& c) { return c.param.name; });

}  // namespace

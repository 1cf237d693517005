/*
 * Checks the two farewells that the program leaves on the plain console: the closing screen, and
 * the message after a break. Both are read back from the headless backend's stream, once as lines
 * of text and once as a list of attributes with an entry for each character written, line ends
 * included. The colour tests therefore turn an index into a row and column by the length of a line
 * plus its CR and LF.
 */
#include "shell/farewell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "support/case_names.h"
#include "support/stream_lines.h"

namespace {

// Takes a string because a box glyph is more than one byte long in UTF-8.
std::string Times(int n, const std::string& glyph) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}

// The plain-console output as lines, each ended.
std::vector<std::string> Lines(const console::HeadlessBackend& screen) {
  EXPECT_TRUE(screen.StreamText().ends_with("\r\n")) << "output ends inside a line";
  return testing_support::StreamLines(screen);
}

TEST(ClosingScreen, BoxAndGreetingStayOnThePlainConsole) {
  console::HeadlessBackend screen;
  shell::ShowClosingScreen();
  EXPECT_TRUE(screen.SessionEnded());
  // Two blanks, 18 characters of title and 38 blanks make the 58 columns between the sides.
  const std::string title = "  Brolentix Upis 5.0" + std::string(38, ' ');
  EXPECT_EQ(Lines(screen), (std::vector<std::string>{
                               "      ┌" + Times(58, "─") + "┐  ",
                               "      │" + title + "│  ",
                               "      └" + Times(58, "─") + "┘  ",
                               "",
                               "Dobar vam DOS!",
                           }));
}

TEST(ClosingScreen, BoxIsBlackOnBlueWithTheTitleOnLightGrey) {
  console::HeadlessBackend screen;
  shell::ShowClosingScreen();
  const std::vector<uint8_t>& attrs = screen.StreamAttrs();
  // A row is 6 blanks, a side, 58 columns, a side and 2 blanks.
  const size_t row = 68 + 2;  // each box row and its CR LF
  // Stops the test here, before the loop could read past the end of a short list.
  ASSERT_GE(attrs.size(), 3 * row);
  for (size_t i = 0; i < 3 * row; ++i) {
    size_t column = i % row;
    // Only the middle row has the field, between the sides at columns 6 and 65.
    bool titleField = i / row == 1 && column >= 7 && column < 65;
    EXPECT_EQ(attrs[i], titleField ? 0x70 : 0x10) << "row " << i / row << " column " << column;
  }
  for (size_t i = 3 * row; i < attrs.size(); ++i) EXPECT_EQ(attrs[i], 0x07) << i;
}

TEST(ClosingScreen, EndsWithAHalfSecondTone) {
  console::HeadlessBackend screen;
  shell::ShowClosingScreen();
  ASSERT_EQ(screen.Tones().size(), 1u);
  EXPECT_EQ(screen.Tones()[0].hz, 1000);
  EXPECT_EQ(screen.Tones()[0].ms, 500);
}

// A title and the 56 columns it must fill in the box, blanks included; the test puts two more
// blanks in front.
struct FarewellCase {
  std::string_view title;
  const char* field;
};

class BreakFarewell : public testing::TestWithParam<FarewellCase> {};

TEST_P(BreakFarewell, RedLineThenTheTitleInAShadowedBox) {
  console::HeadlessBackend screen;
  // The message is written to the plain console, so the full-screen session has to end first;
  // ShowClosingScreen does that by itself.
  console::EndFullScreen();
  shell::WriteBreakFarewell(GetParam().title);
  const std::string field = std::string("  ") + GetParam().field;
  // Catches a wrongly padded table entry before it looks like a fault in the box.
  ASSERT_EQ(field.size(), 58u);
  // The shadow starts one row down and three columns in, and runs two columns past the box: 60 + 2
  // = 3 + 59.
  EXPECT_EQ(Lines(screen), (std::vector<std::string>{
                               "O.k.! O.k.! Samo bez panike! PPOOOOLLLAAAKKKKOOOO.......",
                               "",
                               "┌" + Times(58, "─") + "┐  ",
                               "│" + field + "│▒▒",
                               "└" + Times(58, "─") + "┘▒▒",
                               "   " + Times(59, "▒"),
                               "",
                               "Dobar vam DOS!",
                           }));
  const std::vector<uint8_t>& attrs = screen.StreamAttrs();
  // The 56 characters of the first line and its CR LF; from the next line on, the colour is the
  // normal 0x07.
  const size_t redLine = 56 + 2;
  for (size_t i = 0; i < attrs.size(); ++i) EXPECT_EQ(attrs[i], i < redLine ? 0x04 : 0x07) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, BreakFarewell,
    testing::Values(FarewellCase{shell::kZaviTitle,
                                 "Brolentix Upis 5.0                                      "},
                    FarewellCase{shell::kRaradTitle,
                                 "Brolentix Ispis 5.0                                     "}),
    [](const testing::TestParamInfo<FarewellCase>& c) {
      // gtest allows only letters, digits and underscores in these names, so the title goes
      // through CaseName.
      return testing_support::CaseName(c.param.title);
    });

}  // namespace

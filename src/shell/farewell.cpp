/*
 * Draws the two farewells from the same parts: a rule for the top and bottom edges and a title
 * field for the middle, both sized by one inner width so the sides line up. The closing screen
 * ends the full-screen session itself; the break farewell leaves that to its caller.
 */
#include "shell/farewell.h"

#include <string>

#include "platform/console/console.h"
#include "screen/toolkit/toolkit.h"

namespace shell {
namespace {

// CP437 box and shade characters.
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9',
               kHorizontal = '\xC4', kVertical = '\xB3', kShade = '\xB1';
constexpr int kBoxInside = 58;

std::string Rule(char left, char right) {
  return left + std::string(kBoxInside, kHorizontal) + right;
}

// Two blanks, the title, blanks up to the width of the box.
std::string TitleField(std::string_view title) {
  std::string field = "  " + std::string(title);
  // Cuts as well as pads: an 18-character title gets 38 blanks after it, one over 56 characters
  // loses its end.
  field.resize(kBoxInside, ' ');
  return field;
}

// One row of the closing box: the whole terminal row blue.
void BoxRow(std::string_view text) {
  console::Write(text);
  console::ClrEol();
  console::WriteLn();
}

}  // namespace

void ShowClosingScreen() {
  console::EndFullScreen();
  toolkit::ClearFullScreen();

  console::SetTextAttr(console::Attr(console::kBlack, console::kBlue));
  BoxRow("      " + Rule(kTopLeft, kTopRight) + "  ");
  console::Write("      " + std::string(1, kVertical));
  console::SetTextAttr(console::Attr(console::kBlack, console::kLightGrey));
  console::Write(TitleField(kZaviTitle));
  // Blue must be back before BoxRow, whose ClrEol colours the rest of the row.
  console::SetTextAttr(console::Attr(console::kBlack, console::kBlue));
  BoxRow(std::string(1, kVertical) + "  ");
  BoxRow("      " + Rule(kBottomLeft, kBottomRight) + "  ");

  console::SetTextAttr(console::Attr(console::kLightGrey, console::kBlack));
  console::WriteLn();
  console::WriteLn("Dobar vam DOS!");

  console::Sound(1000);
  console::Delay(500);
  // The tone lasts until this call, so the delay sets its length.
  console::NoSound();
}

void WriteBreakFarewell(std::string_view title) {
  console::TextColor(console::kRed);
  console::WriteLn("O.k.! O.k.! Samo bez panike! PPOOOOLLLAAAKKKKOOOO.......");
  console::TextColor(console::kLightGrey);
  console::WriteLn();
  const std::string shadow(2, kShade);
  console::WriteLn(Rule(kTopLeft, kTopRight) + "  ");
  console::WriteLn(kVertical + TitleField(title) + kVertical + shadow);
  console::WriteLn(Rule(kBottomLeft, kBottomRight) + shadow);
  // 3 blanks and 59 shades end at column 62, level with the shadow right of the 60-column box.
  console::WriteLn("   " + std::string(kBoxInside + 1, kShade));
  console::WriteLn();
  console::WriteLn("Dobar vam DOS!");
}

}  // namespace shell

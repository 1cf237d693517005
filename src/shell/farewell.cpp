/*
 * Writes the last output of a program to the terminal: a closing box with a tone, or a farewell
 * after a break. Both build their box from Rule and TitleField, which share one inner width so
 * that borders and title line up. ShowClosingScreen ends the full-screen session itself, while
 * WriteBreakFarewell leaves that to its caller, which must do it first.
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
  // Cuts as well as pads: a title over 56 characters loses its end, and one of 18 gets 38 blanks
  // after it.
  field.resize(kBoxInside, ' ');
  return field;
}

// One row of the closing box: the whole terminal row blue.
void BoxRow(std::string_view text) {
  con::Write(text);
  con::ClrEol();
  con::WriteLn();
}

}  // namespace

void ShowClosingScreen() {
  con::EndFullScreen();
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::SetNormalColours();
  con::ClrScr();

  con::SetTextAttr(con::Attr(con::kBlack, con::kBlue));
  BoxRow("      " + Rule(kTopLeft, kTopRight) + "  ");
  con::Write("      " + std::string(1, kVertical));
  con::SetTextAttr(con::Attr(con::kBlack, con::kLightGrey));
  con::Write(TitleField(kZaviTitle));
  // Back to blue before the right border, since BoxRow also clears the rest of the row in the
  // current colours.
  con::SetTextAttr(con::Attr(con::kBlack, con::kBlue));
  BoxRow(std::string(1, kVertical) + "  ");
  BoxRow("      " + Rule(kBottomLeft, kBottomRight) + "  ");

  con::SetTextAttr(con::Attr(con::kLightGrey, con::kBlack));
  con::WriteLn();
  con::WriteLn("Dobar vam DOS!");

  con::Sound(1000);
  con::Delay(500);
  con::NoSound();
}

void WriteBreakFarewell(std::string_view title) {
  con::TextColor(con::kRed);
  con::WriteLn("O.k.! O.k.! Samo bez panike! PPOOOOLLLAAAKKKKOOOO.......");
  con::TextColor(con::kLightGrey);
  con::WriteLn();
  const std::string shadow(2, kShade);
  con::WriteLn(Rule(kTopLeft, kTopRight) + "  ");
  con::WriteLn(kVertical + TitleField(title) + kVertical + shadow);
  con::WriteLn(Rule(kBottomLeft, kBottomRight) + shadow);
  // The box is 60 columns wide and its side shadow takes columns 61 and 62; three blanks and 59
  // shades end at 62 too.
  con::WriteLn("   " + std::string(kBoxInside + 1, kShade));
  con::WriteLn();
  con::WriteLn("Dobar vam DOS!");
}

}  // namespace shell

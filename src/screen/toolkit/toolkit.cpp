#include "screen/toolkit/toolkit.h"

#include "platform/console/console.h"

namespace toolkit {
namespace {

// One cell straight into video memory in the current colours. Frames are put this way so
// that an edge on the last screen row never scrolls the screen, and a frame that would
// stand outside the screen is cut at its edge.
void PutCell(int x, int y, uint8_t ch) {
  if (x < 1 || x > console::kColumns || y < 1 || y > console::kRows) return;
  uint8_t* cell = console::CellAt(x, y);
  cell[0] = ch;
  cell[1] = console::TextAttr();
}

void PutEdge(int x, int y, int width, uint8_t left, uint8_t right) {
  PutCell(x, y, left);
  for (int i = 1; i <= width; ++i) PutCell(x + i, y, 205);
  PutCell(x + width + 1, y, right);
}

int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

void SetNormalColours() {
  console::TextColor(console::kLightGrey);
  console::TextBackground(console::kBlack);
}

void SetHighlightColours() {
  console::TextColor(console::kYellow);
  console::TextBackground(console::kBrown);
}

void SetWindowColours() {
  console::TextColor(console::kWhite);
  console::TextBackground(console::kLightGrey);
}

void FullScreen() {
  console::Window(1, 1, console::kColumns, console::kRows);
  SetNormalColours();
}

void ClearFullScreen() {
  FullScreen();
  console::ClrScr();
}

void ShowCursor() {
  console::SetCursorShape(21, 22);
}
void HideCursor() {
  console::SetCursorShape(23, 22);
}

void WriteRow(int y, std::string_view text) {
  console::GotoXY(1, y);
  console::Write(text);
  console::ClrEol();
}

void PutRow(int y, std::string_view text, uint8_t attr) {
  uint8_t* cell = console::CellAt(1, y);
  for (int x = 0; x < console::kColumns; ++x) {
    cell[2 * x] = x < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[x]) : ' ';
    cell[2 * x + 1] = attr;
  }
}

void WriteBarRow(int y, std::string_view text) {
  console::TextColor(console::kYellow);
  console::TextBackground(console::kBlue);
  WriteRow(y, text);
}

void DrawFramedWindow(int x, int y, int width, int height) {
  console::Window(1, 1, console::kColumns, console::kRows);
  SetWindowColours();
  // Margin and interior; kept on the screen, where the console accepts a window.
  console::Window(Clamp(x - 3, 1, console::kColumns), Clamp(y - 2, 1, console::kRows),
                  Clamp(x + width + 2, 1, console::kColumns),
                  Clamp(y + height + 1, 1, console::kRows));
  console::ClrScr();
  console::Window(1, 1, console::kColumns, console::kRows);
  PutEdge(x - 1, y - 1, width, 201, 187);
  for (int r = y; r < y + height; ++r) {
    PutCell(x - 1, r, 186);
    PutCell(x + width, r, 186);
  }
  PutEdge(x - 1, y + height, width, 200, 188);
  console::Window(Clamp(x, 1, console::kColumns), Clamp(y, 1, console::kRows),
                  Clamp(x + width - 1, 1, console::kColumns),
                  Clamp(y + height - 1, 1, console::kRows));
  console::ClrScr();
  console::TextColor(console::kBlack);
}

}  // namespace toolkit

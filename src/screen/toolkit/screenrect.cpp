// Saved screen rectangles, copied row by row straight from text video memory.
//
// ScreenRectBuffer layout:
//   offset 0  1 byte   bytes per saved row (2 x columns)
//   offset 1  1 byte   number of saved rows
//   offset 2  rows x bytes per row: the cells row by row, character then attribute
// ScreenRectSize is exactly that: 2 x (cells + 1) bytes.
#include <algorithm>
#include <cstring>

#include "platform/console/console.h"
#include "platform/core/runtime.h"
#include "screen/toolkit/toolkit.h"

namespace toolkit {
namespace {

constexpr size_t kHeaderBytes = 2;

// Bytes per screen row of the current text mode; stops the program in any other mode,
// where video memory holds no text cells.
int TextRowBytes() {
  int mode = console::VideoMode();
  if (!(mode >= 0 && mode <= 3) && mode != 7 && mode != 15) {
    console::EndFullScreen();
    console::WriteLn("Bad Mode");
    core::Exit(1);
  }
  return 2 * console::VideoColumns();
}

// Cell (x, y) of video memory in a mode of rowBytes per row: 40 columns have rows of their
// own width.
uint8_t* VideoCell(int rowBytes, int x, int y) {
  return console::VideoMemory() + (y - 1) * rowBytes + (x - 1) * 2;
}

}  // namespace

uint16_t ScreenRectSize(int x1, int y1, int x2, int y2) {
  int cells = std::max(0, x2 - x1 + 1) * std::max(0, y2 - y1 + 1);
  return static_cast<uint16_t>(2 * (cells + 1));
}

void SaveScreenRect(ScreenRectBuffer& buffer, int x1, int y1, int x2, int y2) {
  int rowBytes = TextRowBytes();
  if (y1 > y2 || x1 > x2) {
    console::WriteLn("Parameters in wrong order");
    return;
  }
  // Only what lies on the screen is saved, and the header says how much that is.
  x1 = std::max(x1, 1);
  y1 = std::max(y1, 1);
  x2 = std::min(x2, rowBytes / 2);
  y2 = std::min(y2, console::kRows);
  int columns = std::max(0, x2 - x1 + 1), rows = std::max(0, y2 - y1 + 1);
  size_t size = ScreenRectSize(x1, y1, x1 + columns - 1, y1 + rows - 1);
  if (buffer.size() < size) buffer.resize(size);
  buffer[0] = static_cast<uint8_t>(2 * columns);
  buffer[1] = static_cast<uint8_t>(rows);
  if (columns == 0 || rows == 0) return;
  const uint8_t* video = VideoCell(rowBytes, x1, y1);
  for (int r = 0; r < rows; ++r)
    std::memcpy(buffer.data() + kHeaderBytes + r * buffer[0], video + r * rowBytes, buffer[0]);
}

void RestoreScreenRect(const ScreenRectBuffer& buffer, int x, int y) {
  int rowBytes = TextRowBytes();
  if (buffer.size() < kHeaderBytes || x < 1 || y < 1 || y > console::kRows) return;
  size_t savedRowBytes = buffer[0];
  if (savedRowBytes == 0 || (x - 1) * 2 >= rowBytes) return;
  // The rows the buffer really holds, cut where they would leave the screen.
  size_t rows = std::min<size_t>(buffer[1], (buffer.size() - kHeaderBytes) / savedRowBytes);
  rows = std::min<size_t>(rows, console::kRows - y + 1);
  size_t copied = std::min<size_t>(savedRowBytes, rowBytes - (x - 1) * 2);
  uint8_t* video = VideoCell(rowBytes, x, y);
  for (size_t r = 0; r < rows; ++r)
    std::memcpy(video + r * rowBytes, buffer.data() + kHeaderBytes + r * savedRowBytes, copied);
}

}  // namespace toolkit

// The line editor every typed text goes through, and the framed prompt around it.
#include <algorithm>
#include <string>

#include "platform/console/console.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"

namespace toolkit {
namespace {

// The field on the screen: its start (window-relative) and its width in characters.
struct Field {
  int x0, y0;
  size_t maxLength;
  size_t shown = 0;   // a scrolling field's width; 0 when the field is maxLength wide
  size_t offset = 0;  // its first character shown
};

// A scrolling field: the part of the text around the cursor, padded to the width.
void DrawScrolled(Field& field, const std::string& text, size_t p) {
  if (p - 1 < field.offset) field.offset = p - 1;
  if (p - 1 >= field.offset + field.shown) field.offset = p - field.shown;
  std::string part = text.substr(std::min(field.offset, text.size()), field.shown);
  console::GotoXY(field.x0, field.y0);
  console::Write(part + std::string(field.shown - part.size(), ' '));
  console::GotoXY(field.x0 + static_cast<int>(p - 1 - field.offset), field.y0);
}

// The text padded to the field, then the cursor on position p (1-based). A field that
// runs past the window's right edge goes on in the next row, as the console's writing
// does, and the cursor follows it there.
void Draw(const Field& field, const std::string& text, size_t p) {
  console::GotoXY(field.x0, field.y0);
  console::Write(text);
  console::Write(std::string(field.maxLength - text.size(), ' '));
  console::WindowRect w = console::CurrentWindow();
  int width = w.x2 - w.x1 + 1;
  int column = field.x0 + static_cast<int>(p) - 1;
  console::GotoXY((column - 1) % width + 1, field.y0 + (column - 1) / width);
}

enum class Action { kNone, kEnter, kEsc };

// Keys without a character code: function keys, Alt combinations, and the grey keys of
// the enhanced keyboard (E0h with a scan code).
bool IsExtended(keys::Code k) {
  uint8_t ch = keys::CharOf(k);
  return ch == 0 || (ch == 0xE0 && keys::ScanOf(k) != 0);
}

// Control codes (Tab, Ctrl+Enter, Ctrl+Backspace...) are not inserted: the console acts on
// some of them when the field is drawn, and none belongs in a name.
bool Insertable(uint8_t ch) {
  return ch >= 32 && ch != 127;
}

Action Apply(keys::Code k, uint8_t mode, size_t maxLength, std::string& text, size_t& p) {
  if (IsExtended(k)) {
    // Any other key without a character code is ignored.
    switch (keys::ScanOf(k)) {
      case keys::ScanOf(keys::kLeft):
        if (p > 1) --p;
        break;
      case keys::ScanOf(keys::kRight):
        if (p + 1 <= text.size() + 1 && p + 1 <= maxLength) ++p;
        break;
      case keys::ScanOf(keys::kHome):
        p = 1;
        break;
      case keys::ScanOf(keys::kEnd):
        p = std::max<size_t>(1, std::min(text.size() + 1, maxLength));
        break;
      case keys::ScanOf(keys::kUp):
        text.clear();
        p = 1;
        break;
      case keys::ScanOf(keys::kDel):
        if (p <= text.size()) text.erase(p - 1, 1);
        break;
      default:
        break;
    }
    return Action::kNone;
  }
  switch (keys::CharOf(k)) {
    case '\r':
      return Action::kEnter;
    case 27:
      return Action::kEsc;
    case 8:
      if (text.empty() && mode == 1) return Action::kEnter;
      if (p > 1 && !text.empty()) {
        text.erase(p - 2, 1);
        --p;
      }
      return Action::kNone;
    default:
      break;
  }
  if (Insertable(keys::CharOf(k)) && text.size() < maxLength) {
    text.insert(p - 1, 1, static_cast<char>(keys::CharOf(k)));
    if (p != maxLength) ++p;
  }
  return Action::kNone;
}

}  // namespace

bool EditLine(uint8_t mode, uint8_t maxLength, std::string& text) {
  return EditLine(mode, maxLength, text, 0);
}

bool EditLine(uint8_t mode, uint8_t maxLength, std::string& text, size_t shownWidth) {
  ShowCursor();
  SetHighlightColours();
  if (text.size() > maxLength) text.resize(maxLength);
  Field field{console::WhereX(), console::WhereY(), maxLength,
              shownWidth < maxLength ? shownWidth : 0};
  size_t p = text.size() + 1;
  auto draw = [&] { field.shown ? DrawScrolled(field, text, p) : Draw(field, text, p); };
  draw();
  Action action = Action::kNone;
  RunKeyLoop([&](keys::Code k) {
    action = Apply(k, mode, maxLength, text, p);
    draw();
    return action == Action::kNone;
  });
  HideCursor();
  return action == Action::kEnter;
}

bool PromptLine(std::string_view prompt, uint8_t maxLength, std::string& value) {
  constexpr int kWidestInterior = 74;  // margin on columns 1 and 80
  prompt = prompt.substr(0, 255);
  int length = static_cast<int>(prompt.size());
  int half = (length + 1 + maxLength) / 2;
  int x = 39 - half, width = 2 * half + 2, height = 1;
  if (width > kWidestInterior) {
    // Too long for one row: a wider box over as many rows as the prompt and the field
    // need, with a cell to spare so that the field's last cell never scrolls the box.
    x = 4;
    width = kWidestInterior;
    height = (length + maxLength + 2 + width - 1) / width;
  }
  console::Window(1, 1, console::kColumns, console::kRows);
  DrawFramedWindow(x, 12, width, height);
  console::GotoXY(2, 1);
  console::Write(prompt);
  std::string working = value;
  if (!EditLine(0, maxLength, working)) return false;
  value = working;
  return true;
}

}  // namespace toolkit

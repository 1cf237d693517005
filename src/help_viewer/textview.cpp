#include "help_viewer/textview.h"

#include <string_view>

#include "help_format/helpfile.h"
#include "platform/console/console.h"
#include "screen/toolkit/toolkit.h"

namespace help_viewer {
namespace {

constexpr std::string_view kTitle = "HELP Sustav 1.0";
constexpr std::string_view kExit = "ESC-Izlaz";
constexpr std::string_view kKeyLine =
    "STRELICA GORE,DOLE-Opcije  PGUP,PGDN-Pomicanje gore-dole          ENTER-Odabir";
constexpr int kTextRows = 23;  // rows 2 to 24
constexpr int kMaxTopic = 0xFFFF;

void Colours(uint8_t foreground, uint8_t background) {
  console::TextColor(foreground);
  console::TextBackground(background);
}

// Sorts the bytes of a text into plain text, link headers (FEh, the digits, the space) and
// link ends (F0h).
class LinkWalk {
 public:
  enum Event { kText, kLinkOpened, kHeader, kLinkClosed };

  Event Step(uint8_t b) {
    switch (state_) {
      case State::kHeader:
        if (b == ' ') state_ = State::kLinkText;
        return kHeader;
      case State::kLinkText:
        if (b != help_format::kLinkEnd) return kText;
        state_ = State::kPlain;
        return kLinkClosed;
      case State::kPlain:
        break;
    }
    if (b != help_format::kLinkStart) return kText;
    state_ = State::kHeader;
    return kLinkOpened;
  }

 private:
  enum class State { kPlain, kHeader, kLinkText };
  State state_ = State::kPlain;
};

// One past the last shown position (length - 2).
size_t TextEnd(std::span<const uint8_t> text) {
  return text.size() >= 2 ? text.size() - 1 : 0;
}

// The last text row is written without the wrap at its end, so that a line as wide as the
// screen fills it and the window does not scroll; the rest of a longer line is cut.
void PutLastRowGlyph(uint8_t b, bool& rowFull) {
  if (rowFull) return;
  const console::WindowRect w = console::CurrentWindow();
  const int x = w.x1 + console::WhereX() - 1;
  if (x < w.x2) {
    console::WriteGlyph(b);
    return;
  }
  uint8_t* cell = console::CellAt(x, w.y1 + console::WhereY() - 1);
  cell[0] = b;
  cell[1] = console::TextAttr();
  rowFull = true;
}

}  // namespace

void DrawHelpFrame() {
  toolkit::ClearFullScreen();
  Colours(console::kYellow, console::kBlue);
  console::Write(kTitle);
  console::ClrEol();
  console::GotoXY(70, 1);
  console::Write(kExit);
  console::GotoXY(1, console::kRows);
  console::Write(kKeyLine);
  console::ClrEol();
  toolkit::SetNormalColours();
}

void DrawTopicText(std::span<const uint8_t> text, int topic, HelpView& view) {
  // The text gets a window of its own rows, so that no text, however long its lines, can
  // write over the title and key rows.
  console::Window(1, 2, console::kColumns, console::kRows - 1);
  toolkit::SetNormalColours();
  console::ClrScr();
  const int lastLine = view.first + kTextRows - 1;  // fills row 24, without its line end
  LinkWalk walk;
  int line = 0;
  bool lastRowFull = false;
  view.links = 0;
  for (size_t pos = help_format::TextStart(topic); pos < TextEnd(text); ++pos) {
    uint8_t b = text[pos];
    switch (walk.Step(b)) {
      case LinkWalk::kLinkOpened:
        ++view.links;
        if (view.links == view.selected) {
          Colours(console::kYellow, console::kCyan);
        } else {
          Colours(console::kMagenta, console::kBlack);
        }
        continue;
      case LinkWalk::kHeader:
        continue;
      case LinkWalk::kLinkClosed:
        toolkit::SetNormalColours();
        continue;
      case LinkWalk::kText:
        break;
    }
    bool lineEnd = b == '\r' || b == '\n';
    if (line >= view.first && line < lastLine) {
      if (lineEnd) {
        console::WriteChar(b);
      } else {
        console::WriteGlyph(b);
      }
    } else if (line == lastLine && !lineEnd) {
      PutLastRowGlyph(b, lastRowFull);
    }
    if (b == '\n' && ++line > lastLine) break;
  }
  toolkit::FullScreen();
}

int LinkTarget(std::span<const uint8_t> text, int k) {
  if (k < 1) return -1;
  LinkWalk walk;
  int seen = 0;
  size_t pos = 1;
  for (; pos < TextEnd(text) && seen < k; ++pos)
    if (walk.Step(text[pos]) == LinkWalk::kLinkOpened) ++seen;
  if (seen < k) return -1;
  // The header of the k-th link: its digits up to the space.
  int number = -1;
  for (; pos < TextEnd(text) && text[pos] != ' '; ++pos) {
    uint8_t b = text[pos];
    if (b < '0' || b > '9') continue;
    number = (number < 0 ? 0 : number) * 10 + (b - '0');
    if (number > kMaxTopic) return -1;
  }
  return number;
}

}  // namespace help_viewer

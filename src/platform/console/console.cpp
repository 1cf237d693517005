/*
 * Text output changes an in-memory grid of character and attribute pairs, and the backend sees
 * that grid only when Flush hands it over. Key reads, Delay, Resume and EndFullScreen flush by
 * themselves, so drawing code seldom has to. Once the full-screen session has ended, or while a
 * child has the terminal, writes also go straight to the backend as a stream. All functions share
 * one process-wide state, and key reads are the calls that throw when no backend is installed.
 */
#include "platform/console/console.h"

#include "platform/console/pixels.h"
#include "platform/core/breakflag.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace console {
namespace {

// The console's hardware state: one per process, like the PC's video adapter.
struct ConsoleState {
  uint8_t video[kVideoBytes];
  int mode = 3;
  WindowRect window{1, 1, kColumns, kRows};
  int cursorX = 1, cursorY = 1;  // screen coordinates
  uint8_t attr = 0x07;
  int cursorStart = 6, cursorEnd = 7;
  bool fullScreen = true;
  bool suspended = false;  // a child has the terminal
  Backend* backend = nullptr;

  ConsoleState() { Fill(1, 1, kColumns, kRows, 0x07); }

  void Fill(int x1, int y1, int x2, int y2, uint8_t a) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        video[CellOffset(x, y)] = ' ';
        video[CellOffset(x, y) + 1] = a;
      }
    }
  }

  // Rows are copied from the top down, each from the row below it, so no row is overwritten before
  // it has been moved. A one-row window skips the loop and is simply blanked. The cursor stays
  // where it is.
  void ScrollUp() {
    for (int y = window.y1; y < window.y2; ++y) {
      std::memcpy(video + CellOffset(window.x1, y), video + CellOffset(window.x1, y + 1),
                  (window.x2 - window.x1 + 1) * 2);
    }
    Fill(window.x1, window.y2, window.x2, window.y2, attr);
  }

  void LineFeed() {
    if (cursorY < window.y2) {
      ++cursorY;
    } else {
      ScrollUp();
    }
  }

  // The wrap happens at once, not at the next character. In the full window a glyph at (80, 25)
  // goes to offset 24*160 + 79*2 = 3998, the last cell; the cursor then becomes 81, returns to
  // column 1, and LineFeed scrolls the glyph up to row 24.
  void PutGlyph(uint8_t ch) {
    uint8_t* cell = video + CellOffset(cursorX, cursorY);
    cell[0] = ch;
    cell[1] = attr;
    if (++cursorX > window.x2) {
      cursorX = window.x1;
      LineFeed();
    }
  }
};

ConsoleState& S() {
  // Built on first use, so the cells are already blanked for whichever caller comes first, even
  // one running during static initialisation.
  static ConsoleState state;
  return state;
}

// Writes go to the plain console after the session and to the child's screen while a
// child has the terminal; only then do they leave the cells alone.
bool Streaming() {
  return S().backend && (!S().fullScreen || S().suspended);
}

Backend& RequireBackend() {
  if (!S().backend) throw std::logic_error("console: no backend installed");
  return *S().backend;
}

}  // namespace

void Install(Backend* backend) {
  S().backend = backend;
  S().fullScreen = true;
  // Suspend sets this flag only with a backend present, and clearing it here keeps that true after
  // a detach. Resume and ChildScreenWritten rely on it when they use the backend without a null
  // check. Cells, mode and cursor survive a change of backend.
  S().suspended = false;
}

Backend* CurrentBackend() {
  return S().backend;
}

uint8_t* VideoMemory() {
  return S().video;
}

int VideoMode() {
  return S().mode;
}
int VideoColumns() {
  // Only the reported width changes in modes 0 and 1; the cells keep their 80-column layout.
  return S().mode <= 1 ? 40 : kColumns;
}

void SetVideoMode(int mode) {
  auto& s = S();
  s.mode = mode;
  if (mode == kGraphicsMode) std::memset(PixelMemory(), 0, kPixelBytes);
  s.window = {1, 1, kColumns, kRows};
  s.attr = 0x07;
  s.Fill(1, 1, kColumns, kRows, 0x07);
  s.cursorX = s.cursorY = 1;
}

void Window(int x1, int y1, int x2, int y2) {
  // A rectangle that is inverted or leaves the screen is ignored whole, so window and cursor stay
  // valid for the unchecked cell writes elsewhere.
  if (x1 < 1 || y1 < 1 || x2 > kColumns || y2 > kRows || x1 > x2 || y1 > y2) return;
  auto& s = S();
  s.window = {x1, y1, x2, y2};
  s.cursorX = x1;
  s.cursorY = y1;
}

WindowRect CurrentWindow() {
  return S().window;
}

void ClrScr() {
  auto& s = S();
  s.Fill(s.window.x1, s.window.y1, s.window.x2, s.window.y2, s.attr);
  s.cursorX = s.window.x1;
  s.cursorY = s.window.y1;
}

void ClrEol() {
  auto& s = S();
  if (Streaming()) s.backend->StreamClearEol(s.attr);
  if (s.suspended) return;
  s.Fill(s.cursorX, s.cursorY, s.window.x2, s.cursorY, s.attr);
}

void GotoXY(int x, int y) {
  auto& s = S();
  // With a window starting at column 10, x = 3 gives screen column 10 + 3 - 1 = 12.
  int sx = s.window.x1 + x - 1, sy = s.window.y1 + y - 1;
  if (x < 1 || y < 1 || sx > s.window.x2 || sy > s.window.y2) return;
  s.cursorX = sx;
  s.cursorY = sy;
}

int WhereX() {
  return S().cursorX - S().window.x1 + 1;
}
int WhereY() {
  return S().cursorY - S().window.y1 + 1;
}

void TextColor(uint8_t colour) {
  // Keeps the background bits and replaces foreground and blink: 0x17 with colour 14 becomes 0x10
  // | 0x0E = 0x1E. A colour without the 128 bit therefore turns blinking off.
  S().attr = (S().attr & 0x70) | (colour & 0x8F);
}
void TextBackground(uint8_t colour) {
  // Blink and foreground are kept; a colour above 7 loses its high bits, so 9 gives background 1.
  S().attr = static_cast<uint8_t>((S().attr & 0x8F) | ((colour & 0x07) << 4));
}
uint8_t TextAttr() {
  return S().attr;
}
void SetTextAttr(uint8_t attr) {
  S().attr = attr;
}

void WriteChar(uint8_t ch) {
  auto& s = S();
  // The stream gets control codes too, before they are interpreted for the cells; after the
  // session both are updated, during a child only the stream.
  if (Streaming()) s.backend->StreamWrite(ch, s.attr, false);
  if (s.suspended) return;
  switch (ch) {
    case '\r':
      s.cursorX = s.window.x1;
      return;
    // Moves down without changing the column, which is why WriteLn sends CR before LF.
    case '\n':
      s.LineFeed();
      return;
    // Steps back without erasing, and stops at the window's left edge instead of going up a row.
    case 8:
      if (s.cursorX > s.window.x1) --s.cursorX;
      return;
    case 7:
      // Outside full screen the bell has already gone out through StreamWrite, so it is not
      // sounded a second time here.
      if (s.backend && s.fullScreen) {
        s.backend->Sound(800);
        s.backend->Delay(100);
        s.backend->NoSound();
      }
      return;
    default:
      break;
  }
  s.PutGlyph(ch);
}

void WriteGlyph(uint8_t ch) {
  auto& s = S();
  if (Streaming()) s.backend->StreamWrite(ch, s.attr, true);
  if (!s.suspended) s.PutGlyph(ch);
}

void Write(std::string_view text) {
  for (char c : text) WriteGlyph(static_cast<uint8_t>(c));
}

void WriteLn(std::string_view text) {
  Write(text);
  WriteChar('\r');
  WriteChar('\n');
}

void SetCursorShape(int startLine, int endLine) {
  S().cursorStart = startLine;
  S().cursorEnd = endLine;
}

bool CursorVisible() {
  auto& s = S();
  return s.cursorStart <= s.cursorEnd && s.cursorStart < 32;
}

// In graphics mode the picture goes out as half-block cells, the text cells stay as they
// are for the mode that follows.
void Flush() {
  auto& s = S();
  if (!s.backend || !s.fullScreen) return;
  if (s.mode == kGraphicsMode) {
    uint8_t cells[kVideoBytes];
    PixelsToCells(PixelMemory(), cells);
    s.backend->Present(cells, 1, 1, false);
    return;
  }
  s.backend->Present(s.video, s.cursorX, s.cursorY, CursorVisible());
}

// A pending break is acted on at every key wait; the backend's WaitKey returns 0 when a
// break interrupts it, and the wait goes on if the break was not fatal.
keys::Code ReadKey() {
  for (;;) {
    core::PollBreak();
    Flush();
    keys::Code k = RequireBackend().WaitKey();
    // A key that arrives together with a break is still returned; the break then waits for the
    // next read. A 0 without a pending break is passed on to the caller.
    if (k != 0 || !core::BreakRequested()) return k;
  }
}

std::optional<keys::Code> PollKey() {
  core::PollBreak();
  Flush();
  return RequireBackend().PollKey();
}

std::optional<keys::Code> WaitKey(int ms) {
  if (ms < 0) return ReadKey();
  core::PollBreak();
  Flush();
  return RequireBackend().WaitKeyFor(ms);
}

void Sound(int hz) {
  if (S().backend) S().backend->Sound(hz);
}
void NoSound() {
  if (S().backend) S().backend->NoSound();
}
void Delay(int ms) {
  // Shows what was drawn so far, so that it is visible during the pause.
  Flush();
  if (S().backend) S().backend->Delay(ms);
}

void Suspend() {
  auto& s = S();
  // Calls do not nest: a second Suspend does nothing, and the first Resume takes the terminal
  // back.
  if (!s.backend || !s.fullScreen || s.suspended) return;
  s.backend->Suspend();
  s.suspended = true;
}
void Resume() {
  auto& s = S();
  if (!s.suspended) return;
  s.suspended = false;
  s.backend->Resume();
  Flush();
}

bool ChildScreenWritten() {
  return S().suspended && S().backend->ChildWrote();
}

void EndFullScreen() {
  auto& s = S();
  if (!s.fullScreen) return;
  if (s.backend) {
    // Must come while fullScreen is still true, since Flush does nothing afterwards; this puts the
    // final cells on show before the session closes.
    Flush();
    s.backend->EndSession();
  }
  s.fullScreen = false;
  s.suspended = false;
}

bool InFullScreen() {
  return S().fullScreen;
}

}  // namespace console

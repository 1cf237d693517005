// The PC text console: 80x25 cells of (CP437 character, attribute) laid out exactly like
// colour text video memory, a text window, a cursor, colours, the keyboard and the speaker.
// Everything above the platform draws through these calls or into VideoMemory(); a
// backend (the terminal, or the headless one of the tests) shows the cells and supplies
// keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/keys/keys.h"

namespace console {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kRowBytes = kColumns * 2;
inline constexpr int kVideoBytes = kRowBytes * kRows;

// Text colours of the 16-colour palette.
enum Colour : uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
  kBlink = 128
};

// The attribute byte of a cell: foreground in the low nibble, background above it.
constexpr uint8_t Attr(uint8_t fg, uint8_t bg) {
  return static_cast<uint8_t>(bg << 4 | fg);
}

// What shows the console to the user and gives its keys.
class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the cells (VideoMemory layout) and the cursor (1-based screen position).
  virtual void Present(const uint8_t* video, int cursorX, int cursorY, bool cursorVisible) = 0;
  // A waiting key, without waiting.
  virtual std::optional<keys::Code> PollKey() = 0;
  // Waits for a key; returns 0 early when a break is requested (core::RequestBreak).
  virtual keys::Code WaitKey() = 0;
  // Waits up to ms for a key, asleep; nothing after the wait or when a signal (a break, a
  // resize) cut it short. A backend without a clock of its own answers as PollKey does.
  virtual std::optional<keys::Code> WaitKeyFor(int ms) {
    (void)ms;
    return PollKey();
  }
  virtual void Sound(int hz) = 0;
  virtual void NoSound() = 0;
  virtual void Delay(int ms) = 0;
  // Hands the terminal to a child program, its own screen cleared, and takes it back.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // While handed over: whether the child wrote on the cleared screen (true when the
  // terminal cannot tell).
  virtual bool ChildWrote() { return true; }
  // Leaves the full-screen session for good; what is written afterwards goes to the
  // plain console (StreamWrite), where it stays readable after the program ends.
  virtual void EndSession() = 0;
  // CR, LF, backspace and bell act unless glyph is set: then every byte is its glyph.
  virtual void StreamWrite(uint8_t ch, uint8_t attr, bool glyph) = 0;
  virtual void StreamClearEol(uint8_t attr) = 0;
};

// Installs the backend that shows the console (not owned); nullptr detaches it.
void Install(Backend* backend);
Backend* CurrentBackend();

// Video memory of the text screen: cell (x, y), 1-based, at (y-1)*160 + (x-1)*2, the
// character first, then the attribute.
uint8_t* VideoMemory();
// The offset of cell (x, y) in video memory, and the cell itself (the character; the
// attribute follows).
constexpr int CellOffset(int x, int y) {
  return (y - 1) * kRowBytes + (x - 1) * 2;
}
inline uint8_t* CellAt(int x, int y) {
  return VideoMemory() + CellOffset(x, y);
}

// BIOS video services: current mode (3 = colour text 80x25, 13h = 320x200 graphics, see
// pixels.h) and its columns.
int VideoMode();
int VideoColumns();
void SetVideoMode(int mode);  // clears the screen, full-screen window, cursor home

// Text window by its corners (screen coordinates, inclusive).
struct WindowRect {
  int x1, y1, x2, y2;
};
void Window(int x1, int y1, int x2, int y2);
WindowRect CurrentWindow();

void ClrScr();              // clears the window in the current colours, cursor to its top left
void ClrEol();              // from the cursor to the window's right edge
void GotoXY(int x, int y);  // window-relative; ignored when outside the window
int WhereX();               // window-relative
int WhereY();

void TextColor(uint8_t colour);       // foreground 0..15, +128 blink
void TextBackground(uint8_t colour);  // background 0..7
uint8_t TextAttr();
void SetTextAttr(uint8_t attr);

// Writes as the DOS console does: CR, LF, backspace and bell act, other codes are glyphs;
// wraps at the window's right edge and scrolls the window at its bottom. For the
// program's own line structure.
void WriteChar(uint8_t ch);
// Writes one byte as its glyph, whatever its code, with the same wrap and scroll. Texts
// are names, labels and descriptions as often as the program's own words: none of their
// bytes moves the cursor or rings the bell.
void WriteGlyph(uint8_t ch);
void Write(std::string_view cp437Text);         // every byte as its glyph
void WriteLn(std::string_view cp437Text = {});  // the text as glyphs, then CR LF

// Cursor shape by scan lines (BIOS service 01h); a start line below the end line, or
// past the cell's height, hides it.
void SetCursorShape(int startLine, int endLine);
bool CursorVisible();

// Keyboard: waits for a key / gives a waiting key without waiting / waits up to ms for a
// key (-1: as long as it takes), asleep. All run the break handler first when a break is
// pending.
keys::Code ReadKey();
std::optional<keys::Code> PollKey();
std::optional<keys::Code> WaitKey(int ms);

// Speaker and delays.
void Sound(int hz);
void NoSound();
void Delay(int ms);

// Shows the current cells now (reads and delays do it themselves).
void Flush();

// Child programs: the terminal is handed over, on its own screen cleared as a DOS child's
// screen was, and taken back, the cells shown whole again. Meanwhile writes go to the
// child's screen below what it wrote, the cells stay as they are, and a key read takes
// raw input for that key alone: a prompt and a key wait after the child's output.
void Suspend();
void Resume();
// While the terminal is handed over: whether the child wrote anything on its screen.
bool ChildScreenWritten();

// Ends the full-screen session; later writes go to the plain console.
void EndFullScreen();
bool InFullScreen();

}  // namespace console

#include "platform/console/terminal.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <thread>

#include "platform/console/keyreader.h"
#include "platform/console/termcolour.h"
#include "platform/console/termstream.h"
#include "platform/core/breakflag.h"
#include "platform/core/clock.h"
#include "platform/core/cp437.h"
#include "platform/tty/tty.h"

// Last: curses.h and term.h define macros with common names.
#include <curses.h>
#include <term.h>

namespace console {
namespace {

constexpr char kTooSmall[] = "Povecajte prozor na najmanje 80x25 znakova.";

std::string Capability(const char* name) {
  const char* s = TerminfoString(name);
  return s ? s : "";
}

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "GRESKA!!! %s\n", message.c_str());
  std::exit(1);
}

// How a CP437 code shows: its own character where the locale is UTF-8 and it takes one
// column. Else a frame character is curses' line-drawing glyph, the terminal's own
// (terminfo's acsc, smacs and rmacs) or an ASCII one without them, and the rest ASCII
// stand-ins.
struct Glyph {
  wchar_t ch;
  attr_t set;  // A_ALTCHARSET for the line-drawing set
};

Glyph GlyphOf(uint8_t c, bool unicode) {
  char32_t g = core::Cp437ToUnicode(c);
  if (unicode && wcwidth(static_cast<wchar_t>(g)) == 1) return {static_cast<wchar_t>(g), 0};
  if (char name = unicode ? 0 : LineDrawingName(c)) {
    wchar_t text[CCHARW_MAX + 1] = {};
    attr_t attrs = 0;
    short pair = 0;
    getcchar(NCURSES_WACS(name), text, &attrs, &pair, nullptr);
    return {text[0], attrs & A_ALTCHARSET};
  }
  return {static_cast<wchar_t>(PlainGlyph(g)), 0};
}

class TerminalBackend final : public Backend {
 public:
  TerminalBackend(keys::KeyProfile profile, bool unicode);

  void Present(const uint8_t* video, int cursorX, int cursorY, bool cursorVisible) override;
  std::optional<keys::Code> PollKey() override { return ReadKey(0); }
  keys::Code WaitKey() override;
  std::optional<keys::Code> WaitKeyFor(int ms) override;
  void Sound(int hz) override;
  void NoSound() override { sounding_ = false; }
  void Delay(int ms) override;
  void Suspend() override;
  void Resume() override;
  bool ChildWrote() override;
  void EndSession() override;
  void StreamWrite(uint8_t ch, uint8_t attr, bool glyph) override;
  void StreamClearEol(uint8_t attr) override;

  // Every way out: leaves the full screen, resets the plain console's colours.
  void Restore();

 private:
  enum class State { kFullScreen, kSuspended, kEnded };

  void InitColours();
  void TakeTerminal();
  void TakeBackAfterStop();
  void LeaveFullScreen();
  void ApplyResize();
  bool CatchUp();
  bool TooSmall() const { return width_ < kColumns || height_ < kRows; }
  void Paint();
  void DrawCell(int index);
  std::optional<keys::Code> ReadKey(int waitMs);
  void Emit(const std::string& bytes);

  State state_ = State::kFullScreen;
  KeyboardModes modes_;
  std::string leaveBytes_;  // for the signal handlers
  KeyReader reader_;
  ColourScheme scheme_;
  std::array<Glyph, 256> glyphs_{};
  uint8_t desired_[kVideoBytes]{};
  uint8_t shown_[kVideoBytes]{};
  bool shownValid_ = false;  // shown_ is what the terminal shows
  // The screen goes out at most once per clock tick while the program works on (a copy of
  // thousands of files draws its progress for each); what is held back goes out at the
  // next tick, at any wait for a key or time, and before the screen is left.
  uint32_t paintedTick_ = 0;
  bool paintedOnce_ = false;
  bool held_ = false;
  bool noticeShown_ = false;  // the terminal shows the too-small notice
  int cursorX_ = 1, cursorY_ = 1;
  bool cursorVisible_ = false;
  int cursorState_ = -1;  // what curs_set last set; -1 unknown
  int width_ = kColumns, height_ = kRows;
  bool sounding_ = false;
  PlainConsole plain_;
};

TerminalBackend::TerminalBackend(keys::KeyProfile profile, bool unicode)
    : modes_(KeyboardModesFromTerminfo(profile)), reader_(STDIN_FILENO, profile) {
  for (int c = 0; c < 256; ++c) glyphs_[c] = GlyphOf(static_cast<uint8_t>(c), unicode);
  plain_.unicode = unicode;
  if (!unicode)
    plain_.lineDrawing =
        LineDrawingFor(TerminfoString("acsc"), TerminfoString("smacs"), TerminfoString("rmacs"));
  // CAN first: it cuts short a sequence a signal may have interrupted.
  leaveBytes_ = "\x18\x1b[0m" + modes_.leave + Capability("cnorm") + Capability("rmcup");
  tty::Take(leaveBytes_);

  raw();
  noecho();
  nonl();
  tty::SetRawInput();  // also CR and LF apart, no flow control
  def_prog_mode();
  InitColours();
  plain_.scheme = scheme_;
  std::memset(desired_, 0, sizeof desired_);
  for (int i = 1; i < kVideoBytes; i += 2) desired_[i] = 0x07;
  tty::WindowSize(width_, height_);
  TakeTerminal();
}

void TerminalBackend::InitColours() {
  if (!ColoursWanted(std::getenv("NO_COLOR")) || !has_colors() || start_color() != OK) {
    scheme_ = SchemeFor(0, 0);
    return;
  }
  scheme_ = SchemeFor(COLORS, COLOR_PAIRS);
  for (const PairColours& p : PairsOf(scheme_))
    init_pair(static_cast<short>(p.pair), static_cast<short>(p.foreground),
              static_cast<short>(p.background));
}

// Puts the full screen and the keyboard modes in force; a fatal signal undoes them from
// before the first byte on.
void TerminalBackend::TakeTerminal() {
  tty::Take(leaveBytes_);
  refresh();  // sends what curses has buffered (the alternate screen) first
  tty::WriteAll(modes_.enter);
  state_ = State::kFullScreen;
  cursorState_ = -1;
  shownValid_ = false;
  noticeShown_ = false;
}

// A stop gave the terminal back behind curses' back (tty's stop handler): the program's
// modes, the full screen and every cell go out again. curses is told the cursor shows, as
// the way out left it, so that hiding it is sent.
void TerminalBackend::TakeBackAfterStop() {
  reset_prog_mode();
  tty::Take(leaveBytes_);
  tty::WriteAll(Capability("smcup") + modes_.enter);
  curs_set(1);
  clearok(curscr, TRUE);
  ApplyResize();  // the size may have changed meanwhile
  cursorState_ = -1;
}

void TerminalBackend::LeaveFullScreen() {
  if (held_) Paint();
  CatchUp();  // a stop that came since the last screen: curses still thinks it is full
  tty::WriteAll(modes_.leave);
  endwin();  // the modes found at start, the normal screen, the cursor
  tty::Release();
}

void TerminalBackend::ApplyResize() {
  tty::WindowSize(width_, height_);
  resizeterm(height_, width_);
  shownValid_ = false;
  noticeShown_ = false;
}

void TerminalBackend::DrawCell(int index) {
  uint8_t ch = desired_[index * 2], attr = desired_[index * 2 + 1];
  CellLook look = LookOf(attr, scheme_);
  attr_t a = (look.bold ? A_BOLD : 0) | (look.blink ? A_BLINK : 0) |
             (look.reverse ? A_REVERSE : 0) | glyphs_[ch].set;
  wchar_t text[2] = {glyphs_[ch].ch, 0};
  cchar_t cell;
  setcchar(&cell, text, a, static_cast<short>(look.pair), nullptr);
  mvadd_wch(index / kColumns, index % kColumns, &cell);
}

// Takes in what signals changed meanwhile: a stop and continue or a new size need a
// repaint (true).
bool TerminalBackend::CatchUp() {
  bool continued = tty::TakeContinued();
  if (continued) TakeBackAfterStop();
  if (!tty::TakeResized()) return continued;
  ApplyResize();
  return true;
}

// Sends the cells that differ from what the terminal shows.
void TerminalBackend::Paint() {
  held_ = false;
  paintedOnce_ = true;
  paintedTick_ = core::Ticks();
  if (TooSmall()) {
    if (noticeShown_) return;
    erase();
    mvaddnstr(0, 0, kTooSmall, width_);
    curs_set(0);
    cursorState_ = 0;
    refresh();
    noticeShown_ = true;
    shownValid_ = false;
    return;
  }
  if (!shownValid_) erase();
  for (int i = 0; i < kColumns * kRows; ++i) {
    if (!shownValid_ || std::memcmp(desired_ + i * 2, shown_ + i * 2, 2) != 0) DrawCell(i);
  }
  std::memcpy(shown_, desired_, sizeof shown_);
  shownValid_ = true;
  int wanted = cursorVisible_ ? 1 : 0;
  if (wanted != cursorState_) {
    curs_set(wanted);
    cursorState_ = wanted;
  }
  move(cursorY_ - 1, cursorX_ - 1);
  refresh();
}

void TerminalBackend::Present(const uint8_t* video, int cursorX, int cursorY, bool cursorVisible) {
  cursorX = std::clamp(cursorX, 1, kColumns);
  cursorY = std::clamp(cursorY, 1, kRows);
  bool same = std::memcmp(desired_, video, sizeof desired_) == 0 && cursorX == cursorX_ &&
              cursorY == cursorY_ && cursorVisible == cursorVisible_;
  std::memcpy(desired_, video, sizeof desired_);
  cursorX_ = cursorX;
  cursorY_ = cursorY;
  cursorVisible_ = cursorVisible;
  if (state_ != State::kFullScreen) return;
  CatchUp();
  if (same && (shownValid_ || noticeShown_)) return;  // an idle poll loop flushes all the time
  if (paintedOnce_ && core::Ticks() == paintedTick_) {
    held_ = true;
    return;
  }
  Paint();
}

// After the session the terminal is in its own modes; a key read takes raw input for
// just that long. While the too-small notice hides the screen a key is dropped, the user
// cannot see what it would do; but Esc, which leaves wherever it acts, gets through, so
// that Esc ends the program as in a window large enough. Ctrl+Z, which raw input takes
// as a byte, stops the program as the suspend key does (mc, less); the next key wait
// brings the screen back whole.
std::optional<keys::Code> TerminalBackend::ReadKey(int waitMs) {
  std::optional<keys::Code> k;
  if (state_ == State::kFullScreen) {
    if (CatchUp() || (held_ && (waitMs != 0 || core::Ticks() != paintedTick_))) Paint();
    k = reader_.Next(waitMs);
    if (k && TooSmall() && *k != keys::kEsc && *k != keys::kCtrlZ) k.reset();
  } else {
    std::fflush(stdout);
    tty::Take("");
    tty::SetRawInput();
    k = reader_.Next(waitMs);
    tty::SetOriginalModes();
    tty::Release();
  }
  if (k != keys::kCtrlZ) return k;
  tty::StopProcessGroup();
  return std::nullopt;
}

keys::Code TerminalBackend::WaitKey() {
  for (;;) {
    if (core::BreakRequested()) return 0;
    if (std::optional<keys::Code> k = ReadKey(-1)) return *k;  // a signal ends the wait
  }
}

std::optional<keys::Code> TerminalBackend::WaitKeyFor(int ms) {
  if (core::BreakRequested()) return std::nullopt;
  return ReadKey(std::max(ms, 0));
}

// The terminal bell stands in for the speaker: one ring when a tone starts.
void TerminalBackend::Sound(int hz) {
  if (hz <= 0 || sounding_) return;
  sounding_ = true;
  if (state_ == State::kFullScreen) {
    beep();
  } else {
    std::fputc('\a', stdout);
    std::fflush(stdout);
  }
}

void TerminalBackend::Delay(int ms) {
  if (held_ && state_ == State::kFullScreen) Paint();
  std::fflush(stdout);
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// What the terminal showed goes up into its scrollback before the screen is cleared for
// the child, the cursor at the top left.
void TerminalBackend::Suspend() {
  if (state_ != State::kFullScreen) return;
  LeaveFullScreen();
  tty::WriteAll(std::string(static_cast<size_t>(height_), '\n') + Capability("clear"));
  plain_.column = 0;
  plain_.attr = -1;
  state_ = State::kSuspended;
}

// The cursor still at the top left: nothing written, or a screen the child cleared itself
// (a viewer on the alternate screen puts it back there).
bool TerminalBackend::ChildWrote() {
  if (state_ != State::kSuspended) return true;
  std::fflush(stdout);
  int row = 0, column = 0;
  std::string typed;
  bool told = tty::CursorPosition(row, column, typed);
  reader_.Feed(typed);
  return !told || row != 1 || column != 1;
}

void TerminalBackend::Resume() {
  if (state_ != State::kSuspended) return;
  tty::TakeContinued();  // a stop during the child: all is put back here
  reset_prog_mode();
  clearok(curscr, TRUE);  // the child program has written over the screen
  ApplyResize();          // and the size may have changed meanwhile
  TakeTerminal();
  Paint();
}

void TerminalBackend::EndSession() {
  if (state_ == State::kFullScreen) LeaveFullScreen();
  state_ = State::kEnded;
}

void TerminalBackend::Emit(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  if (bytes.find('\n') != std::string::npos) std::fflush(stdout);
}

void TerminalBackend::StreamWrite(uint8_t ch, uint8_t attr, bool glyph) {
  std::string out;
  if (glyph) {
    PlainWriteGlyph(plain_, ch, attr, out);
  } else {
    PlainWrite(plain_, ch, attr, out);
  }
  Emit(out);
}

void TerminalBackend::StreamClearEol(uint8_t attr) {
  std::string out;
  PlainClearEol(plain_, attr, out);
  Emit(out);
}

void TerminalBackend::Restore() {
  if (state_ == State::kFullScreen) LeaveFullScreen();
  state_ = State::kEnded;
  std::string out;
  PlainReset(plain_, out);
  Emit(out);
  std::fflush(stdout);
}

// TERM as the message shows it: outside text, so no control byte reaches the terminal.
std::string Shown(const char* term) {
  std::string shown(term, std::min<size_t>(std::strlen(term), 64));
  for (char& c : shown)
    if (c < 0x20 || c > 0x7E) c = '?';
  return shown;
}

// Why the terminal cannot show the screen, empty when it can. A terminal whose entry
// cannot place the cursor or clear the screen (dumb) would show a garbled screen; no
// curses output has been sent yet.
std::string TerminalProblem() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "Varijabla TERM nije postavljena.";
  const std::string cannotShow = "Terminal (TERM) ne moze prikazati ekran 80x25.";
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    // 1: a hardcopy terminal; 0: no entry (or a generic one), -1: no database.
    if (status == 1) return cannotShow;
    return "Terminal TERM=" + Shown(term) + " nije opisan u bazi terminfo.";
  }
  bool usable = TerminfoString("cup") != nullptr && TerminfoString("clear") != nullptr;
  del_curterm(cur_term);
  return usable ? "" : cannotShow;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

Backend& StartTerminal() {
  static TerminalBackend* backend = nullptr;
  if (backend) return *backend;
  std::setlocale(LC_ALL, "");
  // The handlers go first: curses then leaves SIGINT, SIGTERM and SIGWINCH to us.
  if (std::string problem = TerminalProblem(); !problem.empty()) Fail(problem);
  if (!tty::Begin(STDIN_FILENO, STDOUT_FILENO)) Fail("Program treba terminal (ulaz i izlaz).");
  core::CatchInterruptSignal();
  if (newterm(nullptr, stdout, stdin) == nullptr) Fail("Nepoznat terminal (TERM).");
  backend = new TerminalBackend(ProfileForTerminal(std::getenv("TERM")), LocaleIsUtf8());
  tty::RestoreOnEveryWayOut([] { backend->Restore(); });
  Install(backend);
  return *backend;
}

}  // namespace console

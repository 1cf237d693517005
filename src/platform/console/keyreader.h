// Keys from the terminal: the bytes read as they come, through the key decoder. Ctrl+C is
// the Ctrl-Break: it raises the break flag (core::RequestBreak) and is no key.
// ESCDELAY (milliseconds) sets how long a lone Esc waits for the rest of a sequence.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys/keydecode.h"

namespace console {

// The sequences of the terminal named by TERM: the keys of its terminfo entry set up by
// curses or setupterm (none without one) on top of the decoder's own.
keys::KeyProfile ProfileForTerminal(const char* term);

// What makes the terminal send the keys the decoder tells apart, and what undoes it:
// cursor keys and keypad in application mode (the keypad's + and - then differ from the
// main keyboard's), and modified keys such as Ctrl+Enter as modifyOtherKeys sequences.
// The Linux console gets no modifyOtherKeys request: it would take it for colours.
// Bracketed paste is turned on, so that pasted text arrives as text, never as commands.
// smkx, rmkx: the terminal's own keypad strings from terminfo (nullptr without them).
struct KeyboardModes {
  std::string enter, leave;
};
KeyboardModes KeyboardModesFor(const keys::KeyProfile& profile, const char* smkx, const char* rmkx);
// The same with the strings of the terminfo entry set up by curses or setupterm.
KeyboardModes KeyboardModesFromTerminfo(const keys::KeyProfile& profile);

// A string capability of the current terminfo entry; nullptr where it has none.
const char* TerminfoString(const char* name);

class KeyReader {
 public:
  KeyReader(int fd, keys::KeyProfile profile);

  // The next key, waiting up to waitMs (0: not at all, -1: as long as it takes). Nothing
  // after the wait, after a break, or when a signal (resize, SIGINT) cut the wait short.
  // A terminal that hangs up ends the program as SIGHUP does.
  std::optional<keys::Code> Next(int waitMs);
  // Bytes read from the terminal by someone else (keys typed while the cursor position
  // was asked for), decoded as if read here.
  void Feed(std::string_view bytes);

 private:
  // Queues decoded keys; true when a break was among them.
  bool Queue(const std::vector<keys::Code>& codes);

  int fd_;
  keys::KeyDecoder decoder_;
  std::deque<keys::Code> keys_;
};

}  // namespace console

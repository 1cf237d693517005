// Terminal input bytes to PC keyboard codes. A pure decoder: it is given the bytes as they
// arrive and a millisecond clock reading, keeps the start of an unfinished escape sequence
// or UTF-8 character between calls, and does no I/O. An Esc byte that is not followed by
// more within the escape wait is the Esc key; the rest of a sequence arrives far faster.
// UTF-8 in other than its shortest form, surrogates and codes past U+10FFFF are dropped.
// Text pasted between the bracketed-paste marks (ESC [ 200 ~ ... ESC [ 201 ~) arrives as
// printable characters only: line ends and tabs as blanks, other control bytes dropped.
// Byte 7Fh is Backspace (0E08h) and 08h Ctrl+Backspace (0E7Fh), as xterm, tmux, the VTE
// terminals and the Linux console send them; Ctrl+H therefore reads as Ctrl+Backspace.
// Ctrl+J (0Ah) is Ctrl+Enter (1C0Ah), the one Ctrl+Enter every terminal can send.
// Esc followed at once by a whole key sequence is Alt with that key (Meta sends Escape);
// an Alt form the PC has no code for is dropped, never split into Esc and the key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/keys.h"
#include "platform/keys/namedkeys.h"

namespace keys {

// What the BIOS puts into the keyboard buffer for Ctrl-Break; the decoder gives it for
// Ctrl+C (byte 03h and its modifier encodings).
inline constexpr keys::Code kBreakKey = 0x0000;

inline constexpr int kEscapeWaitMs = 40;
inline constexpr int kMaxEscapeWaitMs = 1000;

// The escape wait from ESCDELAY (milliseconds, as curses reads it): the default when unset
// or not a plain number, at most kMaxEscapeWaitMs.
int EscapeWaitMs(const char* escDelay);

// A key as the terminal's own description names it: the bytes it sends and the key with
// the modifiers it is sent with.
struct TableKey {
  std::string bytes;
  NamedKey key;
  int mods = 0;
};

// Sequences that differ between terminals. The Linux console sends ESC O S for the
// keypad minus (xterm's F4) and ESC O l for the keypad plus (xterm's keypad comma). The
// table's keys come before the built-in xterm, rxvt and Linux console forms: where the
// terminal says ESC O t is F5 (vt100), it is F5 and not the keypad's 4.
struct KeyProfile {
  bool linuxConsole = false;
  std::vector<TableKey> table;
};

struct KeyDecoder {
  KeyProfile profile;
  std::string pending;       // an incomplete sequence waiting for its next bytes
  int64_t pendingSince = 0;  // clock reading when pending last grew
  int escapeWaitMs = kEscapeWaitMs;
  bool pasting = false;  // between the paste marks
};

// Decodes bytes read at clock reading nowMs. Bytes left pending by an earlier call and
// older than the escape wait are first taken as complete (a lone Esc, Alt+[ ...). Keys
// with no PC code are dropped.
std::vector<keys::Code> DecodeKeys(KeyDecoder& decoder, std::string_view bytes, int64_t nowMs);

// Milliseconds from nowMs until the pending bytes will be taken as complete; -1 when
// nothing is pending.
int PendingWaitMs(const KeyDecoder& decoder, int64_t nowMs);

}  // namespace keys

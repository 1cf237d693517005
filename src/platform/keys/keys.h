// Keyboard codes as the BIOS keyboard service returns them: scan code in the high byte,
// character code in the low byte.
#pragma once

#include <cstdint>

namespace keys {

using Code = uint16_t;

inline constexpr uint8_t ScanOf(Code c) {
  return static_cast<uint8_t>(c >> 8);
}
inline constexpr uint8_t CharOf(Code c) {
  return static_cast<uint8_t>(c & 0xFF);
}

inline constexpr Code kEsc = 0x011B;
inline constexpr Code kBackspace = 0x0E08;
// Shares scan code 0Eh with Backspace; only the character byte, 7Fh against 08h, tells the two
// apart.
inline constexpr Code kCtrlBackspace = 0x0E7F;
inline constexpr Code kTab = 0x0F09;
// Character 0 on Tab's scan code 0Fh, so CharOf alone cannot identify this key.
inline constexpr Code kShiftTab = 0x0F00;
inline constexpr Code kEnter = 0x1C0D;
inline constexpr Code kCtrlEnter = 0x1C0A;
inline constexpr Code kSpace = 0x3920;
inline constexpr Code kCtrlZ = 0x2C1A;

inline constexpr Code kF1 = 0x3B00, kF2 = 0x3C00, kF3 = 0x3D00, kF4 = 0x3E00, kF5 = 0x3F00,
                      kF6 = 0x4000, kF7 = 0x4100, kF8 = 0x4200, kF9 = 0x4300, kF10 = 0x4400;
// Shift+F1..F10 5400h.., Ctrl+F1..F10 5E00h.., Alt+F1..F10 6800h..
inline constexpr Code kShiftF1 = 0x5400;
inline constexpr Code kCtrlF1 = 0x5E00;
inline constexpr Code kCtrlF9 = 0x6600, kCtrlF10 = 0x6700;
inline constexpr Code kAltF1 = 0x6800;
inline constexpr Code kAltF9 = 0x7000, kAltF10 = 0x7100;

inline constexpr Code kHome = 0x4700, kUp = 0x4800, kPgUp = 0x4900, kLeft = 0x4B00, kRight = 0x4D00,
                      kEnd = 0x4F00, kDown = 0x5000, kPgDn = 0x5100, kIns = 0x5200, kDel = 0x5300;
inline constexpr Code kCtrlLeft = 0x7300, kCtrlRight = 0x7400, kCtrlEnd = 0x7500,
                      kCtrlPgDn = 0x7600, kCtrlHome = 0x7700, kCtrlPgUp = 0x8400;

// These carry the same characters as the main keys but other scan codes: 4E2Bh and 0D2Bh are both
// '+'. Compare the whole code to keep them apart, or CharOf to treat them alike.
inline constexpr Code kGrayPlus = 0x4E2B, kGrayMinus = 0x4A2D, kGrayStar = 0x372A;
inline constexpr Code kPlus = 0x0D2B, kMinus = 0x0C2D;

// Alt+1..Alt+9 are 7800h..8000h, Alt+0 8100h.
inline constexpr Code AltDigit(int d) {
  // Zero needs its own case: 77h + 0 would give 7700h, which is kCtrlHome.
  return static_cast<Code>((d == 0 ? 0x81 : 0x77 + d) << 8);
}
inline constexpr Code FKey(int n) {
  // F11 does not continue the run: n = 11 would give 4500h, while FunctionKey in namedkeys.h has
  // 8500h for it.
  return static_cast<Code>((0x3A + n) << 8);
}  // 1..10
inline constexpr Code CtrlFKey(int n) {
  // Past 10 this runs into the next block: n = 11 would give 6800h, which is kAltF1.
  return static_cast<Code>((0x5D + n) << 8);
}  // 1..10
inline constexpr Code AltFKey(int n) {
  return static_cast<Code>((0x67 + n) << 8);
}  // 1..10
inline constexpr Code ShiftFKey(int n) {
  // Here n = 11 would give 5E00h, which is kCtrlF1.
  return static_cast<Code>((0x53 + n) << 8);
}  // 1..10

// Scan code of a letter key (QWERTY layout), for Alt+letter (character 0).
inline constexpr uint8_t LetterScan(char letter) {
  // Indexed by alphabet position, A first, while the values follow the keyboard rows: Q (index 16)
  // is 10h and W (index 22) is 11h.
  constexpr uint8_t scans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  char up = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
  return (up >= 'A' && up <= 'Z') ? scans[up - 'A'] : 0;
}
inline constexpr Code Alt(char letter) {
  // Alt('a') and Alt('A') both give 1E00h. A character that is no letter gives 0000h, the same
  // value as kBreakKey.
  return static_cast<Code>(LetterScan(letter) << 8);
}

}  // namespace keys

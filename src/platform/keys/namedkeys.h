// Keys without a character of their own and their PC codes with each modifier, shared by
// the key decoder and the table it takes from a terminal's description.
#pragma once

#include <optional>

#include "platform/keys/keys.h"

namespace keys {

// Modifier bits as the xterm modifier parameter carries them (parameter = 1 + bits); the
// higher bits (meta, super, the lock keys) have no part in a PC key code.
enum Mod : int { kShiftMod = 1, kAltMod = 2, kCtrlMod = 4 };

inline constexpr int ModsOf(int parameter) {
  return parameter >= 2 ? (parameter - 1) & (kShiftMod | kAltMod | kCtrlMod) : 0;
}

// A key's PC codes plain, with Shift, with Ctrl and with Alt (0 where the PC has none).
struct NamedKey {
  keys::Code plain, shift, ctrl, alt;
};

inline constexpr NamedKey kUpKey{0x4800, 0x4800, 0x8D00, 0x9800};
inline constexpr NamedKey kDownKey{0x5000, 0x5000, 0x9100, 0xA000};
inline constexpr NamedKey kLeftKey{0x4B00, 0x4B00, 0x7300, 0x9B00};
inline constexpr NamedKey kRightKey{0x4D00, 0x4D00, 0x7400, 0x9D00};
inline constexpr NamedKey kHomeKey{0x4700, 0x4700, 0x7700, 0x9700};
inline constexpr NamedKey kEndKey{0x4F00, 0x4F00, 0x7500, 0x9F00};
inline constexpr NamedKey kPgUpKey{0x4900, 0x4900, 0x8400, 0x9900};
inline constexpr NamedKey kPgDnKey{0x5100, 0x5100, 0x7600, 0xA100};
inline constexpr NamedKey kInsKey{0x5200, 0x5200, 0x9200, 0xA200};
inline constexpr NamedKey kDelKey{0x5300, 0x5300, 0x9300, 0xA300};
inline constexpr NamedKey kCentreKey{0x4C00, 0x4C35, 0x8F00, 0};  // keypad 5 without Num Lock
inline constexpr NamedKey kEnterKey{0x1C0D, 0x1C0D, 0x1C0A, 0x1C00};
inline constexpr NamedKey kTabKey{0x0F09, 0x0F00, 0x9400, 0xA500};
inline constexpr NamedKey kBackspaceKey{0x0E08, 0x0E08, 0x0E7F, 0x0E00};
inline constexpr NamedKey kEscKey{0x011B, 0x011B, 0x011B, 0x0100};

inline constexpr NamedKey FunctionKey(int n) {  // 1..12
  if (n == 11) return {0x8500, 0x8700, 0x8900, 0x8B00};
  if (n == 12) return {0x8600, 0x8800, 0x8A00, 0x8C00};
  return {keys::FKey(n), keys::ShiftFKey(n), keys::CtrlFKey(n), keys::AltFKey(n)};
}

// Alt wins over Ctrl, Ctrl over Shift, as in the BIOS; nothing where the PC has no code.
inline constexpr std::optional<keys::Code> Apply(const NamedKey& k, int mods) {
  keys::Code c = (mods & kAltMod)     ? k.alt
                 : (mods & kCtrlMod)  ? k.ctrl
                 : (mods & kShiftMod) ? k.shift
                                      : k.plain;
  if (c == 0) return std::nullopt;
  return c;
}

}  // namespace keys

#include "platform/keys/terminfokeys.h"

#include <string>
#include <string_view>

namespace keys {
namespace {

struct CapabilityKey {
  const char* name;
  NamedKey key;
  int mods;
};

constexpr CapabilityKey kPlainKeys[] = {
    {"kcuu1", kUpKey, 0},      {"kcud1", kDownKey, 0},       {"kcub1", kLeftKey, 0},
    {"kcuf1", kRightKey, 0},   {"khome", kHomeKey, 0},       {"kend", kEndKey, 0},
    {"kpp", kPgUpKey, 0},      {"knp", kPgDnKey, 0},         {"kich1", kInsKey, 0},
    {"kdch1", kDelKey, 0},     {"kcbt", kTabKey, kShiftMod}, {"kent", kEnterKey, 0},
    {"kbs", kBackspaceKey, 0},
};

// The shifted keys (kLFT); with the xterm modifier parameter 3-7 after the name (kLFT5 is
// Ctrl+Left), the other modifiers.
constexpr CapabilityKey kModifiedKeys[] = {
    {"kUP", kUpKey, 0},    {"kDN", kDownKey, 0}, {"kLFT", kLeftKey, 0}, {"kRIT", kRightKey, 0},
    {"kHOM", kHomeKey, 0}, {"kEND", kEndKey, 0}, {"kPRV", kPgUpKey, 0}, {"kNXT", kPgDnKey, 0},
    {"kIC", kInsKey, 0},   {"kDC", kDelKey, 0},
};

constexpr int kFunctionKeys = 63;
constexpr int kBlockMods[] = {0,       kShiftMod,          kCtrlMod, kCtrlMod | kShiftMod,
                              kAltMod, kAltMod | kShiftMod};
constexpr size_t kLongestString = 32;

// ESC [ n ~ without a modifier parameter.
bool PlainNumbered(std::string_view s) {
  if (s.size() < 4 || s.substr(0, 2) != "\x1b[" || s.back() != '~') return false;
  return s.substr(2, s.size() - 3).find_first_not_of("0123456789") == std::string_view::npos;
}

TableKey FunctionKeyOf(int n, std::string_view bytes) {
  if (n >= 13 && n <= 20 && PlainNumbered(bytes))
    return {std::string(bytes), FunctionKey(n - 10), kShiftMod};
  return {std::string(bytes), FunctionKey((n - 1) % 12 + 1), kBlockMods[(n - 1) / 12]};
}

// A key is a sequence that starts with Esc; Backspace alone may be one byte (^H or DEL).
// Anything else (a printable string, Ctrl+C) would take keys from the keyboard.
bool Usable(std::string_view bytes, bool backspace) {
  if (bytes.size() == 1) return backspace && (bytes[0] == 0x08 || bytes[0] == 0x7F);
  return bytes.size() >= 2 && bytes.size() <= kLongestString && bytes[0] == 0x1B;
}

}  // namespace

std::vector<TableKey> TerminfoKeyTable(const CapabilityLookup& lookup) {
  std::vector<TableKey> table;
  auto add = [&](const std::string& name, const NamedKey& key, int mods) {
    const char* s = lookup(name.c_str());
    if (s && Usable(s, name == "kbs")) table.push_back({s, key, mods});
  };
  for (int n = 1; n <= kFunctionKeys; ++n) {
    const char* s = lookup(("kf" + std::to_string(n)).c_str());
    if (s && Usable(s, false)) table.push_back(FunctionKeyOf(n, s));
  }
  for (const CapabilityKey& k : kPlainKeys) add(k.name, k.key, k.mods);
  for (const CapabilityKey& k : kModifiedKeys) {
    add(k.name, k.key, kShiftMod);
    for (int parameter = 3; parameter <= 7; ++parameter)
      add(k.name + std::to_string(parameter), k.key, ModsOf(parameter));
  }
  return table;
}

}  // namespace keys

#include "platform/keys/keydecode.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/core/cp437.h"
#include "platform/keys/keychar.h"

namespace keys {
namespace {

constexpr char kEscByte = 0x1B;

// Modifier bits as the xterm modifier parameter carries them (parameter = 1 + bits); the
// higher bits (meta, super, the lock keys) have no part in a PC key code.
enum Mod : int { kShift = 1, kAlt = 2, kCtrl = 4 };

int ModsOf(int parameter) {
  return parameter >= 2 ? (parameter - 1) & (kShift | kAlt | kCtrl) : 0;
}

// A key without a character of its own: its PC codes plain, with Shift, with Ctrl and
// with Alt (0 where the PC has none). Alt wins over Ctrl, Ctrl over Shift, as in the BIOS.
struct NamedKey {
  keys::Code plain, shift, ctrl, alt;
};

constexpr NamedKey kUp{0x4800, 0x4800, 0x8D00, 0x9800};
constexpr NamedKey kDown{0x5000, 0x5000, 0x9100, 0xA000};
constexpr NamedKey kLeft{0x4B00, 0x4B00, 0x7300, 0x9B00};
constexpr NamedKey kRight{0x4D00, 0x4D00, 0x7400, 0x9D00};
constexpr NamedKey kHome{0x4700, 0x4700, 0x7700, 0x9700};
constexpr NamedKey kEnd{0x4F00, 0x4F00, 0x7500, 0x9F00};
constexpr NamedKey kPgUp{0x4900, 0x4900, 0x8400, 0x9900};
constexpr NamedKey kPgDn{0x5100, 0x5100, 0x7600, 0xA100};
constexpr NamedKey kIns{0x5200, 0x5200, 0x9200, 0xA200};
constexpr NamedKey kDel{0x5300, 0x5300, 0x9300, 0xA300};
constexpr NamedKey kCentre{0x4C00, 0x4C35, 0x8F00, 0};  // keypad 5 without Num Lock
constexpr NamedKey kEnterKey{0x1C0D, 0x1C0D, 0x1C0A, 0x1C00};
constexpr NamedKey kTabKey{0x0F09, 0x0F00, 0x9400, 0xA500};
constexpr NamedKey kBackspaceKey{0x0E08, 0x0E08, 0x0E7F, 0x0E00};
constexpr NamedKey kEscKey{0x011B, 0x011B, 0x011B, 0x0100};

constexpr NamedKey FunctionKey(int n) {  // 1..12
  if (n == 11) return {0x8500, 0x8700, 0x8900, 0x8B00};
  if (n == 12) return {0x8600, 0x8800, 0x8A00, 0x8C00};
  return {keys::FKey(n), keys::ShiftFKey(n), keys::CtrlFKey(n), keys::AltFKey(n)};
}

std::optional<keys::Code> Apply(const NamedKey& k, int mods) {
  keys::Code c = (mods & kAlt)     ? k.alt
                 : (mods & kCtrl)  ? k.ctrl
                 : (mods & kShift) ? k.shift
                                   : k.plain;
  if (c == 0) return std::nullopt;
  return c;
}

// CSI or SS3 sequences ending in a letter: cursor keys, Home, End, F1-F4 (ESC [ 1 ; 5 D).
struct LetterKey {
  char final;
  NamedKey key;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', kUp},
    {'B', kDown},
    {'C', kRight},
    {'D', kLeft},
    {'H', kHome},
    {'F', kEnd},
    {'E', kCentre},
    {'P', FunctionKey(1)},
    {'Q', FunctionKey(2)},
    {'R', FunctionKey(3)},
    {'S', FunctionKey(4)},
};

// ESC [ n ~ and ESC [ n ; m ~ (VT220 style; 7 and 8 are rxvt's Home and End).
struct TildeKey {
  int number;
  NamedKey key;
};
constexpr TildeKey kTildeKeys[] = {
    {1, kHome},
    {2, kIns},
    {3, kDel},
    {4, kEnd},
    {5, kPgUp},
    {6, kPgDn},
    {7, kHome},
    {8, kEnd},
    {11, FunctionKey(1)},
    {12, FunctionKey(2)},
    {13, FunctionKey(3)},
    {14, FunctionKey(4)},
    {15, FunctionKey(5)},
    {17, FunctionKey(6)},
    {18, FunctionKey(7)},
    {19, FunctionKey(8)},
    {20, FunctionKey(9)},
    {21, FunctionKey(10)},
    {23, FunctionKey(11)},
    {24, FunctionKey(12)},
};

// The keypad in application mode (ESC O x): fixed codes, keypad scan codes. Enter and the
// slash give the codes the standard BIOS read gives for them.
struct KeypadKey {
  char final;
  keys::Code code;
};
constexpr KeypadKey kXtermKeypad[] = {
    {'j', keys::kGrayStar}, {'k', keys::kGrayPlus}, {'l', 0x332C},       {'m', keys::kGrayMinus},
    {'n', 0x532E},          {'o', 0x352F},          {'M', keys::kEnter}, {'X', 0x0D3D},
    {'p', 0x5230},          {'q', 0x4F31},          {'r', 0x5032},       {'s', 0x5133},
    {'t', 0x4B34},          {'u', 0x4C35},          {'v', 0x4D36},       {'w', 0x4737},
    {'x', 0x4838},          {'y', 0x4939},
};
// The Linux console's own letters for the operator keys; 0 drops the key (Num Lock).
constexpr KeypadKey kLinuxKeypad[] = {
    {'l', keys::kGrayPlus},
    {'S', keys::kGrayMinus},
    {'R', keys::kGrayStar},
    {'Q', 0x352F},
    {'P', 0},
};

template <typename Table, typename Match>
auto Find(const Table& table, Match match) -> decltype(&table[0]) {
  auto it = std::find_if(std::begin(table), std::end(table), match);
  return it == std::end(table) ? nullptr : &*it;
}

// Alt with a character key: the key's scan code and character 0; the top row (digits,
// minus and equals) has codes of its own, 7800h onwards.
std::optional<keys::Code> AltChar(char32_t ch) {
  if (ch < 0x20 || ch > 0x7E) return std::nullopt;
  if (ch == ' ') return keys::kSpace;
  int scan = keys::ScanOf(KeyForChar(static_cast<uint8_t>(ch)));
  if (scan >= 0x02 && scan <= 0x0D) scan += 0x76;
  return static_cast<keys::Code>(scan << 8);
}

// Ctrl with a character key: the control characters of the BIOS table.
struct CtrlKey {
  char32_t ch;
  keys::Code code;
};
constexpr CtrlKey kCtrlPunctuation[] = {
    {' ', keys::kSpace}, {'@', 0x0300}, {'2', 0x0300}, {'[', 0x1A1B}, {'\\', 0x2B1C},
    {']', 0x1B1D},       {'^', 0x071E}, {'6', 0x071E}, {'_', 0x0C1F}, {'-', 0x0C1F},
};

std::optional<keys::Code> CtrlChar(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') ch -= 0x20;
  if (ch == 'C') return kBreakKey;
  if (ch >= 'A' && ch <= 'Z')
    return static_cast<keys::Code>(keys::LetterScan(static_cast<char>(ch)) << 8 | (ch & 0x1F));
  auto hit = Find(kCtrlPunctuation, [&](const CtrlKey& k) { return k.ch == ch; });
  if (!hit) return std::nullopt;
  return hit->code;
}

// The PC code of a character (a control byte, ASCII or any Unicode character) typed with
// the given modifiers.
std::optional<keys::Code> CharKey(char32_t ch, int mods) {
  switch (ch) {
    case 0x0D:
      return Apply(kEnterKey, mods);
    case 0x0A:
      return Apply(kEnterKey, mods | kCtrl);  // Ctrl+J: what Ctrl+Enter sends
    case 0x09:
      return Apply(kTabKey, mods);
    case 0x1B:
      return Apply(kEscKey, mods);
    case 0x7F:
      return Apply(kBackspaceKey, mods);
    // Terminals whose Backspace sends 7Fh send 08h for Ctrl+Backspace.
    case 0x08:
      return Apply(kBackspaceKey, mods | kCtrl);
    case 0x00:
      return CtrlChar('@');
    default:
      break;
  }
  if (ch < 0x20) return CharKey(ch < 0x1B ? ch + 0x60 : ch + 0x40, mods | kCtrl);
  if (mods & kAlt) return AltChar(ch);
  if (mods & kCtrl) return CtrlChar(ch);
  if ((mods & kShift) && ch >= 'a' && ch <= 'z') ch -= 0x20;
  if (ch < 0x7F) return KeyForChar(static_cast<uint8_t>(ch));
  uint8_t code = core::UnicodeToCp437(ch);
  if (code == '?') return std::nullopt;  // no such character on the PC
  return code;
}

// One step of the decoder: a key (or a dropped sequence) of `length` bytes, or the bytes
// seen so far are the start of a longer sequence.
struct Step {
  bool needMore = false;
  size_t length = 0;
  std::optional<keys::Code> key;
  bool pasteMark = false;  // the start or end mark of a paste
};

constexpr Step kNeedMore{true, 0, std::nullopt};
constexpr size_t kLongestSequence = 32;
constexpr std::string_view kPasteEnd = "\x1b[201~";

// The range the second byte of a UTF-8 sequence must lie in (RFC 3629): it rules out the
// overlong forms, the UTF-16 surrogates and codes past U+10FFFF.
bool SecondByteFits(uint8_t lead, uint8_t b) {
  switch (lead) {
    case 0xE0:
      return b >= 0xA0 && b <= 0xBF;
    case 0xED:
      return b >= 0x80 && b <= 0x9F;
    case 0xF0:
      return b >= 0x90 && b <= 0xBF;
    case 0xF4:
      return b >= 0x80 && b <= 0x8F;
    default:
      return (b & 0xC0) == 0x80;
  }
}

// A character in UTF-8 as its code; a broken or non-shortest form is dropped byte by byte
// up to where it breaks.
struct Utf8Char {
  Step step;
  char32_t ch = 0;
};

Utf8Char DecodeUtf8(std::string_view s, bool complete) {
  auto lead = static_cast<uint8_t>(s[0]);
  size_t len = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (len == 0 || lead > 0xF4) return {{false, 1, std::nullopt}};
  char32_t ch = lead & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    if (k >= s.size()) return {complete ? Step{false, s.size(), std::nullopt} : kNeedMore};
    auto b = static_cast<uint8_t>(s[k]);
    bool fits = k == 1 ? SecondByteFits(lead, b) : (b & 0xC0) == 0x80;
    if (!fits) return {{false, k, std::nullopt}};
    ch = ch << 6 | (b & 0x3F);
  }
  return {{false, len, std::nullopt}, ch};
}

Step Utf8(std::string_view s, bool complete) {
  Utf8Char u = DecodeUtf8(s, complete);
  if (u.ch != 0) u.step.key = CharKey(u.ch, 0);
  return u.step;
}

struct Params {
  int value[4] = {0, 0, 0, 0};
  int count = 0;
};

// Numeric parameters "1;5" or "27;5;13"; of a parameter with sub-parameters ("97:65")
// only the first counts.
Params ParseParams(std::string_view text) {
  Params p;
  bool sub = false;
  for (char c : text) {
    if (c == ';') {
      ++p.count;
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub && p.count < 4) {
      p.value[p.count] = std::min(p.value[p.count] * 10 + (c - '0'), 0x10FFFF);
    }
  }
  ++p.count;
  return p;
}

std::optional<keys::Code> LetterSequence(char final, int mods) {
  if (final == 'Z') return Apply(kTabKey, mods | kShift);  // back tab
  auto hit = Find(kLetterKeys, [&](const LetterKey& k) { return k.final == final; });
  if (!hit) return std::nullopt;
  return Apply(hit->key, mods);
}

std::optional<keys::Code> CsiKey(const Params& p, char final) {
  switch (final) {
    case '~': {
      if (p.value[0] == 27) return CharKey(p.value[2], ModsOf(p.value[1]));  // modifyOtherKeys
      auto hit = Find(kTildeKeys, [&](const TildeKey& k) { return k.number == p.value[0]; });
      if (!hit) return std::nullopt;
      return Apply(hit->key, ModsOf(p.value[1]));
    }
    case 'u':  // "CSI u": character code, modifiers
      return CharKey(p.value[0], ModsOf(p.value[1]));
    default:
      return LetterSequence(final, p.count >= 2 ? ModsOf(p.value[1]) : 0);
  }
}

// s starts with ESC [.
Step Csi(std::string_view s, bool complete) {
  if (s.size() < 3) return complete ? Step{false, 2, AltChar('[')} : kNeedMore;
  if (s[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A .. E
    if (s.size() < 4) return complete ? Step{false, 3, std::nullopt} : kNeedMore;
    if (s[3] >= 'A' && s[3] <= 'E') return {false, 4, FunctionKey(s[3] - 'A' + 1).plain};
    return {false, 3, std::nullopt};
  }
  size_t i = 2;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  size_t paramEnd = i;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i >= s.size()) {
    if (complete || i > kLongestSequence) return {false, i, std::nullopt};
    return kNeedMore;
  }
  auto final = static_cast<unsigned char>(s[i]);
  if (final < 0x40 || final > 0x7E) return {false, i, std::nullopt};  // cut short: drop it
  std::string_view params = s.substr(2, paramEnd - 2);
  if (final == '~' && params == "200") return {false, i + 1, std::nullopt, true};
  bool plain = paramEnd == i && (params.empty() || (params[0] >= '0' && params[0] <= ';'));
  if (!plain) return {false, i + 1, std::nullopt};  // replies and private forms
  return {false, i + 1, CsiKey(ParseParams(params), static_cast<char>(final))};
}

// s starts with ESC O; an old xterm form puts the modifier parameter before the letter.
Step Ss3(std::string_view s, const KeyProfile& profile, bool complete) {
  if (s.size() < 3) return complete ? Step{false, 2, AltChar('O')} : kNeedMore;
  size_t i = 2;
  int modifier = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i < kLongestSequence)
    modifier = modifier * 10 + (s[i++] - '0');
  if (i >= s.size()) return complete ? Step{false, i, std::nullopt} : kNeedMore;
  char final = s[i];
  auto matches = [&](const KeypadKey& k) { return k.final == final; };
  const KeypadKey* pad = profile.linuxConsole ? Find(kLinuxKeypad, matches) : nullptr;
  if (!pad) pad = Find(kXtermKeypad, matches);
  if (pad) {
    if (pad->code == 0) return {false, i + 1, std::nullopt};
    return {false, i + 1, pad->code};
  }
  if (final < 0x40 || final > 0x7E) return {false, i, std::nullopt};
  return {false, i + 1, LetterSequence(final, ModsOf(modifier))};
}

// s starts with ESC: a sequence, Alt with a key, or the Esc key itself.
Step Escape(std::string_view s, const KeyProfile& profile, bool complete) {
  if (s.size() < 2) return complete ? Step{false, 1, keys::kEsc} : kNeedMore;
  auto next = static_cast<uint8_t>(s[1]);
  if (next == '[') return Csi(s, complete);
  if (next == 'O') return Ss3(s, profile, complete);
  if (next >= 0x80) {  // Alt with a non-ASCII character: no PC code, drop both
    Step ch = Utf8(s.substr(1), complete);
    if (ch.needMore) return ch;
    return {false, 1 + ch.length, std::nullopt};
  }
  // Esc followed by another control key (another Esc, Ctrl+C) was typed as two keys.
  if (next < 0x20 && next != 0x08 && next != 0x09 && next != 0x0D) return {false, 1, keys::kEsc};
  return {false, 2, CharKey(next, kAlt)};
}

Step Next(std::string_view s, const KeyProfile& profile, bool complete) {
  auto b = static_cast<uint8_t>(s[0]);
  if (b == kEscByte) return Escape(s, profile, complete);
  if (b >= 0x80) return Utf8(s, complete);
  return {false, 1, CharKey(b, 0)};
}

// Inside a paste every byte is text: the end mark, or a character as the key that types
// it. Line ends and tabs become blanks, other control bytes (Esc among them) are dropped.
Step PastedText(std::string_view s, bool complete) {
  if (s.substr(0, kPasteEnd.size()) == kPasteEnd) return {false, kPasteEnd.size(), {}, true};
  if (!complete && s.size() < kPasteEnd.size() && kPasteEnd.substr(0, s.size()) == s)
    return kNeedMore;
  auto b = static_cast<uint8_t>(s[0]);
  if (b == '\r' || b == '\n' || b == '\t') return {false, 1, keys::kSpace};
  if (b < 0x20 || b == 0x7F) return {false, 1, std::nullopt};
  if (b < 0x80) return {false, 1, KeyForChar(b)};
  return Utf8(s, complete);
}

// Decodes pending bytes; with `complete` nothing more will follow them.
void Drain(KeyDecoder& d, bool complete, std::vector<keys::Code>& out) {
  std::string_view s = d.pending;
  size_t i = 0;
  while (i < s.size()) {
    std::string_view rest = s.substr(i);
    Step step = d.pasting ? PastedText(rest, complete) : Next(rest, d.profile, complete);
    if (step.needMore) break;
    if (step.pasteMark) d.pasting = !d.pasting;
    if (step.key) out.push_back(*step.key);
    i += step.length;
  }
  d.pending.erase(0, i);
}

}  // namespace

int EscapeWaitMs(const char* escDelay) {
  if (escDelay == nullptr || *escDelay < '0' || *escDelay > '9') return kEscapeWaitMs;
  char* end = nullptr;
  unsigned long long ms = std::strtoull(escDelay, &end, 10);
  if (*end != '\0') return kEscapeWaitMs;
  return static_cast<int>(std::min<unsigned long long>(ms, kMaxEscapeWaitMs));
}

std::vector<keys::Code> DecodeKeys(KeyDecoder& d, std::string_view bytes, int64_t nowMs) {
  std::vector<keys::Code> out;
  if (!d.pending.empty() && nowMs - d.pendingSince >= d.escapeWaitMs) Drain(d, true, out);
  d.pending.append(bytes);
  Drain(d, false, out);
  if (!bytes.empty()) d.pendingSince = nowMs;
  return out;
}

int PendingWaitMs(const KeyDecoder& d, int64_t nowMs) {
  if (d.pending.empty()) return -1;
  return static_cast<int>(std::max<int64_t>(0, d.pendingSince + d.escapeWaitMs - nowMs));
}

}  // namespace keys

#include "platform/keys/keydecode.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/core/cp437.h"
#include "platform/keys/keychar.h"

namespace keys {
namespace {

constexpr char kEscByte = 0x1B;

// CSI or SS3 sequences ending in a letter: cursor keys, Home, End, F1-F4 (ESC [ 1 ; 5 D).
struct LetterKey {
  char final;
  NamedKey key;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', kUpKey},         {'B', kDownKey},       {'C', kRightKey},      {'D', kLeftKey},
    {'H', kHomeKey},       {'F', kEndKey},        {'E', kCentreKey},     {'P', FunctionKey(1)},
    {'Q', FunctionKey(2)}, {'R', FunctionKey(3)}, {'S', FunctionKey(4)},
};

// ESC [ n ~ and ESC [ n ; m ~ (VT220 style; 7 and 8 are rxvt's Home and End). F13-F20
// (25 to 34) are what rxvt and the Linux console send for Shift+F3 to Shift+F10.
struct TildeKey {
  int number;
  NamedKey key;
  int mods = 0;
};
constexpr TildeKey kTildeKeys[] = {
    {1, kHomeKey},
    {2, kInsKey},
    {3, kDelKey},
    {4, kEndKey},
    {5, kPgUpKey},
    {6, kPgDnKey},
    {7, kHomeKey},
    {8, kEndKey},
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
    {25, FunctionKey(3), kShiftMod},
    {26, FunctionKey(4), kShiftMod},
    {28, FunctionKey(5), kShiftMod},
    {29, FunctionKey(6), kShiftMod},
    {31, FunctionKey(7), kShiftMod},
    {32, FunctionKey(8), kShiftMod},
    {33, FunctionKey(9), kShiftMod},
    {34, FunctionKey(10), kShiftMod},
};

// rxvt ends the numbered keys in ~ plain, $ with Shift, ^ with Ctrl, @ with both.
int SuffixMods(char final) {
  switch (final) {
    case '$':
      return kShiftMod;
    case '^':
      return kCtrlMod;
    case '@':
      return kCtrlMod | kShiftMod;
    default:
      return 0;
  }
}

// rxvt's arrows: ESC [ a-d with Shift, ESC O a-d with Ctrl.
constexpr NamedKey kRxvtArrows[] = {kUpKey, kDownKey, kRightKey, kLeftKey};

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
      return Apply(kEnterKey, mods | kCtrlMod);  // Ctrl+J: what Ctrl+Enter sends
    case 0x09:
      return Apply(kTabKey, mods);
    case 0x1B:
      return Apply(kEscKey, mods);
    case 0x7F:
      return Apply(kBackspaceKey, mods);
    // Terminals whose Backspace sends 7Fh send 08h for Ctrl+Backspace.
    case 0x08:
      return Apply(kBackspaceKey, mods | kCtrlMod);
    case 0x00:
      return CtrlChar('@');
    default:
      break;
  }
  if (ch < 0x20) return CharKey(ch < 0x1B ? ch + 0x60 : ch + 0x40, mods | kCtrlMod);
  if (mods & kAltMod) return AltChar(ch);
  if (mods & kCtrlMod) return CtrlChar(ch);
  if ((mods & kShiftMod) && ch >= 'a' && ch <= 'z') ch -= 0x20;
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
  if (final == 'Z') return Apply(kTabKey, mods | kShiftMod);  // back tab
  auto hit = Find(kLetterKeys, [&](const LetterKey& k) { return k.final == final; });
  if (!hit) return std::nullopt;
  return Apply(hit->key, mods);
}

// ESC [ n ~ and rxvt's ESC [ n ^, $ and @.
std::optional<keys::Code> NumberedKey(const Params& p, char final, int mods) {
  auto hit = Find(kTildeKeys, [&](const TildeKey& k) { return k.number == p.value[0]; });
  if (!hit) return std::nullopt;
  return Apply(hit->key, mods | hit->mods | ModsOf(p.value[1]) | SuffixMods(final));
}

// mods: what an Esc before the sequence added (Alt).
std::optional<keys::Code> CsiKey(const Params& p, char final, int mods) {
  switch (final) {
    case '~':
      if (p.value[0] == 27)
        return CharKey(p.value[2], ModsOf(p.value[1]) | mods);  // modifyOtherKeys
      return NumberedKey(p, final, mods);
    case '^':
    case '$':
    case '@':
      return NumberedKey(p, final, mods);
    case 'u':  // "CSI u": character code, modifiers
      return CharKey(p.value[0], ModsOf(p.value[1]) | mods);
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      if (p.count > 1 || p.value[0] != 0) return std::nullopt;
      return Apply(kRxvtArrows[final - 'a'], mods | kShiftMod);
    default:
      return LetterSequence(final, (p.count >= 2 ? ModsOf(p.value[1]) : 0) | mods);
  }
}

// s starts with ESC [ and holds more.
Step Csi(std::string_view s, int mods, bool complete) {
  if (s[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A .. E
    if (s.size() < 4) return complete ? Step{false, 3, std::nullopt} : kNeedMore;
    if (s[3] >= 'A' && s[3] <= 'E') return {false, 4, Apply(FunctionKey(s[3] - 'A' + 1), mods)};
    return {false, 3, std::nullopt};
  }
  size_t i = 2;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  size_t paramEnd = i;
  std::string_view params = s.substr(2, paramEnd - 2);
  // rxvt's Shift suffix is an intermediate byte by the rules; it ends a plain number.
  bool number = !params.empty() && params.find_first_not_of("0123456789") == std::string_view::npos;
  if (i < s.size() && s[i] == '$' && number)
    return {false, i + 1, CsiKey(ParseParams(params), '$', mods)};
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i >= s.size()) {
    if (complete || i > kLongestSequence) return {false, i, std::nullopt};
    return kNeedMore;
  }
  auto final = static_cast<unsigned char>(s[i]);
  if (final < 0x40 || final > 0x7E) return {false, i, std::nullopt};  // cut short: drop it
  if (final == '~' && params == "200") return {false, i + 1, std::nullopt, true};
  bool plain = paramEnd == i && (params.empty() || (params[0] >= '0' && params[0] <= ';'));
  if (!plain) return {false, i + 1, std::nullopt};  // replies and private forms
  return {false, i + 1, CsiKey(ParseParams(params), static_cast<char>(final), mods)};
}

// s starts with ESC O and holds more; an old xterm form puts the modifier parameter
// before the letter.
Step Ss3(std::string_view s, const KeyProfile& profile, int mods, bool complete) {
  size_t i = 2;
  int modifier = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i < kLongestSequence)
    modifier = modifier * 10 + (s[i++] - '0');
  if (i >= s.size()) return complete ? Step{false, i, std::nullopt} : kNeedMore;
  char final = s[i];
  if (final >= 'a' && final <= 'd')
    return {false, i + 1, Apply(kRxvtArrows[final - 'a'], mods | kCtrlMod)};
  auto matches = [&](const KeypadKey& k) { return k.final == final; };
  const KeypadKey* pad = profile.linuxConsole ? Find(kLinuxKeypad, matches) : nullptr;
  if (!pad) pad = Find(kXtermKeypad, matches);
  if (pad) {
    if (pad->code == 0 || mods != 0) return {false, i + 1, std::nullopt};  // no Alt+keypad code
    return {false, i + 1, pad->code};
  }
  if (final < 0x40 || final > 0x7E) return {false, i, std::nullopt};
  return {false, i + 1, LetterSequence(final, ModsOf(modifier) | mods)};
}

// The longest key of the terminal's table that s starts with; the bytes may yet grow into
// a longer one.
std::optional<Step> TableKeyAt(std::string_view s, const KeyProfile& profile, int mods,
                               bool complete) {
  const TableKey* best = nullptr;
  for (const TableKey& k : profile.table) {
    if (!complete && k.bytes.size() > s.size() && k.bytes.compare(0, s.size(), s) == 0)
      return kNeedMore;
    if (s.substr(0, k.bytes.size()) == k.bytes && (!best || k.bytes.size() > best->bytes.size()))
      best = &k;
  }
  if (!best) return std::nullopt;
  return Step{false, best->bytes.size(), Apply(best->key, best->mods | mods)};
}

// A whole key sequence at the start of s (its first byte is ESC), with mods added;
// nothing when s holds none.
std::optional<Step> Sequence(std::string_view s, const KeyProfile& profile, int mods,
                             bool complete) {
  if (std::optional<Step> k = TableKeyAt(s, profile, mods, complete)) return k;
  if (s.size() < 2) return complete ? std::nullopt : std::optional<Step>(kNeedMore);
  if (s[1] != '[' && s[1] != 'O') return std::nullopt;
  // Esc and [ or O alone, after the wait: Alt with the character.
  if (s.size() < 3) return complete ? std::nullopt : std::optional<Step>(kNeedMore);
  return s[1] == '[' ? Csi(s, mods, complete) : Ss3(s, profile, mods, complete);
}

// s starts with ESC: a sequence, Alt with a key, or the Esc key itself.
Step Escape(std::string_view s, const KeyProfile& profile, bool complete) {
  if (std::optional<Step> k = Sequence(s, profile, 0, complete)) return *k;
  if (s.size() < 2) return {false, 1, keys::kEsc};
  auto next = static_cast<uint8_t>(s[1]);
  if (next == kEscByte) {  // Alt with a key that sends a sequence, or Esc typed twice
    std::optional<Step> k = Sequence(s.substr(1), profile, kAltMod, complete);
    if (!k) return {false, 1, keys::kEsc};
    if (!k->needMore) k->length += 1;
    return *k;
  }
  if (next >= 0x80) {  // Alt with a non-ASCII character: no PC code, drop both
    Step ch = Utf8(s.substr(1), complete);
    if (ch.needMore) return ch;
    return {false, 1 + ch.length, std::nullopt};
  }
  // Esc followed by another control key (Ctrl+C) was typed as two keys.
  if (next < 0x20 && next != 0x08 && next != 0x09 && next != 0x0D) return {false, 1, keys::kEsc};
  return {false, 2, CharKey(next, kAltMod)};
}

Step Next(std::string_view s, const KeyProfile& profile, bool complete) {
  auto b = static_cast<uint8_t>(s[0]);
  if (b == kEscByte) return Escape(s, profile, complete);
  if (std::optional<Step> k = TableKeyAt(s, profile, 0, complete)) return *k;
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

/*
 * Feeds the key decoder the bytes terminals send and checks the PC key codes that come out, mostly
 * with the scan code in the high byte and the character in the low byte, and 0 for the Ctrl+C
 * break. The tables run one key at a time through Decode, which sends the bytes as one read and
 * then lets the wait for a lone Esc run out. The KeyDecoder tests hold a decoder across several
 * calls to check what it keeps between reads: unfinished bytes, the time of the last byte and
 * whether a paste is open. Times are plain numbers handed in, so nothing here really waits.
 */
#include "platform/keys/keydecode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

using testing_support::NamedCase;

using Codes = std::vector<keys::Code>;

// Everything the terminal sent in one read, followed by enough quiet for a lone Esc.
Codes Decode(std::string_view bytes, keys::KeyProfile profile = {}) {
  keys::KeyDecoder d{profile, {}, 0};
  Codes out = keys::DecodeKeys(d, bytes, 1000);
  Codes rest = keys::DecodeKeys(d, {}, 1000 + keys::kEscapeWaitMs);
  out.insert(out.end(), rest.begin(), rest.end());
  // Once the wait is over nothing may be left behind, or the next read would begin with old bytes.
  EXPECT_TRUE(d.pending.empty());
  return out;
}

// The bytes are a std::string so that a case can hold a NUL; a plain "\0" literal would arrive
// empty, hence std::string(1, '\0') for Ctrl+at sign.
struct Case {
  const char* name;
  std::string bytes;
  keys::Code code;
};

class SingleKey : public testing::TestWithParam<Case> {};

// The whole list is compared, so a stray Esc or a second key fails the case just as a wrong code
// does.
TEST_P(SingleKey, DecodesToItsPcCode) {
  EXPECT_EQ(Decode(GetParam().bytes), Codes{GetParam().code}) << GetParam().name;
}

// Ctrl with a letter keeps the letter's scan code and has the control byte as its character:
// Ctrl+A is 1E 01 where a small a is 1E 61. Backspace is crossed over: the terminal's DEL becomes
// character 08, and its BS becomes 7F for Ctrl+Backspace.
INSTANTIATE_TEST_SUITE_P(
    ControlBytes, SingleKey,
    testing::Values(Case{"Enter", "\r", 0x1C0D}, Case{"Ctrl+J is Ctrl+Enter", "\n", 0x1C0A},
                    Case{"Backspace sends DEL", "\x7f", 0x0E08},
                    Case{"Ctrl+Backspace sends BS", "\x08", 0x0E7F}, Case{"Tab", "\t", 0x0F09},
                    Case{"Ctrl+A", "\x01", 0x1E01}, Case{"Ctrl+Z", "\x1a", 0x2C1A},
                    Case{"Ctrl+at sign", std::string(1, '\0'), 0x0300},
                    Case{"Ctrl+backslash", "\x1c", 0x2B1C}, Case{"Ctrl+C is the break", "\x03", 0}),
    NamedCase{});

// Shift changes only the low byte, so a and A share scan code 1E. Characters beyond ASCII arrive
// as UTF-8 and have no key of their own, so they carry scan code 0 and their CP437 byte: U+00E7
// becomes 0x0087.
INSTANTIATE_TEST_SUITE_P(
    Characters, SingleKey,
    testing::Values(Case{"small a", "a", 0x1E61}, Case{"capital A", "A", 0x1E41},
                    Case{"space", " ", 0x3920}, Case{"main plus", "+", 0x0D2B},
                    Case{"main minus", "-", 0x0C2D}, Case{"digit", "7", 0x0837},
                    Case{"shifted digit", "!", 0x0221}, Case{"backslash", "\\", 0x2B5C},
                    Case{"slash", "/", 0x352F}, Case{"tilde", "~", 0x297E},
                    Case{"UTF-8 c-cedilla maps to CP437", "\xc3\xa7", 0x0087},
                    Case{"UTF-8 box corner", "\xe2\x95\x94", 0x00C9}),
    NamedCase{});

// Keys without a character have 0 in the low byte. Terminals differ in the sequence they send, so
// several forms lead to one code: Home comes as ESC O H, ESC [ 1 ~ or ESC [ 7 ~ and is 0x4700 each
// time.
INSTANTIATE_TEST_SUITE_P(
    CursorAndEditKeys, SingleKey,
    testing::Values(Case{"Up", "\x1b[A", 0x4800}, Case{"Down app mode", "\x1bOB", 0x5000},
                    Case{"Right", "\x1b[C", 0x4D00}, Case{"Left app mode", "\x1bOD", 0x4B00},
                    Case{"Home xterm", "\x1bOH", 0x4700}, Case{"Home vt220", "\x1b[1~", 0x4700},
                    Case{"Home rxvt", "\x1b[7~", 0x4700}, Case{"End", "\x1b[F", 0x4F00},
                    Case{"End vt220", "\x1b[4~", 0x4F00}, Case{"PgUp", "\x1b[5~", 0x4900},
                    Case{"PgDn", "\x1b[6~", 0x5100}, Case{"Ins", "\x1b[2~", 0x5200},
                    Case{"Del", "\x1b[3~", 0x5300}, Case{"Shift+Tab", "\x1b[Z", 0x0F00}),
    NamedCase{});

// The numbers before the tilde have gaps, 15 for F5 but 17 for F6, so the key cannot be found by a
// single subtraction. In the Linux console's ESC [ [ A the second bracket must not end the
// sequence, or the A would be left over as a letter.
INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, SingleKey,
    testing::Values(Case{"F1 xterm", "\x1bOP", 0x3B00}, Case{"F4 xterm", "\x1bOS", 0x3E00},
                    Case{"F1 Linux console", "\x1b[[A", 0x3B00},
                    Case{"F5 Linux console", "\x1b[[E", 0x3F00}, Case{"F5", "\x1b[15~", 0x3F00},
                    Case{"F6", "\x1b[17~", 0x4000}, Case{"F10", "\x1b[21~", 0x4400},
                    Case{"F11", "\x1b[23~", 0x8500}, Case{"F1 old vt220 form", "\x1b[11~", 0x3B00}),
    NamedCase{});

// The modifier parameter is 1 + (Shift 1, Alt 2, Ctrl 4); Alt wins over Ctrl over Shift.
INSTANTIATE_TEST_SUITE_P(
    Modifiers, SingleKey,
    testing::Values(
        Case{"Ctrl+Left", "\x1b[1;5D", 0x7300}, Case{"Ctrl+Right", "\x1b[1;5C", 0x7400},
        Case{"Ctrl+Home", "\x1b[1;5H", 0x7700}, Case{"Ctrl+End", "\x1b[1;5F", 0x7500},
        Case{"Ctrl+PgUp", "\x1b[5;5~", 0x8400}, Case{"Ctrl+PgDn", "\x1b[6;5~", 0x7600},
        Case{"Shift+Up is Up", "\x1b[1;2A", 0x4800}, Case{"Alt+Up", "\x1b[1;3A", 0x9800},
        Case{"Ctrl+Shift+Left is Ctrl+Left", "\x1b[1;6D", 0x7300},
        Case{"Ctrl+Alt+Left is Alt+Left", "\x1b[1;7D", 0x9B00},
        Case{"Caps Lock bit ignored", "\x1b[1;69D", 0x7300}, Case{"Ctrl+F1", "\x1b[1;5P", 0x5E00},
        Case{"Shift+F1", "\x1b[1;2P", 0x5400}, Case{"Alt+F1", "\x1b[1;3P", 0x6800},
        Case{"Ctrl+F9", "\x1b[20;5~", 0x6600}, Case{"Ctrl+F10", "\x1b[21;5~", 0x6700},
        Case{"Alt+F10", "\x1b[21;3~", 0x7100}, Case{"Shift+F5", "\x1b[15;2~", 0x5800},
        Case{"Ctrl+F2 old SS3 form", "\x1bO5Q", 0x5F00}, Case{"Ctrl+Del", "\x1b[3;5~", 0x9300}),
    NamedCase{});

// Two notations carry a character code with its modifiers: ESC [ code ; modifiers u, and ESC [ 27
// ; modifiers ; code ~. In 13;5 the code is Enter and 5 is 1 + 4, thus Ctrl. The results must
// match those of the plain bytes, so Ctrl+c is the break in this form too. A part after a colon,
// as in 97:65, must not upset the reading.
INSTANTIATE_TEST_SUITE_P(ModifiedCharacters, SingleKey,
                         testing::Values(Case{"Ctrl+Enter CSI u", "\x1b[13;5u", 0x1C0A},
                                         Case{"Ctrl+Enter modifyOtherKeys", "\x1b[27;5;13~",
                                              0x1C0A},
                                         Case{"Shift+Enter is Enter", "\x1b[13;2u", 0x1C0D},
                                         Case{"Ctrl+Backspace CSI u", "\x1b[127;5u", 0x0E7F},
                                         Case{"Ctrl+Tab", "\x1b[27;5;9~", 0x9400},
                                         Case{"Ctrl+a modifyOtherKeys", "\x1b[27;5;97~", 0x1E01},
                                         Case{"Ctrl+c CSI u is the break", "\x1b[99;5u", 0},
                                         Case{"Alt+x CSI u", "\x1b[120;3u", 0x2D00},
                                         Case{"Shift+a CSI u", "\x1b[97;2u", 0x1E41},
                                         Case{"sub-parameters", "\x1b[97:65;2u", 0x1E41}),
                         NamedCase{});

// Esc directly before a character means Alt: the scan code stays and the character becomes 0, so
// 1E61 turns into 1E00. The digit row has codes of its own, 78 to 81 for 1 to 0. ESC [ and ESC O
// also begin longer sequences, so they count as Alt keys only after the wait. Some literals are
// split because \x would take a following hex digit such as a or 1 into the same escape.
INSTANTIATE_TEST_SUITE_P(AltKeys, SingleKey,
                         testing::Values(Case{"Alt+a",
                                              "\x1b"
                                              "a",
                                              0x1E00},
                                         Case{"Alt+Shift+Z", "\x1bZ", 0x2C00},
                                         Case{"Alt+1",
                                              "\x1b"
                                              "1",
                                              0x7800},
                                         Case{"Alt+9",
                                              "\x1b"
                                              "9",
                                              0x8000},
                                         Case{"Alt+0",
                                              "\x1b"
                                              "0",
                                              0x8100},
                                         Case{"Alt+minus", "\x1b-", 0x8200},
                                         Case{"Alt+Enter", "\x1b\r", 0x1C00},
                                         Case{"Alt+Backspace", "\x1b\x7f", 0x0E00},
                                         Case{"Alt+bracket after the wait", "\x1b[", 0x1A00},
                                         Case{"Alt+Shift+O after the wait", "\x1bO", 0x1800}),
                         NamedCase{});

// The keypad keeps its own scan codes, so a program can tell its plus, 4E2B, from the main one,
// 0D2B. Enter is the exception and gives the same 1C0D as the main key.
INSTANTIATE_TEST_SUITE_P(Keypad, SingleKey,
                         testing::Values(Case{"keypad plus", "\x1bOk", 0x4E2B},
                                         Case{"keypad minus", "\x1bOm", 0x4A2D},
                                         Case{"keypad star", "\x1bOj", 0x372A},
                                         Case{"keypad Enter", "\x1bOM", 0x1C0D},
                                         Case{"keypad 7", "\x1bOw", 0x4737}),
                         NamedCase{});

// rxvt numbers its keys as VT220 did and marks the modifiers by the last byte: ~ plain,
// $ Shift, ^ Ctrl, @ Ctrl+Shift; F13-F20 are its (and the Linux console's) Shift+F3-F10.
INSTANTIATE_TEST_SUITE_P(
    Rxvt, SingleKey,
    testing::Values(Case{"Ctrl+F9", "\x1b[20^", 0x6600}, Case{"Ctrl+F10", "\x1b[21^", 0x6700},
                    Case{"Ctrl+F1", "\x1b[11^", 0x5E00}, Case{"Ctrl+Shift+F1", "\x1b[11@", 0x5E00},
                    Case{"Shift+F11", "\x1b[23$", 0x8700}, Case{"Shift+Del", "\x1b[3$", 0x5300},
                    Case{"Ctrl+Del", "\x1b[3^", 0x9300}, Case{"Ctrl+End", "\x1b[8^", 0x7500},
                    Case{"F13 is Shift+F3", "\x1b[25~", 0x5600},
                    Case{"F20 is Shift+F10", "\x1b[34~", 0x5D00},
                    Case{"Ctrl+Shift+F3", "\x1b[25^", 0x6000}, Case{"Ctrl+Left", "\x1bOd", 0x7300},
                    Case{"Ctrl+Right", "\x1bOc", 0x7400}, Case{"Ctrl+Up", "\x1bOa", 0x8D00},
                    Case{"Ctrl+Down", "\x1bOb", 0x9100},
                    Case{"Shift+Left is Left", "\x1b[d", 0x4B00},
                    Case{"Shift+Up is Up", "\x1b[a", 0x4800}),
    NamedCase{});

// Meta sends Escape: Esc at once followed by a whole sequence is Alt with its key, Alt
// winning over Ctrl and Shift.
INSTANTIATE_TEST_SUITE_P(MetaSendsEscape, SingleKey,
                         testing::Values(Case{"Alt+F1 rxvt", "\x1b\x1b[11~", 0x6800},
                                         Case{"Alt+F1 xterm", "\x1b\x1bOP", 0x6800},
                                         Case{"Alt+F1 Linux console", "\x1b\x1b[[A", 0x6800},
                                         Case{"Alt+F12", "\x1b\x1b[24~", 0x8C00},
                                         Case{"Alt+Up", "\x1b\x1b[A", 0x9800},
                                         Case{"Alt+Ctrl+Left", "\x1b\x1b[1;5D", 0x9B00},
                                         Case{"Alt+Ctrl+F9 rxvt", "\x1b\x1b[20^", 0x7000},
                                         Case{"Alt+Ctrl+Left rxvt", "\x1b\x1bOd", 0x9B00},
                                         Case{"Alt+Del", "\x1b\x1b[3~", 0xA300},
                                         Case{"Alt+Ctrl+Enter CSI u", "\x1b\x1b[13;5u", 0x1C00}),
                         NamedCase{});

// The x at the end shows that each form was consumed to its last byte; a leftover E, k or w would
// have come out as a letter.
TEST(KeyDecoder, AnAltFormWithoutPcCodeIsDroppedWhole) {
  // Alt with the keypad's centre, plus and 7: no Esc and no key of their own.
  EXPECT_EQ(Decode("\x1b\x1b[E"
                   "\x1b\x1bOk"
                   "\x1b\x1bOw"
                   "x"),
            Codes{0x2D78});
}

TEST(KeyDecoder, EscTwiceThenASequenceLaterAreTwoEscsAndTheKey) {
  keys::KeyDecoder d;
  EXPECT_EQ(keys::DecodeKeys(d, "\x1b\x1b", 0), Codes{});
  // By 500 the wait has run out, so the two held escapes are settled as keys before the new bytes
  // are looked at. The arrow then keeps the Esc that came with it and is plain Up, not Alt+Up.
  EXPECT_EQ(keys::DecodeKeys(d, "\x1b[A", 500), (Codes{0x011B, 0x011B, 0x4800}));
}

TEST(KeyDecoder, MetaFormSplitAcrossReads) {
  keys::KeyDecoder d;
  EXPECT_EQ(keys::DecodeKeys(d, "\x1b", 0), Codes{});
  EXPECT_EQ(keys::DecodeKeys(d, "\x1b[2", 5), Codes{});
  // The three reads join to ESC ESC [ 20 ^, which is Alt with rxvt's Ctrl+F9. Alt wins, so the
  // code is 7000 and not 6600.
  EXPECT_EQ(keys::DecodeKeys(d, "0^", 10), Codes{0x7000});
}

// The terminal's own table comes first: vt100 names its keypad's ESC O t..x and ESC O l
// function keys F5-F10, and a Backspace that sends ^H is Backspace.
keys::KeyProfile Vt100Table() {
  // Each entry gives the bytes, the key and the modifiers those bytes already stand for. ESC O w
  // is F9 here but keypad 7 in the built-in tables, so the order of the two look-ups decides the
  // result.
  keys::KeyProfile p;
  const char* fkeys[] = {"\x1bOt", "\x1bOu", "\x1bOv", "\x1bOl", "\x1bOw", "\x1bOx"};
  // n - 5 turns the key number into the index: F5 takes entry 0, ESC O t, and F10 takes entry 5,
  // ESC O x.
  for (int n = 5; n <= 10; ++n) p.table.push_back({fkeys[n - 5], keys::FunctionKey(n), 0});
  p.table.push_back({"\x08", keys::kBackspaceKey, 0});
  p.table.push_back({"\x1b[1;2P", keys::FunctionKey(1), keys::kShiftMod});
  return p;
}

TEST(KeyDecoder, TableKeysComeBeforeTheBuiltInOnes) {
  keys::KeyProfile vt100 = Vt100Table();
  // With the table, t, l and x are F5, F8 and F10 and ^H is Backspace; without it the same bytes
  // are keypad 4, a comma and Ctrl+Backspace.
  EXPECT_EQ(Decode("\x1bOt\x1bOl\x1bOx\x08", vt100), (Codes{0x3F00, 0x4200, 0x4400, 0x0E08}));
  EXPECT_EQ(Decode("\x1bOt\x1bOl\x08"), (Codes{0x4B34, 0x332C, 0x0E7F}));  // without it
  // Keys the table does not name decode as before; a table key with Meta is Alt with it.
  EXPECT_EQ(Decode("\x1bOk\x1b[1;2P\x1b\x1bOt\x1b\x08", vt100),
            (Codes{0x4E2B, 0x5400, 0x6C00, 0x0E00}));
}

TEST(KeyDecoder, TableKeySplitAcrossReads) {
  keys::KeyDecoder d{Vt100Table(), {}, 0};
  // ESC O is the start of table keys and might also be Alt+Shift+O, so it is held back. The u five
  // milliseconds later makes it F6.
  EXPECT_EQ(keys::DecodeKeys(d, "\x1bO", 0), Codes{});
  EXPECT_EQ(keys::DecodeKeys(d, "u", 5), Codes{0x4000});
}

TEST(KeyDecoder, LinuxConsoleKeypadOperators) {
  // The first member marks the Linux console, where ESC O l is the keypad's plus and ESC O S its
  // minus. Num Lock sends bytes there as well but has no PC code, so it must give nothing instead
  // of F1.
  keys::KeyProfile linux{true, {}};
  EXPECT_EQ(Decode("\x1bOl", linux), Codes{0x4E2B});
  EXPECT_EQ(Decode("\x1bOS", linux), Codes{0x4A2D});
  EXPECT_EQ(Decode("\x1bOP", linux), Codes{});  // Num Lock
  EXPECT_EQ(Decode("\x1bOS"), Codes{0x3E00});   // elsewhere it is F4
}

TEST(KeyDecoder, LoneEscWaitsForTheQuietThenCounts) {
  keys::KeyDecoder d;
  EXPECT_EQ(keys::DecodeKeys(d, "\x1b", 100), Codes{});
  // Ten milliseconds have passed since the Esc at 100, so ten fewer remain. The limit is exact:
  // one millisecond short gives nothing, the full wait gives the key. With nothing held, the
  // answer is -1.
  EXPECT_EQ(keys::PendingWaitMs(d, 110), keys::kEscapeWaitMs - 10);
  EXPECT_EQ(keys::DecodeKeys(d, {}, 100 + keys::kEscapeWaitMs - 1), Codes{});
  EXPECT_EQ(keys::DecodeKeys(d, {}, 100 + keys::kEscapeWaitMs), Codes{0x011B});
  EXPECT_EQ(keys::PendingWaitMs(d, 200), -1);
}

TEST(KeyDecoder, EscThenALetterAfterTheWaitAreTwoKeys) {
  keys::KeyDecoder d;
  keys::DecodeKeys(d, "\x1b", 0);
  // The wait must be checked before the new byte is added; taken together, the two would read as
  // Alt+a, 1E00.
  EXPECT_EQ(keys::DecodeKeys(d, "a", 500), (Codes{0x011B, 0x1E61}));
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
  keys::KeyDecoder d;
  EXPECT_EQ(keys::DecodeKeys(d, "\x1b", 0), Codes{});
  EXPECT_EQ(keys::DecodeKeys(d, "[1;", 5), Codes{});
  // Each new byte restarts the wait, so a slow link still gives the whole sequence.
  EXPECT_EQ(keys::DecodeKeys(d, {}, 5 + keys::kEscapeWaitMs - 1), Codes{});
  // Completes ESC [ 1 ; 5 D, Ctrl+Left, from three reads. Had the earlier parts been given up,
  // this would arrive as the characters 5 and D.
  EXPECT_EQ(keys::DecodeKeys(d, "5D", 20), Codes{0x7300});
}

TEST(KeyDecoder, Utf8CharacterSplitAcrossReads) {
  keys::KeyDecoder d;
  // Two of three bytes are no character yet and must be held, not dropped as broken. With 0x91
  // they make U+2591, which is B0 in CP437.
  EXPECT_EQ(keys::DecodeKeys(d, "\xe2\x96", 0), Codes{});
  EXPECT_EQ(keys::DecodeKeys(d, "\x91", 1), Codes{0x00B0});  // light shade
}

// Each sequence must end at its own last byte for the next key to start in the right place: a, Up,
// F1, Alt+b, Enter.
TEST(KeyDecoder, SeveralKeysInOneRead) {
  EXPECT_EQ(Decode("a\x1b[A\x1bOP\x1b"
                   "b\r"),
            (Codes{0x1E61, 0x4800, 0x3B00, 0x3000, 0x1C0D}));
}

// The pair could still open an Alt form such as ESC ESC O P, so it is held until the wait ends and
// then counts as two keys, not as Alt with Esc.
TEST(KeyDecoder, TwoEscapesAreTwoEscKeys) {
  EXPECT_EQ(Decode("\x1b\x1b"), (Codes{0x011B, 0x011B}));
}

// Esc before a character normally makes it an Alt key. Ctrl+C is excepted, so that the break gets
// through even right after an Esc.
TEST(KeyDecoder, EscBeforeCtrlCKeepsTheBreak) {
  EXPECT_EQ(Decode("\x1b\x03"), (Codes{0x011B, 0}));
}

// Dropping must take the whole sequence. If only its start went, the terminal's reply would end in
// a typed c.
TEST(KeyDecoder, KeysWithoutPcCodeAreDropped) {
  // Alt+keypad 5, an unknown number, a terminal reply, Alt+s-caron, the euro sign.
  EXPECT_EQ(Decode("\x1b[1;3E"
                   "\x1b[99~"
                   "\x1b[?1;2c"
                   "\x1b\xc5\xa1"
                   "\xe2\x82\xac"
                   "x"),
            Codes{0x2D78});
}

TEST(KeyDecoder, BrokenSequencesDoNotSwallowTheNextKeys) {
  // A sequence cut short by a control byte, one that runs on without an end, and a byte
  // that is no UTF-8 are dropped alone.
  EXPECT_EQ(Decode("\x1b[1;\ra"), (Codes{0x1C0D, 0x1E61}));
  // Forty digits without an end go past what the decoder keeps for one sequence, and they are
  // thrown away in the same read. So pending cannot grow without limit, and the b that follows is
  // a key of its own and not the end of the sequence.
  keys::KeyDecoder d;
  EXPECT_EQ(keys::DecodeKeys(d, "\x1b[" + std::string(40, '1'), 0), Codes{});
  EXPECT_TRUE(d.pending.empty());
  EXPECT_EQ(keys::DecodeKeys(d, "b", 1), (Codes{0x3062}));
  EXPECT_EQ(Decode("\xff"
                   "c"),
            (Codes{0x2E63}));
}

// Decoded by their bits alone, E0 80 83 would give 3 and so a break nobody typed, and C1 A1 would
// give 0x61, an a. The value must therefore be checked against the length it was written in.
TEST(KeyDecoder, OverlongAndInvalidUtf8IsDropped) {
  // Overlong forms of Ctrl+C (the break) in three and four bytes and of 'a' in two, a
  // UTF-16 surrogate, a code past U+10FFFF, a lone continuation byte.
  EXPECT_EQ(Decode("\xe0\x80\x83"
                   "\xf0\x80\x80\x83"
                   "\xc1\xa1"
                   "\xed\xa0\x80"
                   "\xf4\x90\x80\x80"
                   "\x80"
                   "x"),
            Codes{0x2D78});
  // 0x800 is the smallest value that needs three bytes, the first one above the overlong range.
  EXPECT_EQ(Decode("\xe0\xa0\x80"), Codes{});    // U+0800: valid, but no PC character
  EXPECT_EQ(Decode("\xc3\xa9"), Codes{0x0082});  // U+00E9 in its shortest form
}

TEST(KeyDecoder, TheLoneEscWaitIsTheDecodersOwn) {
  keys::KeyDecoder d;
  d.escapeWaitMs = 300;
  EXPECT_EQ(keys::DecodeKeys(d, "\x1b", 0), Codes{});
  // With a wait of 300, 200 remain at time 100. The decoder's own field counts here, not the
  // constant it starts from.
  EXPECT_EQ(keys::PendingWaitMs(d, 100), 200);
  EXPECT_EQ(keys::DecodeKeys(d, {}, 299), Codes{});
  EXPECT_EQ(keys::DecodeKeys(d, {}, 300), Codes{0x011B});
}

// Only a whole, non-negative number is taken, and 0 is a valid one. No text, a minus sign or
// anything after the digits falls back to the default, while a number that is too large is cut to
// the maximum and not treated as an error.
TEST(KeyDecoder, EscapeWaitFromEscDelay) {
  EXPECT_EQ(keys::EscapeWaitMs(nullptr), keys::kEscapeWaitMs);
  EXPECT_EQ(keys::EscapeWaitMs(""), keys::kEscapeWaitMs);
  EXPECT_EQ(keys::EscapeWaitMs("250"), 250);
  EXPECT_EQ(keys::EscapeWaitMs("0"), 0);
  EXPECT_EQ(keys::EscapeWaitMs("25ms"), keys::kEscapeWaitMs);
  EXPECT_EQ(keys::EscapeWaitMs("-5"), keys::kEscapeWaitMs);
  EXPECT_EQ(keys::EscapeWaitMs("99999999999999"), keys::kMaxEscapeWaitMs);
}

using namespace std::string_literals;  // the paste holds a NUL byte
// The code of the space key, which each pasted line end or tab turns into.
constexpr keys::Code kBlank = 0x3920;

// Between the bracketed-paste marks every byte is text: control bytes and sequences give
// no command keys, line ends and tabs become blanks.
TEST(KeyDecoder, PastedTextArrivesAsPrintableCharactersOnly) {
  // Inside the marks the Esc, the ^C, DEL, BS, NUL and the overlong form vanish, while CR, LF and
  // tab give one blank each, so CR LF makes two. The CR after the end mark is Enter again, which
  // shows that the paste is closed. The s suffix keeps the text from ending at its NUL.
  EXPECT_EQ(Decode("\x1b[200~"
                   "a\x1b"
                   "b\x03\r\n\t\x7f\x08\x00\xc3\xa7\xe0\x80\x83"
                   "\x1b[201~"
                   "\r"s),
            (Codes{0x1E61, 0x3062, kBlank, kBlank, kBlank, 0x0087, 0x1C0D}));
  // An escape sequence inside loses its Esc: the rest shows as the characters it is.
  EXPECT_EQ(Decode("\x1b[200~\x1b[A\x1b[201~"), (Codes{0x1A5B, 0x1E41}));
}

TEST(KeyDecoder, PasteMarksSplitAcrossReads) {
  keys::KeyDecoder d;
  EXPECT_EQ(keys::DecodeKeys(d, "\x1b[20", 0), Codes{});
  // The read completes the start mark, gives q as text and holds ESC [ 2, which may be the
  // beginning of the end mark.
  EXPECT_EQ(keys::DecodeKeys(d, "0~q\x1b[2", 1), Codes{0x1071});
  EXPECT_EQ(keys::DecodeKeys(d, "01", 2), Codes{});
  EXPECT_EQ(keys::DecodeKeys(d, "~\x1b[A", 3), Codes{0x4800});  // after the paste: keys again
}

TEST(KeyDecoder, AnEndMarkCutShortInsideAPasteIsText) {
  keys::KeyDecoder d;
  EXPECT_EQ(keys::DecodeKeys(d, "\x1b[200~\x1b[20", 0), Codes{});
  // ESC [ 20 was held as a possible end mark. When the wait runs out it is released as pasted
  // text: the Esc is dropped, and [, 2 and 0 come out as characters.
  EXPECT_EQ(keys::DecodeKeys(d, {}, keys::kEscapeWaitMs), (Codes{0x1A5B, 0x0332, 0x0B30}));
  // The wait releases only the held bytes and does not close the paste. Outside it, this byte
  // would have been the break.
  EXPECT_EQ(keys::DecodeKeys(d, "\x03", 100), Codes{});  // still the paste
}

}  // namespace

/*
 * Table-driven checks of the number, date, padding, case and comparison functions in the text
 * namespace. A test lists inputs beside the exact results expected, then loops over that table, in
 * most tests streaming the input into the failure message so that the failing row can be found.
 * The date tests build their stamps with one packing helper, and the four comparison tests share
 * one row type. The tests keep no state between them, so they can run in any order.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A packed DOS stamp: date in the upper 16 bits, time in the lower.
constexpr uint32_t Stamp(int year, int month, int day, int hour, int minute, int second) {
  // The year takes the top seven bits as an offset from 1980, so 2107 (127) is the last that fits.
  // Fields are not range-checked: a month of 16 would spill into the year. Seconds are stored
  // halved, so 59 becomes 29 and an odd second is lost.
  return static_cast<uint32_t>(((year - 1980) << 25) | (month << 21) | (day << 16) | (hour << 11) |
                               (minute << 5) | (second / 2));
}

// INT32_MIN is here because its magnitude does not fit in an int32_t, so a conversion that simply
// negates the number would overflow.
TEST(NumberText, Decimal) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "0"}, {7, "7"}, {-42, "-42"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (auto [n, text] : cases) EXPECT_EQ(text::NumberText(n), text);
}

// Signs and separators are skipped, so "-5" gives 5. A value above INT32_MAX gives 0 instead of
// the nearest limit. Overflow depends on the value and not on the digit count: nineteen digits
// that are mostly leading zeros still give 12.
TEST(TextNumber, CollectsTheDigitsOnly) {
  const std::pair<const char*, int32_t> cases[] = {
      {"12-34", 1234},           {"", 0},           {"abc", 0},    {"99999999999", 0},
      {"2147483647", INT32_MAX}, {"2147483648", 0}, {"-5", 5},     {"1.440.000", 1440000},
      {"1,440,000", 1440000},    {"000042.", 42},   {"  7 by", 7}, {"0000000000000000012", 12},
  };
  for (auto [text, n] : cases) EXPECT_EQ(text::TextNumber(text), n) << text;
}

// The unit is chosen before rounding: 1048575 bytes is just under 1024K, so it stays in K and
// rounds up to "1024K" instead of becoming "1.0M". G is the last unit, hence "4096G". From ten
// upwards the value is rounded to a whole number: 1000000000 / 1048576 is about 953.7, shown as
// "954M".
TEST(UnitSizeText, TheLargestUnitBelow1024WithOneDecimalBelowTen) {
  struct Case {
    uint64_t bytes;
    const char* text;
  };
  for (const Case& c : {Case{1000000000, "954M"}, Case{3221225472, "3.0G"},
                        Case{5000000000, "4.7G"}, Case{12884901888, "12G"}, Case{2048, "2.0K"},
                        Case{1048575, "1024K"}, Case{4398046511104, "4096G"}}) {
    EXPECT_EQ(text::UnitSizeText(c.bytes), c.text) << c.bytes;
  }
}

// The minus sign does not count as a digit, so -999 gets no comma.
TEST(GroupedNumberText, CommaBeforeEachGroupOfThree) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {12345, "12,345"},
      {100000, "100,000"},
      {4294967296LL, "4,294,967,296"},  // a medium past 32 bits
      {-1234, "-1,234"},
      {-999, "-999"},
      {INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  for (auto [n, text] : cases) EXPECT_EQ(text::GroupedNumberText(n), text) << n;
}

struct PaddedCase {
  int32_t n;
  int width;
  const char* zeros;
  const char* spaces;
};

// The width is a minimum: 123 at width 2 keeps its three digits, and a zero or negative width adds
// nothing. The sign counts towards the width and stays ahead of the zeros, so -5 at width 3 is
// "-05".
TEST(PaddedNumbers, PrefixedUntilAtLeastTheWidth) {
  const PaddedCase cases[] = {
      {42, 6, "000042", "    42"}, {0, 2, "00", " 0"},   {123, 2, "123", "123"}, {7, 0, "7", "7"},
      {-5, 3, "-05", " -5"},       {12, -1, "12", "12"}, {1, 1, "1", "1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::ZeroPaddedNumber(c.n, c.width), c.zeros) << c.n << "/" << c.width;
    EXPECT_EQ(text::RightAlignedNumber(c.n, c.width), c.spaces) << c.n << "/" << c.width;
  }
}

// The hour is cut and not rounded, so 14:59:58 shows as 14h. The year keeps two digits, which
// makes 2107 "07". A zero stamp is printed as it stands, with day and month 00.
TEST(StampTexts, DayMonthYearAndHour) {
  struct {
    uint32_t stamp;
    const char* full;
    const char* date;
  } cases[] = {
      {Stamp(1996, 3, 5, 14, 59, 58), "05-03-96. 14h", "05-03-96."},
      {Stamp(1980, 1, 1, 0, 0, 0), "01-01-80. 00h", "01-01-80."},
      {Stamp(2000, 12, 31, 23, 59, 59), "31-12-00. 23h", "31-12-00."},
      {Stamp(2107, 10, 9, 9, 1, 0), "09-10-07. 09h", "09-10-07."},
      {0, "00-00-80. 00h", "00-00-80."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::StampText(c.stamp), c.full);
    EXPECT_EQ(text::DateOnlyText(c.stamp), c.date);
  }
}

// Limits come from the width of the bit fields and not from the calendar: in "45-20-2000" the day
// becomes 31 and the month 15. A two-digit year is read as it stands, so 96 lies below 1980 and is
// raised to it.
TEST(DateTextToStamp, DayMonthAndYearFromFixedPositionsAtMidnight) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"05-03-1996", Stamp(1996, 3, 5, 0, 0, 0)},
      {"05.03.1996", Stamp(1996, 3, 5, 0, 0, 0)},
      {"31/12/2023", Stamp(2023, 12, 31, 0, 0, 0)},
      {"1-2-2000", Stamp(1980, 2, 1, 0, 0, 0)},  // "1-", "-2", "000": positions are fixed
      // Out of the stamp's range: kept at its ends rather than wrapped into other fields.
      {"", Stamp(1980, 0, 0, 0, 0, 0)},
      {"05-03-96", Stamp(1980, 3, 5, 0, 0, 0)},
      {"01-01-1970", Stamp(1980, 1, 1, 0, 0, 0)},
      {"01-01-2200", Stamp(2107, 1, 1, 0, 0, 0)},
      {"45-20-2000", Stamp(2000, 15, 31, 0, 0, 0)},
  };
  for (auto [text, stamp] : cases) EXPECT_EQ(text::DateTextToStamp(text), stamp) << text;
  EXPECT_EQ(text::DateOnlyText(text::DateTextToStamp("05-03-1996")), "05-03-96.");
}

// The plural form looks at the low byte: 258 is 256 + 2 and takes the word for 2. The singular
// needs the whole count to be 1, so 257 does not get it. The last decimal digit plays no part, as
// 22 shows.
TEST(FileCountWord, ByTheLowByte) {
  const std::pair<uint16_t, const char*> cases[] = {
      {1, "datoteci"},   {2, "datoteke"},   {3, "datoteke"},   {4, "datoteke"},
      {5, "datoteka"},   {11, "datoteka"},  {12, "datoteka"},  {0, "datoteka"},
      {258, "datoteke"}, {257, "datoteka"}, {260, "datoteke"}, {22, "datoteka"},
  };
  for (auto [count, word] : cases) EXPECT_EQ(text::FileCountWord(count), word) << count;
}

TEST(DiskKindName, MediumCodes) {
  const std::pair<uint8_t, const char*> cases[] = {
      {1, "5.25\""},         {2, "3.5\""},          {3, "Hard disk"},        {4, "CD-ROM"},
      {0, "<nije upisana>"}, {5, "<nije upisana>"}, {255, "<nije upisana>"},
  };
  // The cast makes a failure print the code as a number; a uint8_t would be streamed as a
  // character.
  for (auto [code, name] : cases) EXPECT_EQ(text::DiskKindName(code), name) << int(code);
}

// Positions run from 1 to 8, and 0 or 9 gives false even when the byte is 0xFF. In 0xEF only the
// fifth bit (16) is clear.
TEST(BitIsSet, BitOneIsTheLowest) {
  const struct {
    uint8_t value;
    int n;
    bool set;
  } cases[] = {
      {1, 1, true},     {1, 2, false}, {128, 8, true},   {128, 7, false},  {0xFF, 5, true},
      {0xEF, 5, false}, {0, 1, false}, {0xFF, 0, false}, {0xFF, 9, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text::BitIsSet(c.value, c.n), c.set) << int(c.value) << "/" << c.n;
}

// The characters @ [ ` and { sit directly beside the letter ranges in ASCII, so a range check that
// is off by one would change them.
TEST(CaseTexts, OnlyLatinLettersChange) {
  const struct {
    const char* text;
    const char* upper;
    const char* lower;
  } cases[] = {
      {"readme.txt", "README.TXT", "readme.txt"},
      {"MiXeD 123 {}@[`", "MIXED 123 {}@[`", "mixed 123 {}@[`"},
      {"\x87\x80\x9A\x81", "\x87\x80\x9A\x81", "\x87\x80\x9A\x81"},  // cp437 accents stay
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::UpperText(c.text), c.upper);
    EXPECT_EQ(text::LowerLatinText(c.text), c.lower);
  }
}

// Text longer than the width is returned whole, never cut.
TEST(Padding, SpacesUntilAtLeastTheWidth) {
  const struct {
    const char* text;
    size_t width;
    const char* right;
    const char* left;
  } cases[] = {
      {"ab", 5, "ab   ", "   ab"}, {"abcdef", 3, "abcdef", "abcdef"}, {"", 2, "  ", "  "},
      {"x", 0, "x", "x"},          {"abc", 3, "abc", "abc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::SpacePaddedRight(c.text, c.width), c.right);
    EXPECT_EQ(text::SpacePaddedLeft(c.text, c.width), c.left);
  }
}

// A tab ends the trimming: "ab\t " loses its space but keeps the tab.
TEST(TrailingSpacesTrimmed, OnlySpacesAtTheEnd) {
  const std::pair<const char*, const char*> cases[] = {
      {"ab  ", "ab"}, {"  ab", "  ab"}, {"a b ", "a b"}, {"    ", ""}, {"", ""}, {"ab\t ", "ab\t"}};
  for (auto [text, trimmed] : cases) EXPECT_EQ(text::TrailingSpacesTrimmed(text), trimmed);
}

// An empty path becomes a lone backslash, and a path already ending in one or two is left alone.
TEST(WithBackslash, OneBackslashAtTheEnd) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\DOS", "C:\\DOS\\"}, {"C:\\", "C:\\"}, {"", "\\"}, {"A:", "A:\\"}, {"\\\\", "\\\\"}};
  for (auto [path, result] : cases) EXPECT_EQ(text::WithBackslash(path), result);
}

// The result must be exactly -1, 0 or 1, not just any negative or positive number. In the star
// tests the pattern is the first text.
struct CompareCase {
  const char* a;
  const char* b;
  int result;
};

// Only the length of the shorter text is compared, so an empty text equals anything. This makes it
// unfit for sorting: "ab" would equal both "abc" and "abd", which differ. Letters are folded to
// upper case, which is why "[" sorts after "a".
TEST(ComparePrefixNoCase, ZeroWhenTheShorterStartsTheLonger) {
  const CompareCase cases[] = {
      {"readme ", "README.TXT Opis programa", -1},  // "README." against "README "
      {"readme", "README.TXT Opis", 0},
      {"README.TXT Opis", "readme", 0},
      {"", "anything", 0},
      {"abc", "abd", -1},
      {"abd", "ABC", 1},
      {"ABC", "abc", 0},
      {"\x81", "a", 1},  // codes above 127 sort after letters
      {"[", "a", 1},     // "[" (91) against "A" (65)
  };
  for (const auto& c : cases)
    EXPECT_EQ(text::ComparePrefixNoCase(c.a, c.b), c.result) << c.a << " | " << c.b;
}

// Here length matters: when one text runs out first, it sorts first.
TEST(CompareNoCase, WholeTextsAProperPrefixFirst) {
  const CompareCase cases[] = {
      {"abc", "ABC", 0}, {"ab", "ABC", -1}, {"ABC", "ab", 1}, {"", "", 0},
      {"", "a", -1},     {"b", "A", 1},     {"\x81", "z", 1}, {"a b", "ab", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text::CompareNoCase(c.a, c.b), c.result) << c.a << " | " << c.b;
}

// A star pattern that fails gives 1 whatever the order of the texts: "DAT*" against "MYDATA.TXT"
// is 1 although D comes before M. Without a star the result is an ordinary ordering.
TEST(StarPatternCompare, StarInFrontContainsStarAtTheEndBegins) {
  const CompareCase cases[] = {
      {"*DAT", "MYDATA.TXT", 0},
      {"DAT*", "MYDATA.TXT", 1},
      {"ABC", "ABD", -1},
      {"ABD", "ABC", 1},
      {"abc", "ABC", 0},
      {"*", "anything", 0},
      {"*", "", 0},
      {"my*", "MYDATA.TXT", 0},
      {"*data", "mydata.txt", 0},
      {"*XYZ", "MYDATA.TXT", 1},
      {"*ABC*", "XABCY", 1},  // only one star goes: looks for "ABC*"
      {"*ABC*", "XABC*Y", 0},
      {"MYDATA.TXTX*", "MYDATA.TXT", 1},
      {"", "", 0},
      {"", "A", -1},  // an empty pattern matches only an empty name
  };
  for (const auto& c : cases)
    EXPECT_EQ(text::StarPatternCompare(c.a, c.b), c.result) << c.a << " | " << c.b;
}

// "DAT*" finds "MYDATA.TXT" here, while StarPatternCompare rejects it because the name does not
// begin with DAT.
TEST(StarContainsCompare, EitherStarMeansContains) {
  const CompareCase cases[] = {
      {"*DAT", "MYDATA.TXT", 0}, {"DAT*", "MYDATA.TXT", 0},
      {"dat*", "mydata.txt", 0}, {"XYZ*", "MYDATA.TXT", 1},
      {"ABC", "ABD", -1},        {"*", "x", 0},
      {"*ABC*", "XABCY", 1},     {"", "A", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text::StarContainsCompare(c.a, c.b), c.result) << c.a << " | " << c.b;
}

}  // namespace

/*
 * Checks how DOS path text is normalised, judged as an 8.3 name, turned into the padded
 * eleven-character form, matched against wildcards, and split or joined. The canonical-path cases
 * run as one parameterised test over a table, with a callback standing in for the drive map, so no
 * disk or mapped drive is needed. The remaining tests call the name functions directly on literal
 * strings.
 */
#include "platform/dos/path.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/case_names.h"

namespace {

// Drives C: (current, in \WORK\SUB) and A: (in \GAMES); nothing else is mapped.
std::optional<std::string> TwoDrives(char letter) {
  // A current directory is given from the root without its drive letter. The relative cases in the
  // table build on these two values, so changing one changes their expected paths: "a:" gives
  // A:\GAMES, and ".." gives C:\WORK.
  if (letter == 'C') return std::string("\\WORK\\SUB");
  if (letter == 'A') return std::string("\\GAMES");
  return std::nullopt;
}

// The current drive is fixed at C, which is why "\TOOLS" becomes C:\TOOLS.
std::string Canon(std::string_view path) {
  return dos::MakeCanonical(path, 'C', TwoDrives);
}

struct CanonicalCase {
  const char* rule;
  const char* path;
  const char* canonical;  // "" for an invalid path
};

// googletest finds this by argument-dependent lookup and uses it to show a failing case as its
// quoted path instead of dumping the struct's bytes.
void PrintTo(const CanonicalCase& c, std::ostream* os) {
  *os << '"' << c.path << '"';
}

class CanonicalForm : public ::testing::TestWithParam<CanonicalCase> {};

TEST_P(CanonicalForm, Rule) {
  const CanonicalCase& c = GetParam();
  // The left side is a std::string, so the C string is compared by content, not by address.
  EXPECT_EQ(Canon(c.path), c.canonical) << c.rule << ": " << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CanonicalForm,
    ::testing::Values(
        CanonicalCase{"absolute with drive", "A:\\DOC\\README.TXT", "A:\\DOC\\README.TXT"},
        CanonicalCase{"upper case", "a:\\doc\\readme.txt", "A:\\DOC\\README.TXT"},
        CanonicalCase{"forward slashes", "a:/doc/readme.txt", "A:\\DOC\\README.TXT"},
        CanonicalCase{"drive alone is its current dir", "a:", "A:\\GAMES"},
        CanonicalCase{"drive-relative", "A:DOOM\\DOOM.EXE", "A:\\GAMES\\DOOM\\DOOM.EXE"},
        CanonicalCase{"absolute on the current drive", "\\TOOLS", "C:\\TOOLS"},
        CanonicalCase{"relative to the current dir", "x.txt", "C:\\WORK\\SUB\\X.TXT"},
        CanonicalCase{"dot stays", ".", "C:\\WORK\\SUB"},
        CanonicalCase{"dot-dot goes up", "..", "C:\\WORK"},
        CanonicalCase{"dot-dot inside", "A:\\DOC\\..\\BIN\\.\\X", "A:\\BIN\\X"},
        CanonicalCase{"dot-dot to the root", "..\\..", "C:\\"},
        CanonicalCase{"above the root", "\\..", ""}, CanonicalCase{"root", "C:\\", "C:\\"},
        CanonicalCase{"trailing backslash", "C:\\WORK\\", "C:\\WORK"},
        CanonicalCase{"doubled backslash", "C:\\WORK\\\\SUB", "C:\\WORK\\SUB"},
        CanonicalCase{"trailing dot of a name", "README.", "C:\\WORK\\SUB\\README"},
        CanonicalCase{"long name cut to 8.3", "\\LONGFILENAME.TEXT", "C:\\LONGFILE.TEX"},
        CanonicalCase{"wildcards kept", "A:*.*", "A:\\GAMES\\*.*"},
        CanonicalCase{"unmapped drive", "Q:\\X", ""}, CanonicalCase{"not a letter", "1:\\X", ""},
        CanonicalCase{"several dots", "A.B.C", ""}, CanonicalCase{"blank in a name", "MY FILE", ""},
        CanonicalCase{"forbidden character", "A+B", ""},
        CanonicalCase{"no base name", ".PROFILE", ""}, CanonicalCase{"three dots", "...", ""},
        // Codes above 127 are letters of the code page, as DOS and mtools write them.
        CanonicalCase{"code page letters kept",
                      "\x9A"
                      "rlaub~1.txt",
                      "C:\\WORK\\SUB\\\x9A"
                      "RLAUB~1.TXT"},
        CanonicalCase{"empty", "", ""}),
    [](const ::testing::TestParamInfo<CanonicalCase>& c) {
      // The rule text also names the test, and googletest needs names to be unique within a suite,
      // so each row needs its own wording.
      return testing_support::CaseName(c.param.rule);
    });

// This check is stricter than canonicalisation, which cuts long names, drops a trailing dot and
// keeps code page bytes. Here nine characters, "README." and bytes above 127 are all refused.
TEST(Names, Valid83InAnyCase) {
  EXPECT_TRUE(dos::IsValid83("README.TXT"));
  EXPECT_TRUE(dos::IsValid83("readme.txt"));
  EXPECT_TRUE(dos::IsValid83("A"));
  EXPECT_TRUE(dos::IsValid83("12345678.ABC"));
  EXPECT_TRUE(dos::IsValid83("~$X!{}.@#"));
  EXPECT_FALSE(dos::IsValid83("123456789"));
  EXPECT_FALSE(dos::IsValid83("A.ABCD"));
  EXPECT_FALSE(dos::IsValid83("A.B.C"));
  EXPECT_FALSE(dos::IsValid83(".profile"));
  EXPECT_FALSE(dos::IsValid83("README."));
  EXPECT_FALSE(dos::IsValid83("my file"));
  EXPECT_FALSE(dos::IsValid83("a[1]"));
  EXPECT_FALSE(dos::IsValid83("caf\xC3\xA9"));
}

// The name fills eight places and the extension three, padded with blanks. A '*' fills the rest of
// its own part with '?', so "AB*.T*" becomes AB and six '?', then T and two. Going back, only the
// padding is dropped: the blank inside "MY DISK" stays.
TEST(Names, ElevenCharacterForm) {
  EXPECT_EQ(dos::ToFcb("README.TXT"), "README  TXT");
  EXPECT_EQ(dos::ToFcb("A"), "A          ");
  EXPECT_EQ(dos::ToFcb("*.*"), "???????????");
  EXPECT_EQ(dos::ToFcb("AB*.T*"), "AB??????T??");
  EXPECT_EQ(dos::ToFcb("*"), "????????   ");
  EXPECT_EQ(dos::ToFcb(".."), "..         ");
  EXPECT_EQ(dos::FcbToName("MYDISK01ABC"), "MYDISK01.ABC");
  EXPECT_EQ(dos::FcbToName("GAMES      "), "GAMES");
  EXPECT_EQ(dos::FcbToName("MY DISK    "), "MY DISK");
}

TEST(Names, WildcardsMatchAsDosDoes) {
  auto match = [](const char* pattern, const char* name) {
    return dos::FcbMatch(dos::ToFcb(pattern), dos::ToFcb(name));
  };
  EXPECT_TRUE(match("*.*", "README.TXT"));
  EXPECT_TRUE(match("*.*", "README"));
  EXPECT_TRUE(match("*.TXT", "A.TXT"));
  EXPECT_FALSE(match("*.TXT", "A.TX"));
  EXPECT_TRUE(match("?.TX?", "A.TX"));  // '?' also matches the padding
  EXPECT_TRUE(match("*", "README"));
  EXPECT_FALSE(match("*", "README.TXT"));        // "*" alone means no extension
  EXPECT_TRUE(match("R*ME.TXT", "README.TXT"));  // after '*' the rest of the part is ignored
  EXPECT_TRUE(match("*.*", "."));
  // The first place decides: 'A' is not '.'.
  EXPECT_FALSE(match("A*.*", ".."));
  EXPECT_TRUE(match("readme.txt", "README.TXT"));
}

// A directory that is a root keeps its backslash, since "C:" alone would mean the drive's current
// directory. JoinPath therefore adds a separator after "\A" but none after "\".
TEST(Names, SplitLastPart) {
  std::string dir, name;
  dos::SplitLast("C:\\DIR\\FILE", dir, name);
  EXPECT_EQ(dir, "C:\\DIR");
  EXPECT_EQ(name, "FILE");
  dos::SplitLast("C:\\FILE", dir, name);
  EXPECT_EQ(dir, "C:\\");
  dos::SplitLast("\\A\\B", dir, name);
  EXPECT_EQ(dir, "\\A");
  dos::SplitLast("\\B", dir, name);
  EXPECT_EQ(dir, "\\");
  EXPECT_EQ(dos::JoinPath("\\", "X"), "\\X");
  EXPECT_EQ(dos::JoinPath("\\A", "X"), "\\A\\X");
}

}  // namespace

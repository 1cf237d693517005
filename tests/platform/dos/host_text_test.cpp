#include "platform/dos/host_text.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"

namespace {

TEST(DosText, Utf8ToCp437OrNearestAsciiAndOtherTextUntouched) {
  struct Case {
    const char* host;
    const char* dos;
  } cases[] = {
      {"\xC3\xBC\xC3\x9F\xC3\xA9", "\x81\xE1\x82"},  // ü ß é have CP437 glyphs
      {"\xC4\x8C\xC5\xA0\xE2\x80\x93", "CS-"},       // Č Š – have none
      {"\xE2\x82\xAC", "?"},                         // € has neither
      {"plain ASCII", "plain ASCII"},
      {"\x81"
       "ber",
       "\x81"
       "ber"},                           // CP437 already
      {"\xC0\xAF", "\xC0\xAF"},          // an overlong form is no UTF-8
      {"\xED\xA0\x80", "\xED\xA0\x80"},  // nor is a surrogate
      {"ok \xC3", "ok \xC3"},            // nor a cut-off sequence
  };
  for (const Case& c : cases) EXPECT_EQ(dos::DosText(c.host), c.dos) << c.host;
}

// Text of a CP852 medium (DORVEX_CODEPAGE=852): shown by the CP437 glyph where the screen
// has one, else the nearest ASCII letter; as a host name, in UTF-8.
TEST(CodePageText, Cp852CodesShowAsCp437GlyphsOrNearestLetters) {
  const std::string croatian =
      "\x9F"
      "a\xE7"
      "a \xD0"
      "ak \xA6"
      "ivi \x81 \xB3";
  {
    testing_support::ScopedEnv cp437("DORVEX_CODEPAGE", std::nullopt);
    EXPECT_EQ(dos::CodePageText(croatian), croatian);  // CP437: as it is
  }
  testing_support::ScopedEnv cp852("DORVEX_CODEPAGE", "852");
  EXPECT_EQ(dos::CodePageText(croatian), "casa dak Zivi \x81 \xB3");
  EXPECT_EQ(dos::DosText(croatian), "casa dak Zivi \x81 \xB3");
  EXPECT_EQ(dos::DosText("\xC4\x8C"), "C");  // UTF-8 stays UTF-8
  EXPECT_EQ(dos::HostText("\x9F"
                          "ABA.TXT"),
            "čABA.TXT");
}

}  // namespace

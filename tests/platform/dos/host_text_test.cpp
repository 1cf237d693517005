#include "platform/dos/host_text.h"

#include <gtest/gtest.h>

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

}  // namespace

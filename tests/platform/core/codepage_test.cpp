/*
 * Checks that DOS character codes and Unicode convert both ways, first through the CP852 table
 * itself and then through the media functions, whose code page depends on DORVEX_CODEPAGE.
 */
#include "platform/core/codepage.h"

#include <gtest/gtest.h>

#include "platform/core/cp852.h"
#include "support/scoped_env.h"

namespace {

using testing_support::ScopedEnv;

TEST(Cp852, CroatianLettersAndTheRestOfTheTable) {
  struct Case {
    uint8_t code;
    char32_t ch;
  } cases[] = {{0x9F, U'č'}, {0xAC, U'Č'}, {0x86, U'ć'},      {0x8F, U'Ć'}, {0xD0, U'đ'},
               {0xD1, U'Đ'}, {0xE7, U'š'}, {0xE6, U'Š'},      {0xA7, U'ž'}, {0xA6, U'Ž'},
               {0x81, U'ü'}, {0xB3, U'│'}, {0xFF, U'\u00A0'}, {'A', U'A'}};
  for (const Case& c : cases) {
    EXPECT_EQ(core::Cp852ToUnicode(c.code), c.ch) << int{c.code};
    EXPECT_EQ(core::UnicodeToCp852(c.ch), c.code) << int{c.code};
  }
  // Two codes sharing one character would fail here, as the way back can give only one of them.
  for (int code = 0; code < 256; ++code) {  // one character for every code, and back
    EXPECT_EQ(core::UnicodeToCp852(core::Cp852ToUnicode(static_cast<uint8_t>(code))), code);
  }
  EXPECT_EQ(core::UnicodeToCp852(U'€'), '?');
}

TEST(MediaCodePage, DorvexCodepageChoosesCp852AndCp437StaysTheDefault) {
  {
    // The variable is set three ways within one process and the answers must follow it, so a code
    // page remembered from the first call would fail.
    ScopedEnv unset("DORVEX_CODEPAGE", std::nullopt);
    EXPECT_EQ(core::MediaCodePage(), core::CodePage::k437);
    EXPECT_EQ(core::MediaToUnicode(0x9F), U'ƒ');
  }
  {
    ScopedEnv other("DORVEX_CODEPAGE", "1250");  // no such DOS code page here
    EXPECT_EQ(core::MediaCodePage(), core::CodePage::k437);
  }
  ScopedEnv latin2("DORVEX_CODEPAGE", "852");
  EXPECT_EQ(core::MediaCodePage(), core::CodePage::k852);
  EXPECT_EQ(core::MediaToUnicode(0x9F), U'č');
  EXPECT_EQ(core::UnicodeToMedia(U'č'), 0x9F);
}

}  // namespace

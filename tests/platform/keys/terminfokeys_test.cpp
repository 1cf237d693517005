#include "platform/keys/terminfokeys.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

using Entry = std::map<std::string, std::string>;

std::vector<keys::TableKey> TableOf(const Entry& entry) {
  return keys::TerminfoKeyTable([&](const char* name) -> const char* {
    auto it = entry.find(name);
    return it == entry.end() ? nullptr : it->second.c_str();
  });
}

// The PC code the table gives for bytes, nothing when no key of it sends them.
std::optional<keys::Code> CodeOf(const std::vector<keys::TableKey>& table,
                                 const std::string& bytes) {
  for (const keys::TableKey& k : table)
    if (k.bytes == bytes) return keys::Apply(k.key, k.mods);
  return std::nullopt;
}

TEST(TerminfoKeys, FunctionKeysPastTwelveByTheEntrysManner) {
  // xterm: a block of twelve for each modifier.
  auto xterm = TableOf({{"kf1", "\x1bOP"},
                        {"kf13", "\x1b[1;2P"},
                        {"kf22", "\x1b[21;2~"},
                        {"kf25", "\x1b[1;5P"},
                        {"kf34", "\x1b[21;5~"},
                        {"kf37", "\x1b[1;6P"},
                        {"kf49", "\x1b[1;3P"},
                        {"kf60", "\x1b[24;3~"},
                        {"kf61", "\x1b[1;4P"}});
  EXPECT_EQ(CodeOf(xterm, "\x1bOP"), 0x3B00);
  EXPECT_EQ(CodeOf(xterm, "\x1b[1;2P"), 0x5400);
  EXPECT_EQ(CodeOf(xterm, "\x1b[21;2~"), 0x5D00);
  EXPECT_EQ(CodeOf(xterm, "\x1b[1;5P"), 0x5E00);
  EXPECT_EQ(CodeOf(xterm, "\x1b[21;5~"), 0x6700);
  EXPECT_EQ(CodeOf(xterm, "\x1b[1;6P"), 0x5E00);  // Ctrl+Shift: Ctrl wins
  EXPECT_EQ(CodeOf(xterm, "\x1b[1;3P"), 0x6800);
  EXPECT_EQ(CodeOf(xterm, "\x1b[24;3~"), 0x8C00);
  EXPECT_EQ(CodeOf(xterm, "\x1b[1;4P"), 0x6800);
  // rxvt and the Linux console: F13-F20 are Shift+F3-F10; F11 stays F11.
  auto rxvt = TableOf({{"kf11", "\x1b[23~"}, {"kf13", "\x1b[25~"}, {"kf20", "\x1b[34~"}});
  EXPECT_EQ(CodeOf(rxvt, "\x1b[23~"), 0x8500);
  EXPECT_EQ(CodeOf(rxvt, "\x1b[25~"), 0x5600);
  EXPECT_EQ(CodeOf(rxvt, "\x1b[34~"), 0x5D00);
}

TEST(TerminfoKeys, ModifiedKeysByTheirSuffix) {
  auto table = TableOf({{"kLFT", "\x1b[d"},
                        {"kLFT5", "\x1bOd"},
                        {"kRIT3", "\x1b[1;3C"},
                        {"kDC6", "\x1b[3@"},
                        {"kNXT7", "\x1b[6;7~"},
                        {"kcbt", "\x1b\t"}});
  EXPECT_EQ(CodeOf(table, "\x1b[d"), 0x4B00);
  EXPECT_EQ(CodeOf(table, "\x1bOd"), 0x7300);
  EXPECT_EQ(CodeOf(table, "\x1b[1;3C"), 0x9D00);
  EXPECT_EQ(CodeOf(table, "\x1b[3@"), 0x9300);
  EXPECT_EQ(CodeOf(table, "\x1b[6;7~"), 0xA100);
  EXPECT_EQ(CodeOf(table, "\x1b\t"), 0x0F00);
}

// Strings that would take typed keys away are left out: only Backspace may be one byte.
TEST(TerminfoKeys, OnlyEscapeSequencesAndABackspaceByte) {
  auto table =
      TableOf({{"kbs", "\x08"}, {"kf1", "a"}, {"kf2", "\x03"}, {"kf3", "\x1b"}, {"kcuu1", ""}});
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(CodeOf(table, "\x08"), 0x0E08);
}

}  // namespace

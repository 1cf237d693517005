#include "lister/load_order.h"

#include <gtest/gtest.h>

#include <random>

#include "text/text.h"

namespace {

// The insertion as the list once did it: every new name compared with the entries from
// the first, with the whole case-blind prefix comparison each time.
std::vector<size_t> LiteralOrder(const std::vector<std::string>& names) {
  std::vector<size_t> order;
  for (size_t i = 0; i < names.size(); ++i) {
    auto at = order.begin();
    while (at != order.end() && text::ComparePrefixNoCase(names[*at], names[i]) < 0) ++at;
    order.insert(at, i);
  }
  return order;
}

std::vector<std::string> Named(const std::vector<std::string>& names,
                               const std::vector<size_t>& order) {
  std::vector<std::string> out;
  for (size_t i : order) out.push_back(names[i]);
  return out;
}

TEST(ProgramListOrder, TiesAndPrefixesFollowTheFileOrder) {
  struct Case {
    std::vector<std::string> names, shown;
  } cases[] = {
      {{"ABC", "ABCD"}, {"ABCD", "ABC"}},
      {{"ABCD", "ABC"}, {"ABC", "ABCD"}},
      {{"word", "WORD", "Word"}, {"Word", "WORD", "word"}},
      {{"ZIP", "arj", "Lha"}, {"arj", "Lha", "ZIP"}},
      {{"ABC", "AB", "ABZ"}, {"ABZ", "AB", "ABC"}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Named(c.names, lister::ProgramListOrder(c.names)), c.shown);
}

TEST(ProgramListOrder, MatchesTheLiteralInsertionOnRandomNames) {
  std::mt19937 random(17);
  const std::string letters = "aAbBcC\x84\x8e ";  // few letters: many ties and prefixes
  for (int round = 0; round < 200; ++round) {
    // Short lists for the corners, a few long ones for deep trees.
    std::vector<std::string> names(round < 195 ? random() % 60 : 1500);
    for (std::string& name : names) {
      name.resize(random() % 5);
      for (char& ch : name) ch = letters[random() % letters.size()];
    }
    ASSERT_EQ(lister::ProgramListOrder(names), LiteralOrder(names)) << "round " << round;
  }
}

// Names of one length begin with no other name but their equals: the list is then in
// key order, equal names newest first, without the walk.
TEST(ProgramListOrder, MatchesTheLiteralInsertionWhereNoNameBeginsAnother) {
  std::mt19937 random(5);
  const std::string letters = "aAbB\x84\x8e";
  for (int round = 0; round < 50; ++round) {
    std::vector<std::string> names(random() % 200);
    for (std::string& name : names) {
      name.resize(3);
      for (char& ch : name) ch = letters[random() % letters.size()];
    }
    ASSERT_EQ(lister::ProgramListOrder(names), LiteralOrder(names)) << "round " << round;
  }
}

}  // namespace

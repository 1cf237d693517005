#include "platform/dos/name_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The order is std::string's, also where names share their first eight bytes, where one
// begins another, and for bytes beyond ASCII.
TEST(NameOrder, IsTheOrderOfTheWholeNames) {
  std::vector<std::string> names = {
      "LONGNAME2.TXT", "LONGNAME10.TXT",    "LONGNAME", "LONGNAM",   "longname1", "A", "",
      "AB~1234.TX",    "\xC3\xA9t\xC3\xA9", "zz",       "LONGNAME1", "ABCDEFGH"};
  std::vector<size_t> order =
      dos::NameOrder(names.size(), [&](size_t i) { return std::string_view(names[i]); });
  std::vector<std::string> got;
  for (size_t i : order) got.push_back(names[i]);
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(got, sorted);
}

}  // namespace

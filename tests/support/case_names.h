// Names for the cases of parameterised tests: GoogleTest takes letters, digits and '_'.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

// "drive alone is its current dir" -> "DriveAloneIsItsCurrentDir": the runs of letters and
// digits, each begun in upper case.
inline std::string CaseName(std::string_view text) {
  std::string name;
  bool wordStart = true;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      name += wordStart ? static_cast<char>(std::toupper(u)) : c;
      wordStart = false;
    } else {
      wordStart = true;
    }
  }
  return name;
}

// Names each case after its `name`.
struct NamedCase {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& c) const {
    return CaseName(c.param.name);
  }
};

}  // namespace testing_support

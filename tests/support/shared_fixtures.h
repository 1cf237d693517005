// Real files written by outside tools, kept beside the repository in ../shared/fixtures.
// They are used when they are there; a clone without them skips the cases that need them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// The host path of a shared fixture (a file or a folder), empty when it is absent.
inline std::filesystem::path SharedFixture(std::string_view relative) {
  std::filesystem::path path = std::filesystem::path(DORVEX_FIXTURES_DIR) / relative;
  std::error_code error;
  return std::filesystem::exists(path, error) ? path : std::filesystem::path();
}

}  // namespace testing_support

// Declares `var` as the path of the shared fixture `relative`, or skips the test, naming
// what is missing and where it was looked for.
#define DORVEX_SHARED_FIXTURE_OR_SKIP(var, relative)                                         \
  const std::filesystem::path var = testing_support::SharedFixture(relative);                \
  if (var.empty())                                                                           \
  GTEST_SKIP() << "shared fixture " << (relative) << " not found below " DORVEX_FIXTURES_DIR \
               << "; the case runs where ../shared/fixtures sits beside the repository"

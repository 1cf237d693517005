/*
 * Checks which exit code and message end the program for a DOS error or a failed condition, with
 * each expected stop run in a child process.
 */
#include "platform/core/runtime.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

namespace {

struct StopCase {
  int dosError;
  int exitCode;
};

class StopOnCode : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopOnCode, StopsWithTheRunTimeErrorOfTheCode) {
  // The matcher reads only stderr, hence the redirection. The exit(0) is reached only if StopOn
  // returns.
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);  // the line goes to stdout
        core::StopOn(GetParam().dosError);
        std::exit(0);
      },
      ::testing::ExitedWithCode(GetParam().exitCode),
      GetParam().exitCode == 0 ? "" : "Runtime error " + std::to_string(GetParam().exitCode));
}

INSTANTIATE_TEST_SUITE_P(Codes, StopOnCode,
                         ::testing::Values(StopCase{0, 0},  // success goes on
                                           StopCase{5, 5},  // a DOS code is passed on
                                           StopCase{core::kDosDiskFull, core::kStopWriteFailed}));

TEST(StopIf, StopsOnlyWhenFailed) {
  // This call runs in the test process itself, so a wrong stop would end the whole run.
  core::StopIf(false, core::kStopReadFailed);
  EXPECT_EXIT(core::StopIf(true, core::kStopReadFailed), ::testing::ExitedWithCode(100), "");
}

}  // namespace

#include "platform/console/keyreader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include "platform/core/breakflag.h"
#include "support/scoped_env.h"

namespace {

TEST(KeyProfile, LinuxConsoleByTerm) {
  EXPECT_TRUE(console::ProfileForTerminal("linux").linuxConsole);
  EXPECT_TRUE(console::ProfileForTerminal("linux-16color").linuxConsole);
  EXPECT_FALSE(console::ProfileForTerminal("xterm-256color").linuxConsole);
  EXPECT_FALSE(console::ProfileForTerminal(nullptr).linuxConsole);
}

TEST(KeyboardModes, KeypadAndModifiedKeysOnAndOff) {
  console::KeyboardModes xterm = console::KeyboardModesFor({}, "\x1b[?1h\x1b=", "\x1b[?1l\x1b>");
  EXPECT_EQ(xterm.enter, "\x1b[?1h\x1b=\x1b[>4;1m\x1b[?2004h");
  EXPECT_EQ(xterm.leave, "\x1b[?1l\x1b>\x1b[>4m\x1b[?2004l");
  // An entry that sets the cursor keys only still gets the keypad mode.
  EXPECT_EQ(console::KeyboardModesFor({}, "\x1b[?1h", "\x1b[?1l").enter,
            "\x1b[?1h\x1b=\x1b[>4;1m\x1b[?2004h");
  // The Linux console's entry has no keypad strings, and no modifyOtherKeys request.
  console::KeyboardModes linux = console::KeyboardModesFor({true, {}}, nullptr, nullptr);
  EXPECT_EQ(linux.enter, "\x1b[?1h\x1b=\x1b[?2004h");
  EXPECT_EQ(linux.leave, "\x1b[?1l\x1b>\x1b[?2004l");
}

class KeyReaderOnPipe : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    core::ClearBreak();
  }
  void TearDown() override {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
    core::ClearBreak();
  }
  void Send(std::string_view bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int fds_[2] = {-1, -1};
};

TEST_F(KeyReaderOnPipe, KeysInOrderThenNothingWithoutWaiting) {
  console::KeyReader reader(fds_[0], {});
  Send("a\x1b[A\r");
  EXPECT_EQ(reader.Next(0), 0x1E61);
  EXPECT_EQ(reader.Next(0), 0x4800);
  EXPECT_EQ(reader.Next(0), 0x1C0D);
  EXPECT_EQ(reader.Next(0), std::nullopt);
}

TEST_F(KeyReaderOnPipe, CtrlCRaisesTheBreakInsteadOfGivingAKey) {
  console::KeyReader reader(fds_[0], {});
  Send(
      "\x03"
      "b");
  EXPECT_EQ(reader.Next(-1), std::nullopt);
  EXPECT_TRUE(core::BreakRequested());
  EXPECT_EQ(reader.Next(0), 0x3062);
}

TEST_F(KeyReaderOnPipe, LoneEscComesAfterTheQuiet) {
  console::KeyReader reader(fds_[0], {});
  Send("\x1b");
  EXPECT_EQ(reader.Next(-1), 0x011B);
}

TEST_F(KeyReaderOnPipe, LoneEscWaitsAsLongAsEscDelaySays) {
  testing_support::ScopedEnv delay("ESCDELAY", "400");
  console::KeyReader reader(fds_[0], {});
  Send("\x1b");
  EXPECT_EQ(reader.Next(150), std::nullopt);
  EXPECT_EQ(reader.Next(-1), 0x011B);
}

// SIGINT that comes before the wait has begun (between the program's look at the flag and
// its poll) still ends the wait at once, so waits can sleep without a time limit.
TEST_F(KeyReaderOnPipe, AnInterruptJustBeforeTheWaitStillEndsIt) {
  core::CatchInterruptSignal();
  console::KeyReader reader(fds_[0], {});
  raise(SIGINT);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(reader.Next(20000), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(core::BreakRequested());
  Send("k");
  EXPECT_EQ(reader.Next(-1), 0x256B);  // the wake-up is used up
}

TEST_F(KeyReaderOnPipe, HangUpEndsTheProgramAsSighupDoes) {
  console::KeyReader reader(fds_[0], {});
  close(fds_[1]);
  fds_[1] = -1;
  EXPECT_EXIT(reader.Next(-1), testing::KilledBySignal(SIGHUP), "");
}

}  // namespace

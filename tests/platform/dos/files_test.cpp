/*
 * Drives record files and text files through DOS paths on A: and compares the results with the
 * bytes that `tree` holds for the same names. Opening and creating hand a DOS code back to the
 * caller, while a read, write or seek that fails later ends the process with a run-time error.
 * Those stops are therefore provoked in death-test children, where the exit status is the error
 * number and stderr shows the order of the way out.
 */
#include "platform/dos/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "dos_fixture.h"
#include "platform/core/runtime.h"

namespace {

class Files : public dostest::DosTest {};

struct Rec {
  char text[4];
};

TEST_F(Files, RecordsWrittenSoughtReadAndTruncated) {
  dos::RecordFile f(4);
  ASSERT_EQ(f.Create("A:\\DATA.BIN"), dos::kOk);
  f.Write("AAAABBBBCCCC", 3);
  EXPECT_EQ(f.Size(), 3);
  // Positions count records, not bytes: with 4-byte records, 1 is byte 4, where BBBB begins, and
  // reading one record moves on to 2.
  f.Seek(1);
  Rec r;
  f.Read(&r);
  EXPECT_EQ(std::string(r.text, 4), "BBBB");
  EXPECT_EQ(f.Position(), 2);
  // Truncate cuts at the current position, so this seek decides that one record stays.
  f.Seek(1);
  f.Truncate();
  EXPECT_EQ(f.Size(), 1);
  f.Close();
  EXPECT_EQ(tree.Read("DATA.BIN"), "AAAA");
}

TEST_F(Files, ReadSomeStopsAtTheEnd) {
  tree.Write("DATA.BIN", "AAAABBBBCC");
  dos::RecordFile f(4);
  ASSERT_EQ(f.OpenRead("A:\\DATA.BIN"), dos::kOk);
  char buf[16];
  // Ten bytes are two whole records and a tail of 2 bytes, which is not counted; a short count
  // comes back here, where Read would stop the program.
  EXPECT_EQ(f.ReadSome(buf, 4), 2u);
}

TEST_F(Files, OpeningReportsDosCodes) {
  dos::RecordFile f;
  EXPECT_EQ(f.Open("A:\\NONE.DAT"), dos::kFileNotFound);
  EXPECT_EQ(f.Open("A:\\NODIR\\X.DAT"), dos::kPathNotFound);
  EXPECT_EQ(f.Create("A:\\NODIR\\X.DAT"), dos::kPathNotFound);
  tree.MakeDir("D");
  EXPECT_EQ(f.Open("A:\\D"), dos::kAccessDenied);
  // One object went through four refused opens: none may leave it open.
  EXPECT_FALSE(f.IsOpen());
}

TEST_F(Files, OpenFallsBackToReadingAReadOnlyFile) {
  tree.Write("RO.DAT", "abcd");
  ASSERT_EQ(dos::SetAttr("A:\\RO.DAT", dos::kReadOnly), dos::kOk);
  dos::RecordFile f(4);
  ASSERT_EQ(f.Open("A:\\RO.DAT"), dos::kOk);
  char buf[4];
  f.Read(buf);
  EXPECT_EQ(std::string(buf, 4), "abcd");
}

TEST_F(Files, TextLinesAreWrittenWithCrLf) {
  dos::TextFile f;
  ASSERT_EQ(f.Create("A:\\DESCRIPT.ION"), dos::kOk);
  f.WriteLine("README.TXT Uputstvo");
  f.Write("GAME.EXE ");
  f.WriteLine("Igra");
  f.Close();
  EXPECT_EQ(tree.Read("DESCRIPT.ION"), "README.TXT Uputstvo\r\nGAME.EXE Igra\r\n");
}

TEST_F(Files, TextLinesEndWithCrLfOrABareLf) {
  // The last line has no line end and must still be returned before the end is reported.
  tree.Write("T.TXT", "one\r\ntwo\nthree");
  dos::TextFile f;
  ASSERT_EQ(f.OpenRead("A:\\T.TXT"), dos::kOk);
  std::string line;
  std::vector<std::string> lines;
  while (f.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_TRUE(f.Eof());
}

TEST_F(Files, EmptyLinesAndCtrlZ) {
  // The 12 bytes reach past Ctrl-Z, so the loop must stop at the mark, not at the end of the data.
  tree.Write("T.TXT", std::string("a\r\n\r\nb\r\n\x1A"
                                  "junk",
                                  12));
  dos::TextFile f;
  ASSERT_EQ(f.OpenRead("A:\\T.TXT"), dos::kOk);
  std::string line;
  std::vector<std::string> lines;
  while (f.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b"}));
}

TEST_F(Files, AppendCreatesOrContinuesBeforeCtrlZ) {
  dos::TextFile f;
  ASSERT_EQ(f.OpenAppend("A:\\LOG.TXT"), dos::kOk);
  f.WriteLine("first");
  f.Close();
  // Appending has to replace this Ctrl-Z, or the new line would lie behind the mark, where
  // ReadLine never gets.
  tree.Write("OLD.TXT", "old\r\n\x1A");
  ASSERT_EQ(f.OpenAppend("A:\\LOG.TXT"), dos::kOk);
  f.WriteLine("second");
  f.Close();
  ASSERT_EQ(f.OpenAppend("A:\\OLD.TXT"), dos::kOk);
  f.WriteLine("new");
  f.Close();
  EXPECT_EQ(tree.Read("LOG.TXT"), "first\r\nsecond\r\n");
  EXPECT_EQ(tree.Read("OLD.TXT"), "old\r\nnew\r\n");
}

TEST_F(Files, ManyLinesThroughTheBuffer) {
  dos::TextFile f;
  ASSERT_EQ(f.Create("A:\\BIG.TXT"), dos::kOk);
  for (int i = 0; i < 20000; ++i) f.WriteLine(std::to_string(i));
  f.Close();
  ASSERT_EQ(f.OpenRead("A:\\BIG.TXT"), dos::kOk);
  std::string line;
  int n = 0;
  while (f.ReadLine(line)) EXPECT_EQ(line, std::to_string(n++));
  // The loop alone would also pass if reading ended early, so the count is checked too.
  EXPECT_EQ(n, 20000);
}

// ---- The run-time I/O error stop -----------------------------------------------------

class RuntimeStop : public Files {
 protected:
  // In the dying child: the line goes to stdout, which the death test cannot see.
  static void WatchTheWayOut() {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    // Hooks run last added first, so this line is expected after the break hook's.
    core::AddExitHook([] { std::fprintf(stderr, "[terminal restored]\n"); });
    core::AddExitHook([] { std::fprintf(stderr, "[break hook removed]\n"); });
  }
};

TEST_F(RuntimeStop, AReadPastTheEndIsError100) {
  tree.Write("ONE.DAT", "abcd");
  // Status 2 means the file did not open, 0 that the read came back; both fail the test.
  EXPECT_EXIT(
      {
        WatchTheWayOut();
        dos::RecordFile f(4);
        if (f.Open("A:\\ONE.DAT") != dos::kOk) std::exit(2);
        char buf[8];
        f.Read(buf, 2);
        std::exit(0);
      },
      ::testing::ExitedWithCode(100),
      "\\[break hook removed\\]\n\\[terminal restored\\]\nRuntime error 100\n");
}

TEST_F(RuntimeStop, AFailedWriteIsError101AfterTheHooks) {
  // 8 records of 1024 bytes exceed the 4096 allowed. The limit is set in the child so that the
  // test process keeps its own.
  EXPECT_EXIT(
      {
        WatchTheWayOut();
        signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing the process
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        dos::RecordFile f(1024);
        if (f.Create("A:\\FULL.DAT") != dos::kOk) std::exit(2);
        std::string block(8 * 1024, 'x');
        f.Write(block.data(), 8);
        std::exit(0);
      },
      ::testing::ExitedWithCode(101), "\\[terminal restored\\]\nRuntime error 101\n");
}

TEST_F(RuntimeStop, AFailedTextWriteIsError101) {
  // The 202 bytes may wait in a buffer, so Close comes before the exit with 0.
  EXPECT_EXIT(
      {
        WatchTheWayOut();
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = 100;
        setrlimit(RLIMIT_FSIZE, &limit);
        dos::TextFile f;
        if (f.Create("A:\\FULL.TXT") != dos::kOk) std::exit(2);
        f.WriteLine(std::string(200, 'x'));
        f.Close();
        std::exit(0);
      },
      ::testing::ExitedWithCode(101), "Runtime error 101");
}

TEST_F(RuntimeStop, ASeekBeforeTheStartStopsWithTheDosCode) {
  tree.Write("ONE.DAT", "abcd");
  EXPECT_EXIT(
      {
        WatchTheWayOut();
        dos::RecordFile f(4);
        if (f.Open("A:\\ONE.DAT") != dos::kOk) std::exit(2);
        f.Seek(-1);
        std::exit(0);
      },
      ::testing::ExitedWithCode(dos::kInvalidFunction), "Runtime error 1\n");
}

TEST_F(RuntimeStop, WritingATextFileOpenForReading) {
  tree.Write("T.TXT", "x");
  // No Close follows, so the stop must come from Write itself.
  EXPECT_EXIT(
      {
        WatchTheWayOut();
        dos::TextFile f;
        if (f.OpenRead("A:\\T.TXT") != dos::kOk) std::exit(2);
        f.Write("y");
        std::exit(0);
      },
      ::testing::ExitedWithCode(105), "Runtime error 105");
}

}  // namespace

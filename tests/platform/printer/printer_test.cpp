/*
 * Checks how print jobs reach a spooler or a plain file. The fixture builds a scratch directory
 * whose bin folder holds shell scripts named lp or lpr, and the tests point PATH at it before
 * opening the printer, since the spooler is looked for at that moment. Print then feeds a job in
 * pieces and EndJob finishes it, returning 0 or 29. The files left behind show what arrived.
 */
#include "platform/printer/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/file_bytes.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileBytes;
using testing_support::ScopedEnv;

class PrinterOnHost : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("printer." + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A spooler of that name that keeps its arguments and its input; one that fails quits
  // without reading.
  void FakeSpooler(const std::string& name, int exitCode = 0) {
    fs::path script = dir_ / "bin" / name;
    std::ofstream out(script);
    out << "#!/bin/sh\necho \"$@\" >'" << (dir_ / (name + ".args")).string() << "'\n";
    // cat is named by its full path because some tests set PATH to the bin folder alone.
    if (exitCode == 0) out << "/bin/cat >'" << (dir_ / (name + ".job")).string() << "'\n";
    out << "exit " << exitCode << "\n";
    // Close before the script is run: its text must be written out, and Linux refuses to execute a
    // file that is still open for writing.
    out.close();
    fs::permissions(script, fs::perms::owner_all);
  }

  fs::path dir_;
};

// Bytes that a shell would act on reach the spooler as they are.
constexpr char kJob[] = "Popis; $(rm -rf /) `id` \x1b[2J\x0c\r\n";

TEST_F(PrinterOnHost, LpTakesTheJobOnItsInput) {
  FakeSpooler("lp");
  FakeSpooler("lpr");
  ScopedEnv path("PATH", (dir_ / "bin").string() + ":/usr/bin:/bin");
  printer::Printer p = printer::OpenPrinter((dir_ / "lpt1.txt").string());
  printer::Print(p, kJob);
  printer::Print(p, "more");
  EXPECT_EQ(printer::EndJob(p), 0);
  // One spooler run gets both pieces: a run for each Print would truncate the file and leave just
  // "more".
  EXPECT_EQ(FileBytes(dir_ / "lp.job"), std::string(kJob) + "more");
  EXPECT_EQ(FileBytes(dir_ / "lp.args"), "-s\n");
  EXPECT_FALSE(fs::exists(dir_ / "lpr.job"));
  EXPECT_FALSE(fs::exists(dir_ / "lpt1.txt"));
  EXPECT_EQ(printer::EndJob(p), 0);  // an empty job starts nothing
}

TEST_F(PrinterOnHost, LprWhenThereIsNoLp) {
  FakeSpooler("lpr");
  // No system folders in PATH here, or an lp installed on the host would be taken instead of the
  // fake lpr.
  ScopedEnv path("PATH", (dir_ / "bin").string());
  printer::Printer p = printer::OpenPrinter((dir_ / "lpt1.txt").string());
  printer::Print(p, kJob);
  EXPECT_EQ(printer::EndJob(p), 0);
  EXPECT_EQ(FileBytes(dir_ / "lpr.job"), kJob);
}

TEST_F(PrinterOnHost, WithoutASpoolerJobsAreAppendedToTheFile) {
  ScopedEnv path("PATH", (dir_ / "bin").string());
  printer::Printer p = printer::OpenPrinter((dir_ / "lpt1.txt").string());
  EXPECT_TRUE(p.spooler.empty());
  printer::Print(p, "first\r\n");
  EXPECT_EQ(printer::EndJob(p), 0);
  printer::Print(p, kJob);
  EXPECT_EQ(printer::EndJob(p), 0);
  EXPECT_EQ(FileBytes(dir_ / "lpt1.txt"), "first\r\n" + std::string(kJob));
}

TEST_F(PrinterOnHost, AFailingSpoolerOrFileIsAWriteFault) {
  FakeSpooler("lp", 1);
  {
    ScopedEnv path("PATH", (dir_ / "bin").string());
    printer::Printer p = printer::OpenPrinter((dir_ / "lpt1.txt").string());
    printer::Print(p, std::string(1 << 20, 'x'));  // more than a pipe holds: no SIGPIPE death
    EXPECT_EQ(printer::EndJob(p), 29);
  }
  fs::remove(dir_ / "bin" / "lp");
  ScopedEnv path("PATH", (dir_ / "bin").string());
  // With lp gone the job goes to the file, which cannot be created because its directory is
  // missing.
  printer::Printer p = printer::OpenPrinter((dir_ / "no-such-dir" / "lpt1.txt").string());
  printer::Print(p, "x");
  EXPECT_EQ(printer::EndJob(p), 29);
}

}  // namespace

/*
 * Checks how DOS-style programs and commands are run as host processes, and what the caller sees
 * afterwards. The fixture maps a temporary tree as A: and the host root as C:, then RunChild
 * starts either a script from the tree or the command interpreter. Results come back two ways: in
 * the ChildResult (error, exit code, final directory) and in files the child writes, which the
 * tests read from the host side. The last tests cover the helpers that split command lines,
 * recognise interpreter commands and quote file names for the shell.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "dos_fixture.h"
#include "platform/console/headless.h"
#include "platform/core/breakflag.h"
#include "platform/swap/cmdline.h"
#include "platform/swap/swap.h"
#include "support/host_tools.h"

namespace {

class Child : public dostest::DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    // With the host root as a drive, programs outside the tree, such as /bin/sh, have a DOS path
    // too.
    dos::MapDrive('C', dostest::Dir("/"));
    ASSERT_EQ(dos::ChangeDir("A:\\"), dos::kOk);
    // Both variables belong to the whole process, so their values are saved before they are
    // changed. With SHELL fixed and COMSPEC unset, GetEnv("COMSPEC") is expected to name /bin/sh
    // on any machine.
    oldShell_ = std::getenv("SHELL") ? std::getenv("SHELL") : "";
    setenv("SHELL", "/bin/sh", 1);
    oldComspec_ = std::getenv("COMSPEC") ? std::getenv("COMSPEC") : "";
    unsetenv("COMSPEC");
  }
  void TearDown() override {
    setenv("SHELL", oldShell_.c_str(), 1);
    if (!oldComspec_.empty()) setenv("COMSPEC", oldComspec_.c_str(), 1);
    DosTest::TearDown();
  }
  // The mode is set separately because a file written by tree.Write is not executable, and the
  // host would refuse to run it.
  void Script(const std::string& rel, const std::string& body) {
    tree.Write(rel, "#!/bin/sh\n" + body + "\n");
    chmod(tree.Host(rel).c_str(), 0755);
  }
  std::string oldShell_, oldComspec_;
};

TEST_F(Child, AProgramGetsItsArgumentsWithoutAShell) {
  Script("ARGS.SH", "printf '%s\\n' \"$@\" > args.out");
  tree.MakeDir("SUB");
  tree.Write("SUB/F.TXT");
  // Only blanks and double quotes shape the arguments: "two words" stays one, while $HOME;echo and
  // `x` arrive as typed. The last argument names an existing file on a DOS drive, so it reaches
  // the program as a host path. The script prints one argument per line, which shows where each
  // was split.
  swap::ChildResult r =
      swap::RunChild("A:\\ARGS.SH", " one \"two words\" $HOME;echo `x` a:\\sub\\f.txt");
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(tree.Read("args.out"),
            "one\ntwo words\n$HOME;echo\n`x`\n" + tree.Host("SUB/F.TXT") + "\n");
}

TEST_F(Child, AProgramRunsInTheCurrentDirectoryAndGivesItsExitCode) {
  Script("WHERE.SH", "pwd -P > where.out; exit 7");
  tree.MakeDir("SUB");
  ASSERT_EQ(dos::ChangeDir("A:\\SUB"), dos::kOk);
  swap::ChildResult r = swap::RunChild("A:\\WHERE.SH", "");
  EXPECT_EQ(r.exitCode, 7);
  // The relative output file lands in SUB although the script lies in the root, so the child
  // started in the current DOS directory.
  EXPECT_EQ(tree.Read("SUB/where.out"), tree.Host("SUB") + "\n");
  EXPECT_EQ(dos::CurrentDir(), "A:\\SUB");
}

TEST_F(Child, TheInterpreterRunsTheCommandAndReportsWhereItEnded) {
  tree.MakeDir("SUB");
  std::string comspec = dos::GetEnv("COMSPEC");
  ASSERT_EQ(comspec, dos::DosPathOf("/bin/sh"));
  // The explicit exit ends the shell early, yet both the code 3 and the directory reached by cd
  // must be reported.
  swap::ChildResult r = swap::RunChild(comspec, "/C cd SUB && echo made > here.txt; exit 3");
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.finalDir, "A:\\SUB");
  EXPECT_EQ(tree.Read("SUB/here.txt"), "made\n");
  EXPECT_EQ(dos::CurrentDir(), "A:\\");  // the caller's directory stays
}

TEST_F(Child, TheCommandTextIsNotExpandedTwice) {
  // The single quotes protect the text from one shell only. A second expansion would run touch, so
  // the test looks for both the literal output and the absence of the file.
  swap::ChildResult r =
      swap::RunChild(dos::GetEnv("COMSPEC"), "/c echo '$(touch pwned)' > out.txt");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(tree.Read("out.txt"), "$(touch pwned)\n");
  EXPECT_FALSE(tree.Exists("pwned"));
  EXPECT_EQ(r.finalDir, "A:\\");
}

// The directory comes back on its own descriptor: a program left running in the
// background keeps neither the caller waiting nor the report from arriving, and a long
// command is run whole.
TEST_F(Child, TheDirectoryComesBackBesideABackgroundProgram) {
  tree.MakeDir("SUB");
  // The shell writes the background program's process id to the tree's root, where the test picks
  // it up. The 200 letters alone are more than the 127 characters a DOS command tail can hold.
  std::string longText = "cd SUB; (sleep 60 & echo $! > ../background.pid); echo " +
                         std::string(200, 'y') + " > long.txt";
  swap::ChildResult r = swap::RunChild(dos::GetEnv("COMSPEC"), "/C " + longText);
  // Back while the background program still runs: nothing waited for it.
  pid_t background = std::atoi(tree.Read("background.pid").c_str());
  // If the file is missing, atoi gives 0, and kill with 0 would signal the test's own process
  // group; the assertion must come first.
  ASSERT_GT(background, 0);
  EXPECT_EQ(kill(background, SIGKILL), 0) << "the background program had ended";
  EXPECT_EQ(r.finalDir, "A:\\SUB");
  EXPECT_EQ(tree.Read("SUB/long.txt"), std::string(200, 'y') + "\n");
}

TEST_F(Child, TheTerminalIsHandedOverAndTakenBack) {
  // The screen is not passed to RunChild, so it has to exist before the call for the suspension to
  // be counted on it.
  console::HeadlessBackend screen;
  swap::RunChild(dos::GetEnv("COMSPEC"), "/C true");
  EXPECT_EQ(screen.Suspensions(), 1);
}

TEST_F(Child, ABreakInTheChildIsNotTheCallers) {
  core::CatchInterruptSignal();
  core::ClearBreak();
  // The shell sends SIGINT to its own parent, and the break flag must still be clear when RunChild
  // returns. Clearing the flag beforehand makes the check speak for this child alone.
  swap::ChildResult r = swap::RunChild(dos::GetEnv("COMSPEC"), "/C kill -INT $PPID");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(core::BreakRequested());
}

TEST_F(Child, AMissingProgramIsNotFound) {
  swap::ChildResult r = swap::RunChild("A:\\NONE.EXE", "");
  EXPECT_EQ(r.error, dos::kFileNotFound);
  // This file exists but has no execute permission, which gives a different error from a missing
  // one.
  tree.Write("PLAIN.TXT", "not a program");
  r = swap::RunChild("A:\\PLAIN.TXT", "");
  EXPECT_EQ(r.error, dos::kAccessDenied);
}

TEST_F(Child, FilesMadeByTheChildAreSeenAfterwards) {
  // Asking before the child runs lets a listing without the file be cached, so the second question
  // shows that the change is noticed.
  EXPECT_FALSE(dos::FileExists("A:\\MADE.TXT"));
  swap::RunChild(dos::GetEnv("COMSPEC"), "/C touch made.txt");
  EXPECT_TRUE(dos::FileExists("A:\\MADE.TXT"));
}

// What a child leaves in a directory of its own is seen as the host has it, and goes with
// the directory: links as links (the file and the directory they name stay), a FIFO, a
// second name of a file outside, a subdirectory made unreadable.
TEST_F(Child, ADirectoryOfItsOwnIsSeenAndRemovedAsTheHostHasIt) {
  tree.MakeDir("OUT");
  tree.Write("OUT/KEEP.TXT", "kept");
  tree.MakeDir("MINE");
  tree.Write("MINE/long name.text", "plain");
  dostest::Run("cd '" + tree.Host("MINE") +
               "' && ln -s ../OUT/KEEP.TXT link && ln -s ../OUT dirlink && " +
               "ln -s /nonexistent dangling && mkfifo fifo && ln ../OUT/KEEP.TXT second && " +
               "mkdir -p shut/deep && touch shut/deep/x && chmod 0 shut/deep shut");
  // Only the top level is listed, so shut appears but not shut/deep. The entry second is a regular
  // file by type, yet not plain, because it shares its data with OUT/KEEP.TXT.
  std::map<std::string, bool> plain;
  for (const swap::LeftEntry& e : swap::EntriesLeft("A:\\MINE")) {
    plain[e.name] = e.plainFile;
    if (e.name == "long name.text") {
      EXPECT_EQ(dos::HostPath(e.dosPath), tree.Host("MINE/long name.text"));
    }
  }
  EXPECT_EQ(plain, (std::map<std::string, bool>{{"long name.text", true},
                                                {"link", false},
                                                {"dirlink", false},
                                                {"dangling", false},
                                                {"fifo", false},
                                                {"second", false},
                                                {"shut", false}}));
  // The result is a DOS path that leads back to the long host name; an empty string means the file
  // was not made, here because it already exists.
  std::string made = swap::MakeChildFile("A:\\MINE", "new long name.txt");
  EXPECT_EQ(dos::HostPath(made), tree.Host("MINE/new long name.txt"));
  EXPECT_EQ(swap::MakeChildFile("A:\\MINE", "new long name.txt"), "") << "made twice";
  swap::RemoveChildDirectory("A:\\MINE");
  EXPECT_FALSE(tree.Exists("MINE"));
  EXPECT_FALSE(dos::DirExists("A:\\MINE"));
  EXPECT_EQ(tree.Read("OUT/KEEP.TXT"), "kept");
}

TEST(CommandLine, SplitAtBlanksWithQuotes) {
  using V = std::vector<std::string>;
  EXPECT_EQ(swap::SplitCommandLine("  e  A:\\X.ARJ \"MY FILE.TXT\" C:\\TMP "),
            (V{"e", "A:\\X.ARJ", "MY FILE.TXT", "C:\\TMP"}));
  // An empty line has no arguments, but a pair of quotes with nothing between them is one empty
  // argument.
  EXPECT_EQ(swap::SplitCommandLine(""), V{});
  EXPECT_EQ(swap::SplitCommandLine("\"\""), (V{""}));
}

TEST(CommandLine, InterpreterCommands) {
  std::string text;
  EXPECT_TRUE(swap::InterpreterCommand("/C DIR /W", text));
  EXPECT_EQ(text, "DIR /W");
  // The switch counts in either case, after leading blanks and with nothing behind it; /CX fails
  // because the letter must end the word.
  EXPECT_TRUE(swap::InterpreterCommand(" /c", text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(swap::InterpreterCommand("", text));
  EXPECT_FALSE(swap::InterpreterCommand("/CX", text));
  EXPECT_TRUE(swap::IsPosixShell("/usr/bin/bash"));
  EXPECT_FALSE(swap::IsPosixShell("/usr/bin/fish"));
}

// The word names the file to the shell, and no command takes it for an option: cat
// reads each file by it.
TEST(CommandLine, ShellNamesAreOneWordAndNoOption) {
  // The newline that mktemp prints is removed because the result is used directly as part of
  // paths.
  std::string dir = testing_support::Run("mktemp -d | tr -d '\\n'");
  ASSERT_FALSE(dir.empty());
  // Each name would go wrong if used bare or badly quoted: a lone - makes cat read standard input,
  // and $(touch X) would create the file X that is looked for after the loop.
  for (const char* name : {"plain.txt", "-rf.txt", "-", "a b'c", "$(touch X)", "--x y", "a-b"}) {
    std::ofstream(dir + "/" + name) << "in " << name;
    std::string word = swap::ShellName(name);
    EXPECT_EQ(testing_support::Run("cd '" + dir + "' && cat " + word + " 2>&1"),
              std::string("in ") + name)
        << word;
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/X"));
  std::filesystem::remove_all(dir);
  // A leading dash is covered by ./ and a blank by single quotes; a name with both gets both, with
  // the ./ outside the quotes.
  EXPECT_EQ(swap::ShellName("-rf.txt"), "./-rf.txt");
  EXPECT_EQ(swap::ShellName("-a b"), "./'-a b'");
}

}  // namespace

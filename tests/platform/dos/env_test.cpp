/*
 * Checks how host environment values and paths become DOS ones through dos::GetEnv,
 * dos::ArgumentAsDos and dos::FindTool. The tests build host files in the fixture's tree, point
 * variables at them and expect answers under drive A:. Variables and the working directory belong
 * to the whole process, so SavedEnv objects and a chdir back restore them for later tests.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "dos_fixture.h"

namespace {

// Restores one variable when it goes out of scope, even after a failed ASSERT. The name pointer is
// kept, not copied, so it must outlive the object; string literals do.
class SavedEnv {
 public:
  explicit SavedEnv(const char* name) : name_(name) {
    // The value is copied because a later setenv may change the text getenv points to. had_ tells
    // an unset variable from one set to an empty string.
    if (const char* v = std::getenv(name)) value_ = v, had_ = true;
  }
  ~SavedEnv() { had_ ? setenv(name_, value_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::string value_;
  bool had_ = false;
};

class Environment : public dostest::DosTest {
 protected:
  void MakeTool(const std::string& rel) {
    tree.Write(rel, "#!/bin/sh\n");
    chmod(tree.Host(rel).c_str(), 0755);
  }
  SavedEnv path_{"PATH"}, temp_{"TEMP"}, tmp_{"TMP"}, tmpdir_{"TMPDIR"}, comspec_{"COMSPEC"},
      shell_{"SHELL"};
};

TEST_F(Environment, PathAsDosPathsSeparatedBySemicolons) {
  tree.MakeDir("bin");
  tree.MakeDir("Program Files");
  // Of the five entries only the two mapped directories remain, in their order; the empty one, the
  // relative one and the unmapped one are dropped.
  setenv("PATH",
         (tree.Host("bin") + ":" + tree.Host("Program Files") + "::relative:/not/mapped").c_str(),
         1);
  EXPECT_EQ(dos::GetEnv("PATH"), "A:\\BIN;A:\\PRO~OLEJ");
}

TEST_F(Environment, ALinuxPathArgumentWithAnyCharactersIsTakenAsItsDosPath) {
  tree.MakeDir("my documents");
  tree.MakeDir("my documents/\xC3\x9Crlaub 2024");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(tree.Root().c_str()), 0);
  std::string relative = dos::ArgumentAsDos("my documents/\xC3\x9Crlaub 2024");
  std::string absolute = dos::ArgumentAsDos(tree.Host("my documents"));
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(relative, "A:\\MYD~TBL8\\URL~0MD0");
  EXPECT_EQ(absolute, "A:\\MYD~TBL8");
  EXPECT_EQ(dos::ArgumentAsDos("a:\\games"), "a:\\games");
  EXPECT_EQ(dos::ArgumentAsDos("no such directory"), "no such directory");
}

TEST_F(Environment, TempAsADosPath) {
  tree.MakeDir("tmp");
  setenv("TEMP", tree.Host("tmp").c_str(), 1);
  EXPECT_EQ(dos::GetEnv("TEMP"), "A:\\TMP");
  // With TEMP and TMP gone, TMPDIR is left to answer; the lower-case name must reach the same
  // variable.
  unsetenv("TEMP");
  unsetenv("TMP");
  setenv("TMPDIR", tree.Host("tmp").c_str(), 1);
  EXPECT_EQ(dos::GetEnv("temp"), "A:\\TMP");
  setenv("TEMP", "relative/tmp", 1);  // no drive maps it: the next one serves
  EXPECT_EQ(dos::GetEnv("TEMP"), "A:\\TMP");
}

TEST_F(Environment, ComspecIsTheUsersShell) {
  MakeTool("myshell");
  unsetenv("COMSPEC");
  setenv("SHELL", tree.Host("myshell").c_str(), 1);
  EXPECT_EQ(dos::GetEnv("COMSPEC"), "A:\\MYSHELL");
  setenv("COMSPEC", "C:\\COMMAND.COM", 1);  // names nothing on the host
  EXPECT_EQ(dos::GetEnv("COMSPEC"), "A:\\MYSHELL");
  MakeTool("other");
  setenv("COMSPEC", tree.Host("other").c_str(), 1);
  EXPECT_EQ(dos::GetEnv("COMSPEC"), "A:\\OTHER");
}

TEST_F(Environment, OtherVariablesUnchanged) {
  SavedEnv keep("DORVEX_TEST_VAR");
  setenv("DORVEX_TEST_VAR", "/a/b", 1);
  EXPECT_EQ(dos::GetEnv("DORVEX_TEST_VAR"), "/a/b");
  EXPECT_EQ(dos::GetEnv("DORVEX_UNSET_VAR"), "");
}

TEST_F(Environment, ToolsAreTheirLinuxCounterpartsOnThePath) {
  tree.MakeDir("bin");
  tree.MakeDir("usr");
  MakeTool("bin/arj");
  MakeTool("bin/unrar");
  MakeTool("usr/rar");
  MakeTool("usr/zip");
  MakeTool("usr/nomarch");
  tree.Write("bin/unzip");  // not executable
  setenv("PATH", (tree.Host("bin") + ":" + tree.Host("usr")).c_str(), 1);
  EXPECT_EQ(dos::FindTool("ARJ.EXE"), "A:\\BIN\\ARJ");
  EXPECT_EQ(dos::FindTool("pkzip.exe"), "A:\\USR\\ZIP");
  EXPECT_EQ(dos::FindTool("RAR.EXE"), "A:\\BIN\\UNRAR");  // the extractor before rar
  EXPECT_EQ(dos::FindTool("ARC.EXE"), "A:\\USR\\NOMARCH");
  EXPECT_EQ(dos::FindTool("PKUNZIP.EXE"), "");
  EXPECT_EQ(dos::FindTool("LHA.COM"), "");
  EXPECT_EQ(dos::FindTool("FOO.EXE"), "");
  // With unrar gone, the same request must fall through to rar in the second directory, so the
  // earlier answer can't be reused.
  unlink(tree.Host("bin/unrar").c_str());
  EXPECT_EQ(dos::FindTool("RAR.EXE"), "A:\\USR\\RAR");
}

}  // namespace

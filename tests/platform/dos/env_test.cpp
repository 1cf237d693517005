/*
 * Checks how host paths in Linux environment variables, program arguments and tool names come out
 * as DOS paths. Each test lays out directories or tools in a temporary tree mapped as A:, sets
 * real process variables and compares what the dos calls return. Those variables belong to the
 * whole process, so the fixture saves them when it is built and puts them back when it is
 * destroyed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "dos_fixture.h"

namespace {

// Puts one variable back at the end of its scope. The name is kept as a bare pointer, so it must
// outlive the object, as the string literals here do.
class SavedEnv {
 public:
  explicit SavedEnv(const char* name) : name_(name) {
    // getenv's result may change with the next setenv, so the text is copied; had_ keeps a
    // variable set to nothing apart from an unset one.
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
  // The execute bits are what FindTool looks for: a file without them is passed over, as bin/unzip
  // is below.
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
  // Of the five entries two survive: the empty one, the relative one and the one outside the
  // mapped tree yield nothing, not even an empty place between semicolons.
  setenv("PATH",
         (tree.Host("bin") + ":" + tree.Host("Program Files") + "::relative:/not/mapped").c_str(),
         1);
  EXPECT_EQ(dos::GetEnv("PATH"), "A:\\BIN;A:\\PRO~OLEJ");
}

TEST_F(Environment, ALinuxPathArgumentWithAnyCharactersIsTakenAsItsDosPath) {
  tree.MakeDir("my documents");
  tree.MakeDir("my documents/\xC3\x9Crlaub 2024");
  // A relative argument is resolved against the host's current directory, which the whole process
  // shares, so it is put back before any EXPECT.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(tree.Root().c_str()), 0);
  std::string relative = dos::ArgumentAsDos("my documents/\xC3\x9Crlaub 2024");
  std::string absolute = dos::ArgumentAsDos(tree.Host("my documents"));
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(relative, "A:\\MYD~TBL8\\URL~0MD0");
  EXPECT_EQ(absolute, "A:\\MYD~TBL8");
  // What is a DOS path already, or names nothing on the host, comes back as typed, case included.
  EXPECT_EQ(dos::ArgumentAsDos("a:\\games"), "a:\\games");
  EXPECT_EQ(dos::ArgumentAsDos("no such directory"), "no such directory");
}

TEST_F(Environment, TempAsADosPath) {
  tree.MakeDir("tmp");
  setenv("TEMP", tree.Host("tmp").c_str(), 1);
  EXPECT_EQ(dos::GetEnv("TEMP"), "A:\\TMP");
  // With TEMP and TMP both unset, TMPDIR answers for TEMP; the lower-case query shows that case
  // does not matter in the name.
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
  unlink(tree.Host("bin/unrar").c_str());
  EXPECT_EQ(dos::FindTool("RAR.EXE"), "A:\\USR\\RAR");
}

// The settings and the catalogue below the desktop's base directories: the variable when
// it is an absolute path, else below HOME; made only when asked, and only the user may
// enter what was made.
TEST_F(Environment, TheUsersDirectoriesBelowTheDesktopsBaseDirectories) {
  SavedEnv home("HOME"), configHome("XDG_CONFIG_HOME"), dataHome("XDG_DATA_HOME");
  tree.MakeDir("home");
  setenv("HOME", tree.Host("home").c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: counts as unset
  EXPECT_EQ(dos::UserDir(dos::UserPlace::kSettings, false), "");
  std::string settings = dos::UserDir(dos::UserPlace::kSettings, true);
  EXPECT_EQ(settings, dos::DosPathOf(tree.Host("home/.config/dorvex")));
  EXPECT_EQ(settings.substr(0, 9), "A:\\HOME\\C");
  EXPECT_EQ(settings.substr(settings.size() - 7), "\\DORVEX");
  EXPECT_TRUE(dos::DirExists(settings));
  std::string data = dos::UserDir(dos::UserPlace::kData, true);
  EXPECT_EQ(data, dos::DosPathOf(tree.Host("home/.local/share/dorvex")));
  EXPECT_EQ(data.substr(data.size() - 13), "\\SHARE\\DORVEX");
  struct stat st {};
  ASSERT_EQ(stat(tree.Host("home/.local").c_str(), &st), 0);
  // .local did not exist before, so its mode shows that directories made on the way are private
  // too.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  setenv("XDG_DATA_HOME", tree.Host("my data").c_str(), 1);
  EXPECT_EQ(dos::UserDir(dos::UserPlace::kData, true), "A:\\MYD~TN2C\\DORVEX");
  tree.Write("file");
  // Making a directory below a regular file must fail, and the failure comes out as an empty path.
  setenv("XDG_CONFIG_HOME", tree.Host("file").c_str(), 1);  // a file where a directory goes
  EXPECT_EQ(dos::UserDir(dos::UserPlace::kSettings, true), "");
  unsetenv("HOME");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(dos::UserDir(dos::UserPlace::kData, true), "");
  setenv("XDG_DATA_HOME", "/not/mapped/data", 1);  // no drive reaches it
  EXPECT_EQ(dos::UserDir(dos::UserPlace::kData, false), "");
}

}  // namespace

// Rewriting a file in one step: what the replaced file keeps, the temporary file's name
// and its removal on every failure, and two programs rewriting one file at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "platform/core/runtime.h"
#include "platform/dos/files.h"
#include "support/test_medium.h"

namespace {

class Replace : public dostest::DosTest {
 protected:
  // Host names in the tree's root.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tree.Root())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Replaces path with bytes through a temporary file beside it, as every rewrite does.
  static int Rewrite(const std::string& path, const std::string& bytes) {
    dos::RecordFile file;
    int rc = file.CreateReplacement(path);
    if (rc != dos::kOk) return rc;
    file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return file.CommitReplacement();
  }
  // A file-size limit fails a write as a full disk does (EFBIG).
  static void LimitFileSize() {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {
      1000, 1000
    };
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The exit status of a child process running body (which ends by returning or by the
  // run-time error stop).
  static int InChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

TEST_F(Replace, KeepsModeAttributesAndOwner) {
  tree.Write("CAT.CSD", "old");
  std::string host = tree.Host("CAT.CSD");
  ASSERT_EQ(chmod(host.c_str(), 0640), 0);
  bool root = geteuid() == 0;  // only root gives a file another owner
  if (root) {
    ASSERT_EQ(chown(host.c_str(), 1234, 5678), 0);
  }
  bool xattrs = setxattr(host.c_str(), "user.DOSATTRIB", "0x22", 4, 0) == 0;
  ASSERT_EQ(Rewrite("A:\\CAT.CSD", "new"), dos::kOk);
  EXPECT_EQ(tree.Read("CAT.CSD"), "new");
  struct stat st {};
  ASSERT_EQ(stat(host.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_uid, root ? 1234u : geteuid());
  EXPECT_EQ(st.st_gid, root ? 5678u : getegid());
  if (xattrs) {
    uint8_t attr = 0;
    ASSERT_EQ(dos::GetAttr("A:\\CAT.CSD", attr), dos::kOk);
    EXPECT_EQ(attr, dos::kHidden | dos::kArchive);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"CAT.CSD"}));
  if (!root) GTEST_SKIP() << "mode and attributes checked; keeping another owner needs root";
}

// The two steps of a change of several files: a flushed replacement stays unrenamed; kept,
// it outlives its file and the run-time error stop, and its caller renames it.
TEST_F(Replace, AFlushedReplacementWaitsForItsCaller) {
  tree.Write("CAT.CSD", "old");
  std::string temp;
  {
    dos::RecordFile file;
    ASSERT_EQ(file.CreateReplacement("A:\\CAT.CSD"), dos::kOk);
    file.Write("new", 3);
    temp = file.ReplacementName();
    ASSERT_EQ(file.FlushReplacement(), dos::kOk);
    EXPECT_EQ(tree.Read("CAT.CSD"), "old");
    EXPECT_TRUE(dos::FileExists(temp));
  }  // neither committed nor kept: dropped
  EXPECT_FALSE(dos::FileExists(temp));
  EXPECT_EQ(Names(), (std::vector<std::string>{"CAT.CSD"}));

  EXPECT_EQ(InChild([&]() -> int {
              dos::RecordFile file;
              file.CreateReplacement("A:\\CAT.CSD");
              file.Write("new", 3);
              temp = file.ReplacementName();
              file.FlushReplacement();
              file.KeepReplacement();
              core::RuntimeError(101);
            }),
            101);
  std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 2u);
  std::string kept = names[0] == "CAT.CSD" ? names[1] : names[0];
  EXPECT_EQ(tree.Read(kept), "new");
  ASSERT_EQ(dos::Replace("A:\\" + kept, "A:\\CAT.CSD"), dos::kOk);
  EXPECT_EQ(tree.Read("CAT.CSD"), "new");
}

TEST_F(Replace, TheOldWayOfReplacingKeepsTheModeToo) {
  tree.Write("DORVEX.CFG", "old");
  ASSERT_EQ(chmod(tree.Host("DORVEX.CFG").c_str(), 0600), 0);
  dos::TextFile temp;
  ASSERT_EQ(temp.Create("A:\\DORVEX.$FG"), dos::kOk);
  temp.Write("new");
  temp.Close();
  // Mode 0600 was set on the old file alone, so Replace has to carry it over to the file that
  // takes its place.
  ASSERT_EQ(dos::Replace("A:\\DORVEX.$FG", "A:\\DORVEX.CFG"), dos::kOk);
  struct stat st {};
  ASSERT_EQ(stat(tree.Host("DORVEX.CFG").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(Replace, WritesThroughASymbolicLinkToTheFileItNames) {
  tree.MakeDir("REAL");
  tree.Write("REAL/DESCRIPT.ION", "old");
  // The link's target is relative, so the host resolves it from the directory that holds the link.
  ASSERT_EQ(symlink("REAL/DESCRIPT.ION", tree.Host("DESCRIPT.ION").c_str()), 0);
  ASSERT_EQ(Rewrite("A:\\DESCRIPT.ION", "new"), dos::kOk);
  struct stat st {};
  // lstat describes the link itself; stat would follow it and could not tell whether the link had
  // been replaced by a plain file.
  ASSERT_EQ(lstat(tree.Host("DESCRIPT.ION").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(tree.Read("REAL/DESCRIPT.ION"), "new");
  EXPECT_EQ(Names(), (std::vector<std::string>{"DESCRIPT.ION", "REAL"}));
}

TEST_F(Replace, ALinkToAnotherFileSystemIsWrittenThroughToo) {
  // A writable array, because mkdtemp puts the name it chose in place of the six X characters.
  char pattern[] = "/dev/shm/dvXXXXXX";
  if (!std::filesystem::is_directory("/dev/shm") || !mkdtemp(pattern)) {
    GTEST_SKIP() << "no second file system at /dev/shm";
  }
  std::string elsewhere = std::string(pattern) + "/DORVEX.EXT";
  std::ofstream(elsewhere) << "old";
  ASSERT_EQ(chmod(elsewhere.c_str(), 0604), 0);
  ASSERT_EQ(symlink(elsewhere.c_str(), tree.Host("DORVEX.EXT").c_str()), 0);
  // A rename cannot cross file systems, so this succeeds only if the temporary file is made beside
  // the file the link names and not beside the link. The checks from here on are EXPECT, so that a
  // failure still reaches the removal of the directory, which lies outside the tree.
  EXPECT_EQ(Rewrite("A:\\DORVEX.EXT", "new"), dos::kOk);
  EXPECT_EQ(tree.Read("DORVEX.EXT"), "new");
  struct stat st {};
  EXPECT_EQ(stat(elsewhere.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"DORVEX.EXT"}));
  std::vector<std::string> there;
  for (const auto& entry : std::filesystem::directory_iterator(pattern)) {
    there.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(there, (std::vector<std::string>{"DORVEX.EXT"}));
  std::filesystem::remove_all(pattern);
}

TEST_F(Replace, TemporaryNamesAreUniqueAndInTheTargetsDirectory) {
  tree.MakeDir("SUB");
  dos::RecordFile first, second;
  ASSERT_EQ(first.CreateReplacement("A:\\SUB\\CAT.CSD"), dos::kOk);
  // The first replacement is still open, so the second has to find another name for the same
  // target.
  ASSERT_EQ(second.CreateReplacement("A:\\SUB\\CAT.CSD"), dos::kOk);
  std::vector<std::string> temps;
  for (const auto& entry : std::filesystem::directory_iterator(tree.Host("SUB"))) {
    temps.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(temps.size(), 2u);
  // Taking the text from position 8 also checks the length: eight characters have to stand before
  // the extension.
  for (const std::string& name : temps) EXPECT_EQ(name.substr(8), ".$$$") << name;
  EXPECT_NE(temps[0], temps[1]);
  // Closed without a commit: both go, the target was never made.
  first.Close();
  second.Close();
  EXPECT_TRUE(std::filesystem::is_empty(tree.Host("SUB")));
}

TEST_F(Replace, AFailedWriteRemovesTheTemporaryFileAndKeepsTheOldOne) {
  tree.Write("CAT.CSD", "old");
  int status = InChild([] {
    LimitFileSize();
    Rewrite("A:\\CAT.CSD", std::string(5000, 'x'));
    return 0;
  });
  EXPECT_EQ(status, 101);  // the run-time error of a failed write
  EXPECT_EQ(tree.Read("CAT.CSD"), "old");
  EXPECT_EQ(Names(), (std::vector<std::string>{"CAT.CSD"}));
}

// A text is written at the commit: a write that fails there (a full disk) stores nothing,
// and is the commit's error, not the run-time stop.
TEST_F(Replace, AFailedWriteOfATextReplacementIsItsCommitsError) {
  tree.Write("DORVEX.CFG", "old");
  int status = InChild([] {
    LimitFileSize();
    dos::TextFile file;
    if (file.CreateReplacement("A:\\DORVEX.CFG") != dos::kOk) return 1;
    file.WriteLine(std::string(5000, 'x'));
    return file.CommitReplacement();
  });
  EXPECT_EQ(status, dos::kDiskFull);
  EXPECT_EQ(tree.Read("DORVEX.CFG"), "old");
  EXPECT_EQ(Names(), (std::vector<std::string>{"DORVEX.CFG"}));
}

// A replacement that its program still writes is held; one of a killed program is not,
// and goes when the directory is cleaned. Other names stay, whatever they hold.
TEST_F(Replace, StrayReplacementsGoAndLiveOnesStay) {
  tree.Write("CAT.CSD", "old");
  tree.Write("DORVEX.$$$");    // the swap file's name
  tree.Write("0a1b2c3d.$$$");  // not a name this program gives
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    dos::RecordFile file;
    file.CreateReplacement("A:\\CAT.CSD");
    [[maybe_unused]] ssize_t n = write(ready[1], "r", 1);
    pause();  // until killed, its replacement half written
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  dos::RecordFile mine;
  ASSERT_EQ(mine.CreateReplacement("A:\\CAT.CSD"), dos::kOk);
  std::vector<std::string> before = Names();
  ASSERT_EQ(before.size(), 5u);
  dos::RemoveStrayReplacements("A:\\");
  EXPECT_EQ(Names(), before);  // both writers live

  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  dos::RemoveStrayReplacements("A:\\");
  std::string own = mine.ReplacementName().substr(3);
  std::vector<std::string> left{"0a1b2c3d.$$$", own, "CAT.CSD", "DORVEX.$$$"};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(Names(), left);
  mine.Write("new", 3);
  EXPECT_EQ(mine.CommitReplacement(), dos::kOk);
  EXPECT_EQ(tree.Read("CAT.CSD"), "new");
  close(ready[0]);
  close(ready[1]);
}

// A copy is closed before its rename into place: it stays held until it has its name.
TEST_F(Replace, AReplacementClosedBeforeItsRenameStaysHeld) {
  dos::RecordFile copy;
  ASSERT_EQ(copy.CreateReplacement("A:\\NEW.DAT"), dos::kOk);
  copy.Write("new", 3);
  ASSERT_EQ(copy.FlushReplacement(false), dos::kOk);
  const std::vector<std::string> before = Names();
  dos::RemoveStrayReplacements("A:\\");
  EXPECT_EQ(Names(), before);
  std::string placed;
  ASSERT_EQ(dos::RenameToReal(copy.ReplacementName(), "A:\\", "NEW.DAT", placed), dos::kOk);
  copy.KeepReplacement();
  EXPECT_EQ(tree.Read("NEW.DAT"), "new");
}

TEST_F(Replace, AFailedCommitGivesTheDosErrorAndRemovesTheTemporaryFile) {
  tree.MakeDir("CAT.CSD");  // a directory cannot be replaced by a file
  EXPECT_EQ(Rewrite("A:\\CAT.CSD", "new"), dos::kAccessDenied);
  EXPECT_EQ(Names(), (std::vector<std::string>{"CAT.CSD"}));
}

TEST_F(Replace, TwoProgramsReplacingOneFileInALoop) {
  constexpr int kRounds = 300;
  constexpr size_t kSize = 8192;
  tree.Write("CAT.CSD", std::string(kSize, 'a'));
  auto writer = [](char fill) {
    return [fill] {
      for (int i = 0; i < kRounds; ++i) {
        if (Rewrite("A:\\CAT.CSD", std::string(kSize, fill)) != dos::kOk) return 1;
      }
      return 0;
    };
  };
  // Forked directly because InChild waits for its child: this writer has to be running already
  // when the second one starts.
  pid_t other = fork();
  if (other == 0) _exit(writer('b')());
  int mine = InChild(writer('c'));
  int status = 0;
  waitpid(other, &status, 0);
  EXPECT_EQ(mine, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string bytes = tree.Read("CAT.CSD");
  ASSERT_EQ(bytes.size(), kSize);
  // Which writer comes last is open, but the file has to be one writer's 8192 bytes throughout; a
  // mixture of b and c would mean that both wrote into the same file.
  EXPECT_TRUE(bytes == std::string(kSize, 'b') || bytes == std::string(kSize, 'c'));
  EXPECT_EQ(Names(), (std::vector<std::string>{"CAT.CSD"}));
}

// An export names a host file, long name and all; rewriting one keeps its mode, and a
// file in a missing directory is an error that leaves nothing behind.
TEST_F(Replace, AnArgumentsFileIsWrittenWholeUnderItsHostName) {
  const std::string host = tree.Host("Whole catalogue.json");
  ASSERT_EQ(dos::WriteArgumentFile(host, "{}\n"), dos::kOk);
  EXPECT_EQ(tree.Read("Whole catalogue.json"), "{}\n");
  ASSERT_EQ(chmod(host.c_str(), 0640), 0);
  ASSERT_EQ(dos::WriteArgumentFile(host, "[]\n"), dos::kOk);
  EXPECT_EQ(tree.Read("Whole catalogue.json"), "[]\n");
  struct stat st {};
  ASSERT_EQ(stat(host.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  tree.Write("OLD.JSN", "old");
  ASSERT_EQ(dos::WriteArgumentFile("A:\\OLD.JSN", "new"), dos::kOk);  // a DOS path
  EXPECT_EQ(tree.Read("OLD.JSN"), "new");
  EXPECT_EQ(dos::WriteArgumentFile(tree.Host("NO/SUCH.JSN"), "x"), dos::kPathNotFound);
  EXPECT_EQ(Names(), (std::vector<std::string>{"OLD.JSN", "Whole catalogue.json"}));
}

// A disk image has no flocks, and one writer at a time (another program that writes to it
// is seen as another disk): a replacement this program does not hold is a killed
// program's and goes; its own, and other names, stay.
TEST(StrayReplacementsOnAnImage, GoUnlessThisProgramHoldsThem) {
  using testing_support::MediumKind;
  if (const char* tool = testing_support::MissingTool(MediumKind::kFatImage)) {
    GTEST_SKIP() << tool << " is not installed";
  }
  testing_support::TestMedium disk(MediumKind::kFatImage, 'A', "", 1, 2);
  disk.Put("CAT.CSD", "old");
  disk.Put("0A1B2C3D.$$$", "half");
  disk.Put("DORVEX.$$$", "swap");
  dos::RecordFile mine;
  ASSERT_EQ(mine.CreateReplacement("A:\\CAT.CSD"), dos::kOk);
  dos::RemoveStrayReplacements("A:\\");
  std::vector<std::string> names;
  dos::SearchRec rec;
  for (int rc = dos::FindFirst("A:\\*.*", dos::kHidden, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    names.push_back(rec.name);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> left{"CAT.CSD", "DORVEX.$$$", mine.ReplacementName().substr(3)};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(names, left);
  mine.Write("new", 3);
  EXPECT_EQ(mine.CommitReplacement(), dos::kOk);
  EXPECT_TRUE(disk.UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

}  // namespace

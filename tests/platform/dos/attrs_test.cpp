/*
 * Checks how DOS attribute bits are kept on host files: read-only as the absence of write
 * permission, the others as text in the extended attribute user.DOSATTRIB. Tests set bits through
 * SetAttr or straight on the host and read them back through GetAttr, so both directions are
 * covered. Tests that need a stored value first probe whether the file system takes user
 * attributes and skip themselves if it does not.
 */
#include "platform/dos/host_attrs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "dos_fixture.h"
#include "platform/dos/dircache.h"
#include "platform/dos/files.h"

namespace {

class Attributes : public dostest::DosTest {
 protected:
  uint8_t Attr(const char* path) {
    // A failed call leaves 0xFF, which matches none of the expected values. EXPECT is used because
    // ASSERT cannot return from a function that has a result.
    uint8_t a = 0xFF;
    EXPECT_EQ(dos::GetAttr(path, a), dos::kOk) << path;
    return a;
  }
  bool XattrsWork() {
    tree.Write("probe");
    return setxattr(tree.Host("probe").c_str(), "user.probe", "1", 1, 0) == 0;
  }
};

TEST_F(Attributes, AHostFileWithNothingStoredIsArchive) {
  tree.Write("PLAIN.TXT");
  EXPECT_EQ(Attr("A:\\PLAIN.TXT"), dos::kArchive);
}

TEST_F(Attributes, ReadOnlyFollowsTheWritePermission) {
  tree.Write("LOCKED.TXT");
  ASSERT_EQ(chmod(tree.Host("LOCKED.TXT").c_str(), 0444), 0);
  EXPECT_EQ(Attr("A:\\LOCKED.TXT"), dos::kArchive | dos::kReadOnly);
  // Clearing the bit must give the owner write permission back; setting it takes the permission
  // from owner, group and others alike, hence the mask 0222 below.
  ASSERT_EQ(dos::SetAttr("A:\\LOCKED.TXT", dos::kArchive), dos::kOk);
  struct stat st {};
  ASSERT_EQ(stat(tree.Host("LOCKED.TXT").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);
  ASSERT_EQ(dos::SetAttr("A:\\LOCKED.TXT", dos::kReadOnly), dos::kOk);
  ASSERT_EQ(stat(tree.Host("LOCKED.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
}

TEST_F(Attributes, ReadOnlyFilesCannotBeErasedOrRewritten) {
  tree.Write("LOCKED.TXT", "keep");
  ASSERT_EQ(dos::SetAttr("A:\\LOCKED.TXT", dos::kReadOnly | dos::kArchive), dos::kOk);
  // POSIX lets a file be removed when its directory is writable, whatever the file's own mode, so
  // this refusal has to come from the DOS layer.
  EXPECT_EQ(dos::Erase("A:\\LOCKED.TXT"), dos::kAccessDenied);
  dos::TextFile f;
  EXPECT_EQ(f.Create("A:\\LOCKED.TXT"), dos::kAccessDenied);
  EXPECT_EQ(tree.Read("LOCKED.TXT"), "keep");
}

TEST_F(Attributes, KeptAcrossRunsAndReadableWithGetfattr) {
  if (!XattrsWork()) GTEST_SKIP() << "the host file system refuses user attributes";
  tree.Write("SECRET.TXT");
  ASSERT_EQ(dos::SetAttr("A:\\SECRET.TXT", dos::kHidden | dos::kSystem | dos::kArchive), dos::kOk);
  // Hidden 0x02, system 0x04 and archive 0x20 add up to 0x26.
  EXPECT_EQ(dostest::Run("getfattr --only-values -n user.DOSATTRIB " + tree.Host("SECRET.TXT")),
            "0x26");
  dos::ResetHostDirs();
  dostest::UnmapAll();
  MapTree('A');
  EXPECT_EQ(Attr("A:\\SECRET.TXT"), dos::kHidden | dos::kSystem | dos::kArchive);
}

TEST_F(Attributes, ValuesWrittenBySambaAndWineAreRead) {
  if (!XattrsWork()) GTEST_SKIP() << "the host file system refuses user attributes";
  tree.Write("A.TXT");
  tree.Write("B.TXT");
  // The inner double quotes make setfattr store the text 0x2; without them it would decode the
  // value as hexadecimal bytes.
  ASSERT_EQ(system(("setfattr -n user.DOSATTRIB -v '\"0x2\"' " + tree.Host("A.TXT")).c_str()), 0);
  // Newer Samba: the text with its NUL, then a binary block.
  const char blob[] = "0x22\0\x04\x00\x04\x00\x00\x00";
  // The length comes from sizeof because strlen would stop at the NUL after "0x22". One is taken
  // off for the literal's own terminator.
  ASSERT_EQ(setxattr(tree.Host("B.TXT").c_str(), "user.DOSATTRIB", blob, sizeof blob - 1, 0), 0);
  EXPECT_EQ(Attr("A:\\A.TXT"), dos::kHidden);
  EXPECT_EQ(Attr("A:\\B.TXT"), dos::kHidden | dos::kArchive);
}

TEST_F(Attributes, DotFilesReadAsHiddenUntilSet) {
  if (!XattrsWork()) GTEST_SKIP() << "the host file system refuses user attributes";
  tree.Write(".profile");
  EXPECT_EQ(Attr("A:\\PRO~MROW"), dos::kHidden | dos::kArchive);
  // A stored value wins over the leading dot, even when it lacks the hidden bit.
  ASSERT_EQ(dos::SetAttr("A:\\PRO~MROW", dos::kArchive), dos::kOk);
  EXPECT_EQ(Attr("A:\\PRO~MROW"), dos::kArchive);
}

TEST_F(Attributes, DirectoriesKeepTheirBitsAndTheDirectoryBit) {
  tree.MakeDir("SUB");
  EXPECT_EQ(Attr("A:\\SUB"), dos::kDirectory);
  if (!XattrsWork()) GTEST_SKIP() << "the host file system refuses user attributes";
  ASSERT_EQ(dos::SetAttr("A:\\SUB", dos::kHidden), dos::kOk);
  EXPECT_EQ(Attr("A:\\SUB"), dos::kDirectory | dos::kHidden);
}

TEST_F(Attributes, CreatedFilesHaveTheArchiveBit) {
  tree.Write("OLD.TXT");
  ASSERT_EQ(dos::SetAttr("OLD.TXT", dos::kHidden), dos::kOk);
  dos::RecordFile a, b;
  ASSERT_EQ(a.Create("NEW.DAT"), dos::kOk);
  // Creating over an existing file also resets its attributes, so hidden is gone afterwards.
  ASSERT_EQ(b.Create("OLD.TXT"), dos::kOk);
  a.Close();
  b.Close();
  EXPECT_EQ(Attr("A:\\NEW.DAT"), dos::kArchive);
  EXPECT_EQ(Attr("A:\\OLD.TXT"), dos::kArchive);
}

TEST_F(Attributes, VolumeAndDirectoryBitsCannotBeSetOnFiles) {
  tree.Write("F.TXT");
  EXPECT_EQ(dos::SetAttr("A:\\F.TXT", dos::kVolumeId), dos::kAccessDenied);
  EXPECT_EQ(dos::SetAttr("A:\\F.TXT", dos::kDirectory), dos::kAccessDenied);
  EXPECT_EQ(dos::SetAttr("A:\\NONE.TXT", dos::kArchive), dos::kFileNotFound);
}

TEST(DosAttribValue, TextAndBinaryForms) {
  uint8_t a = 0;
  EXPECT_TRUE(dos::ParseDosAttrib("0x20", 4, a));
  EXPECT_EQ(a, 0x20);
  // An upper-case X is accepted and the digits end at the NUL, so the bytes after it do not
  // matter.
  EXPECT_TRUE(dos::ParseDosAttrib("0X7\0xyz", 7, a));
  EXPECT_EQ(a, 0x07);
  EXPECT_FALSE(dos::ParseDosAttrib("\x01\x02\x03", 3, a));
  EXPECT_FALSE(dos::ParseDosAttrib("0x", 2, a));
}

}  // namespace

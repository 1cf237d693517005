/*
 * Pins down the text format of the extension table, the lookup in it and its file. A line is a key
 * of four characters, a space, a colon, a space and then the command, so the command begins at
 * offset 7. The table is a plain list of such lines, written and read back in the same order.
 */
#include "hotkeys/table/ext_table.h"

#include <gtest/gtest.h>

#include "config/config.h"
#include "platform/dos/dos.h"
#include "support/temp_drive.h"

namespace {

using testing_support::TempDrive;

TEST(ExtensionTable, LinesAreKeyPaddedUpperCaseAndTheCommandAsTyped) {
  EXPECT_EQ(ext::ExtensionLine("txt", "less -R"), "TXT  : less -R");
  EXPECT_EQ(ext::ExtensionLine("af3", "x"), "AF3  : x");
  EXPECT_EQ(ext::ExtensionLine("", ""), "     : ");
  // Both fields are cut to their limits, the key to 4 characters and the command to 60.
  EXPECT_EQ(ext::ExtensionLine("LONGER", std::string(70, 'c')), "LONG : " + std::string(60, 'c'));
  EXPECT_EQ(ext::KeyField("TXT  : CAT"), "TXT ");
  EXPECT_EQ(ext::CommandField("TXT  : CAT"), "CAT");
  EXPECT_EQ(ext::CommandField("TX"), "");
}

TEST(ExtensionTable, FindsTheFirstEntryOfAKeyInAnyCase) {
  const ext::ExtensionTable table{"TXT  : cat", "F3   : less", "TXT  : more", "AF3  : vi", "X"};
  EXPECT_EQ(ext::FindCommand(table, "txt"), "cat");
  EXPECT_EQ(ext::FindCommand(table, "F3"), "less");
  EXPECT_EQ(ext::FindCommand(table, "af3"), "vi");
  EXPECT_EQ(ext::FindCommand(table, "F4"), std::nullopt);
  // A line too short to hold a command still counts as an entry: the result is an empty command,
  // not the nullopt of an unknown key.
  EXPECT_EQ(ext::FindCommand(table, "X"), "");
  EXPECT_EQ(ext::FindCommand(table, ""), std::nullopt);  // a file without an extension
}

TEST(ExtensionTable, FileBytesAreCrLfLinesInOrderAndAMissingFileIsEmpty) {
  TempDrive drive{'K'};
  const std::string path = drive.Dos("DORVEX.EXT");
  EXPECT_TRUE(ext::ReadExtensionTable(path).empty());
  ASSERT_EQ(ext::WriteExtensionTable(path, {"TXT  : cat", "F3   : less"}), dos::kOk);
  EXPECT_EQ(drive.Read(path), "TXT  : cat\r\nF3   : less\r\n");
  EXPECT_EQ(ext::ReadExtensionTable(path), (ext::ExtensionTable{"TXT  : cat", "F3   : less"}));
  ASSERT_EQ(ext::WriteExtensionTable(path, {}), dos::kOk);
  EXPECT_EQ(drive.Read(path), "");
  // A missing directory is reported as an error; the write does not create it.
  EXPECT_NE(ext::WriteExtensionTable(drive.Dos("NONE\\DORVEX.EXT"), {}), dos::kOk);
}

TEST(ExtensionTable, LivesInTheCatalogueDirectory) {
  cfg::Config().PATH_KATALOGA = "C:\\KAT";
  EXPECT_EQ(ext::ExtensionTablePath(), "C:\\KAT\\DORVEX.EXT");
  cfg::Config().PATH_KATALOGA = "C:\\";
  // A root directory already ends in a backslash, and no second one is added.
  EXPECT_EQ(ext::ExtensionTablePath(), "C:\\DORVEX.EXT");
  cfg::Config() = {};
}

}  // namespace

/*
 * Pins down the extension table: how a line is built and taken apart, how a command is looked up
 * by key, and how the table goes to disk and back. A line is the unit all of these share, a key of
 * four characters, " : ", then the command from the eighth character on.
 */
#include "hotkey_table/ext_table.h"

#include <gtest/gtest.h>

#include "config/config.h"
#include "platform/dos/dos.h"
#include "support/temp_drive.h"

namespace {

using testing_support::TempDrive;

TEST(ExtensionTable, LinesAreKeyPaddedUpperCaseAndTheCommandAsTyped) {
  EXPECT_EQ(hotkey_table::ExtensionLine("txt", "less -R"), "TXT  : less -R");
  EXPECT_EQ(hotkey_table::ExtensionLine("af3", "x"), "AF3  : x");
  EXPECT_EQ(hotkey_table::ExtensionLine("", ""), "     : ");
  // Both fields are cut without an error: the key to 4 characters, the command to 60.
  EXPECT_EQ(hotkey_table::ExtensionLine("LONGER", std::string(70, 'c')),
            "LONG : " + std::string(60, 'c'));
  EXPECT_EQ(hotkey_table::KeyField("TXT  : CAT"), "TXT ");
  EXPECT_EQ(hotkey_table::CommandField("TXT  : CAT"), "CAT");
  EXPECT_EQ(hotkey_table::CommandField("TX"), "");
}

TEST(ExtensionTable, FindsTheFirstEntryOfAKeyInAnyCase) {
  const hotkey_table::ExtensionTable table{"TXT  : cat", "F3   : less", "TXT  : more", "AF3  : vi",
                                           "X"};
  EXPECT_EQ(hotkey_table::FindCommand(table, "txt"), "cat");
  // The whole key has to match: "F3" must not find the AF3 line.
  EXPECT_EQ(hotkey_table::FindCommand(table, "F3"), "less");
  EXPECT_EQ(hotkey_table::FindCommand(table, "af3"), "vi");
  EXPECT_EQ(hotkey_table::FindCommand(table, "F4"), std::nullopt);
  // A line too short for a command still counts as an entry, so the result is an empty command and
  // not nullopt.
  EXPECT_EQ(hotkey_table::FindCommand(table, "X"), "");
  EXPECT_EQ(hotkey_table::FindCommand(table, ""), std::nullopt);  // a file without an extension
}

TEST(ExtensionTable, FileBytesAreCrLfLinesInOrderAndAMissingFileIsEmpty) {
  TempDrive drive{'K'};
  const std::string path = drive.Dos("DORVEX.EXT");
  EXPECT_TRUE(hotkey_table::ReadExtensionTable(path).empty());
  ASSERT_EQ(hotkey_table::WriteExtensionTable(path, {"TXT  : cat", "F3   : less"}), dos::kOk);
  EXPECT_EQ(drive.Read(path), "TXT  : cat\r\nF3   : less\r\n");
  EXPECT_EQ(hotkey_table::ReadExtensionTable(path),
            (hotkey_table::ExtensionTable{"TXT  : cat", "F3   : less"}));
  ASSERT_EQ(hotkey_table::WriteExtensionTable(path, {}), dos::kOk);
  EXPECT_EQ(drive.Read(path), "");
  // The directory is missing, and the writer reports that instead of creating it.
  EXPECT_NE(hotkey_table::WriteExtensionTable(drive.Dos("NONE\\DORVEX.EXT"), {}), dos::kOk);
}

TEST(ExtensionTable, LivesInTheCatalogueDirectory) {
  config::Config().PATH_KATALOGA = "C:\\KAT";
  EXPECT_EQ(hotkey_table::ExtensionTablePath(), "C:\\KAT\\DORVEX.EXT");
  config::Config().PATH_KATALOGA = "C:\\";
  EXPECT_EQ(hotkey_table::ExtensionTablePath(), "C:\\DORVEX.EXT");
  // The configuration is shared by the whole process, so it is reset for the tests that follow.
  config::Config() = {};
}

}  // namespace

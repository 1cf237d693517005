#include "entry_forms/program_form.h"

#include <gtest/gtest.h>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "config/config.h"
#include "support/catalogue_dir.h"
#include "support/program_file.h"
#include "support/wait_script.h"
#include "text/text.h"

namespace {

using records::ProgramRecord;
using testing_support::ScriptedScreen;
using testing_support::Step;

const Step kToStore{"", {keys::kEnd, keys::kEnter}};

ProgramRecord Program(std::string name, std::string file, int32_t number = 0) {
  ProgramRecord p;
  p.name = std::move(name);
  p.fileName = std::move(file);
  p.extension = "ZIP";
  p.firstDisk = 4;
  p.length = 700;
  p.number = number;
  return p;
}

class ProgramForm : public ::testing::Test {
 protected:
  void SetUp() override {
    config::Config().ZAVI = 2;
    category_tree::CurrentCategory() = 0;
  }
  std::vector<ProgramRecord> Stored() const {
    std::optional<testcat::Bytes> csp = catalogue.Read(".CSP");
    return csp ? testcat::ProgramsIn(*csp) : std::vector<ProgramRecord>{};
  }
  testcat::CatalogueDir catalogue;
  ScriptedScreen screen;
};

// A stored program changed (the lister's use): the last item ends the form with true and
// stores nothing; the name starts as the file name when it is not given.
TEST_F(ProgramForm, WithoutSaveTheLastItemOnlyEnds) {
  ProgramRecord program = Program("", "DOOM", 9);
  screen.Script({kToStore});
  EXPECT_TRUE(entry_forms::ProgramEntryForm(program, {}));
  EXPECT_EQ(program.name, "DOOM");
  EXPECT_EQ(program.number, 9);
  EXPECT_TRUE(Stored().empty());
  EXPECT_TRUE(screen.Shows(0, " Prva disketa: <Nije upisana>"));

  screen.Script({{"", {keys::kEnter, keys::kUp}}, {"X", {keys::kEnter, keys::kEsc}}});
  EXPECT_FALSE(entry_forms::ProgramEntryForm(program, {.nameGiven = true}));
  EXPECT_EQ(program.name, "X");  // Esc keeps the edits
}

// The selection moves within the five items; only the selected one is highlighted.
TEST_F(ProgramForm, SelectionStaysWithinTheItems) {
  ProgramRecord program = Program("A", "A");
  screen.Script(
      {{"",
        {keys::kUp, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown}},
       {"", {keys::kEsc}}});
  entry_forms::ProgramEntryForm(program, {.save = true, .nameGiven = true});
  ASSERT_EQ(screen.Waits(), 2u);
  EXPECT_EQ(screen.Row(1, 17).substr(26, 25), " ZAVI PROGRAMA U KATALOG ");
  EXPECT_EQ(screen.AttrAt(28, 17), 0x6E);  // yellow on brown
  EXPECT_EQ(screen.AttrAt(25, 13), 0x07);  // the category no longer selected
  EXPECT_EQ(screen.AttrAt(25, 7), 0x07);   // nor the name
}

// A program on several disks is stored with its links and their index in one change, under
// the lowest free number.
TEST_F(ProgramForm, LinksAreStoredWithTheProgram) {
  records::InsertProgramRecord(Program("STARI", "OLD", 1));
  ProgramRecord program = Program("", "SET");
  std::vector<records::DiskLinkRecord> links{{5}, {6}};
  screen.Script({kToStore});
  EXPECT_TRUE(entry_forms::ProgramEntryForm(program, {.save = true}, &links));
  ASSERT_EQ(Stored().size(), 2u);
  EXPECT_EQ(Stored()[1].number, 2);
  EXPECT_EQ(Stored()[1].name, "SET");
  EXPECT_EQ(catalogue.Read(".CSL"), (testcat::Bytes{5, 0, 0, 0, 6, 0, 0, 0}));
  EXPECT_EQ(catalogue.Read(".CSI"), (testcat::Bytes{2, 0, 0, 0, 0, 0, 0, 0, 2}));
}

// Stored at once (ZAVI = 1); Space on the comparison screen opens the form after all, where
// the program can be changed and stored.
TEST_F(ProgramForm, StoredAtOnceOrThroughTheFormAfterSpace) {
  config::Config().ZAVI = 1;
  ProgramRecord first = Program("IGRA", "GAME");
  screen.Script({});
  EXPECT_FALSE(entry_forms::ProgramEntryForm(first, {.save = true, .nameGiven = true}));
  ASSERT_EQ(Stored().size(), 1u);

  ProgramRecord second = Program("IGRA", "GAME");
  // The same file name brings the screen back when the form stores; Enter stores all the same.
  screen.Script({{" ", {}},
                 {"", {keys::kEnter, keys::kUp}},
                 {"DRUGA", {keys::kEnter}},
                 kToStore,
                 {"", {keys::kEnter}}});
  EXPECT_TRUE(entry_forms::ProgramEntryForm(second, {.save = true, .nameGiven = true}));
  ASSERT_EQ(screen.Waits(), 5u);
  EXPECT_TRUE(screen.Shows(0, "SPACE-Modificiranje programa"));
  EXPECT_TRUE(screen.Shows(4, " IME         : DRUGA"));
  ASSERT_EQ(Stored().size(), 2u);
  EXPECT_EQ(Stored()[1].name, "DRUGA");
}

}  // namespace

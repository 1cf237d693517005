// Every command of both programs that stores, run as a user runs it while the place it
// writes to fails as users meet it: the catalogue's directory (or TMP_PATH) is not there,
// may not be written, is full, or went with its medium. Each shows a message that names
// the reason and the place, stores nothing, leaves nothing behind, and the program goes on
// to its next key; RARAD's lists, which only read, write nothing. The fault comes once the
// command's first screen is up (the user has begun), or before it starts where the command
// stores without asking.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "archives/extract.h"
#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "category_editor/editor.h"
#include "config/config.h"
#include "config_screen/config_screen.h"
#include "entry/disk_entry.h"
#include "entry/disk_set.h"
#include "entry/program_entry.h"
#include "entry_forms/program_form.h"
#include "entry_forms/store_notices.h"
#include "fileops/file_ops.h"
#include "fileops/marked.h"
#include "hotkeys/hotkeys.h"
#include "lister/disk_list.h"
#include "lister/program_list.h"
#include "panel/panel.h"
#include "platform/console/headless.h"
#include "screen/toolkit/toolkit.h"
#include "support/faulty_place.h"
#include "support/lock_holder.h"
#include "support/rar_writer.h"
#include "support/test_medium.h"

namespace {

using testing_support::FaultyPlace;
using testing_support::PlaceFault;

// What the user meets: the message boxes (their text, the lines joined), and the screen.
class User : public console::HeadlessBackend {
 public:
  // Called at each wait without keys: the keys the user presses now.
  std::function<void(User&)> onWait;
  std::vector<std::string> boxes;
  int waits = 0;

  keys::Code WaitKey() override {
    if (PendingKeys() == 0 && onWait) {
      if (++waits > 60) throw std::runtime_error("the command does not come to an end");
      onWait(*this);
    }
    return HeadlessBackend::WaitKey();
  }
  // The text of the box (or prompt) on row 12, empty when none shows. Boxes are centred;
  // the innermost is the newest (a prompt leaves its frame behind).
  std::string Box() const {
    for (int x = console::kColumns / 2; x >= 1; --x) {
      if (CharAt(x, 11) != 201 || CharAt(x, 12) != 186) continue;
      std::string text;
      for (int y = 12; y <= console::kRows && CharAt(x, y) == 186; ++y) {
        int end = x + 1;
        while (end <= console::kColumns && CharAt(end, y) != 186) ++end;
        std::string line = Text(x + 1, y, end - x - 1);
        line.erase(0, line.find_first_not_of(' '));
        line.erase(line.find_last_not_of(' ') + 1);
        text += (text.empty() ? "" : " ") + line;
      }
      return text;
    }
    return {};
  }
  bool Shows(std::string_view text) const {
    for (int y = 1; y <= console::kRows; ++y) {
      if (RowText(y).find(text) != std::string::npos) return true;
    }
    return false;
  }
  bool FaultSeen() const {
    for (const std::string& box : boxes) {
      if (box.find("GRESKA!!!") != std::string::npos) return true;
    }
    return false;
  }
};

// The catalogue (or TMP_PATH) in F:\DIR, disk 1 in A: (catalogued, with its index file,
// its programs PROG1.ZIP, PROG2.ZIP, a tree TREE and an archive PACK.RAR) and a new disk
// in B:. Where the directory is missing, there never was a catalogue.
struct World {
  explicit World(PlaceFault fault) : place(fault, 'F') {}
  FaultyPlace place;
  testing_support::TestMedium a{testing_support::MediumKind::kHostDir, 'A', "PROGS", 0x1A2B3C4D, 2};
  testing_support::TestMedium b{testing_support::MediumKind::kHostDir, 'B', "NOVI", 0x5E6F7A8B, 2};
  records::DiskRecord currentDisk;
  archives::ArchiveSession archive;
};

enum class BreakAt { kStart, kFirstWait };
enum class Expect { kFault, kNoBox, kNotCatalogued, kWrongPath, kNoTarget };

struct Command {
  const char* name;
  BreakAt breakAt;
  // The message where it is not the fault's own: by the fault.
  std::function<Expect(PlaceFault)> expect;
  std::function<void(World&)> run;
  // The keys on the command's own screens (boxes, questions and prompts are answered
  // for all): done says whether it has done what it came for.
  std::function<void(User&, bool& done)> act;
  bool keepCategories = true;
  bool inTmp = false;    // the place is TMP_PATH
  bool ownFile = false;  // the message names a file of its own, not the catalogue's
  // What the message says was not done, before the reason, by the fault.
  std::string (*what)(PlaceFault) = nullptr;
};

Expect Fault(PlaceFault) {
  return Expect::kFault;
}
Expect NothingListedWhenMissing(PlaceFault fault) {
  return fault == PlaceFault::kMissing ? Expect::kNoBox : Expect::kFault;
}
Expect NoTargetWhenMissing(PlaceFault fault) {
  return fault == PlaceFault::kMissing ? Expect::kNoTarget : Expect::kFault;
}

// Forms are stored (End, Enter) until the error shows, then left.
void StoreTheForm(User& user, bool& done) {
  bool form = user.Shows(" ZAVI DISKA U KATALOG ") || user.Shows(" ZAVI PROGRAMA U KATALOG ");
  if (form && !user.FaultSeen()) {
    user.PushKeys({keys::kEnd, keys::kEnter});
  } else {
    user.PushKey(keys::kEsc);
  }
  done = true;
}

// On the screen that shows title: key once, then Esc.
std::function<void(User&, bool&)> OnceThenEsc(const char* title, keys::Code key) {
  return [title, key](User& user, bool& done) {
    if (user.Shows(title) && !done) {
      user.PushKey(key);
      done = true;
    } else {
      user.PushKey(keys::kEsc);
    }
  };
}

void Leave(User& user, bool&) {
  user.PushKey(keys::kEsc);
}

panel::DirectoryPanel Marked(const std::vector<std::string>& names) {
  panel::DirectoryPanel panel;
  panel.panelDirectory = "A:\\";
  panel::ReadDirectory(panel);
  for (panel::PanelLine& line : panel.lines) {
    for (const std::string& name : names) {
      if (panel::EntryName(line) == name) line[0] = panel::kMarkChar;
    }
  }
  return panel;
}

// The panel of the place as the browser read it: FILE.TXT (described, under the cursor)
// and OTHER.TXT, both marked when marked. Where the place is missing, it went away after
// it was read (another program removed the panel's directory).
panel::DirectoryPanel PlacePanel(const World& w, bool marked) {
  const bool missing = !std::filesystem::exists(w.place.Host());
  w.place.Drive().Dir("DIR");
  w.place.Drive().File("DIR\\FILE.TXT", "file");
  w.place.Drive().File("DIR\\OTHER.TXT", "other");
  w.place.Drive().File("DIR\\DESCRIPT.ION", "FILE.TXT stari opis\r\n");
  panel::DirectoryPanel panel;
  panel.panelDirectory = w.place.Dos();
  panel::ReadDirectory(panel);
  for (size_t i = 0; i < panel.lines.size(); ++i) {
    panel::PanelLine& line = panel.lines[i];
    std::string name = panel::EntryName(line);
    if (name == "FILE.TXT") panel.cursorIndex = static_cast<int>(i) + 1;
    if (!marked || (name != "FILE.TXT" && name != "OTHER.TXT")) continue;
    line[0] = panel::kMarkChar;
    line.resize(80, ' ');
    line += std::to_string(++panel.markedCount);
  }
  if (missing) std::filesystem::remove_all(w.place.Host());
  return panel;
}

const Command kCommands[] = {
    {"AltD", BreakAt::kFirstWait, Fault,
     [](World& w) { entry::DiskEntryCommand('B', w.currentDisk); }, StoreTheForm},
    {"CtrlF9", BreakAt::kFirstWait, Fault,
     [](World& w) {
       entry::EnterEachMarked(Marked({"PROG1.ZIP", "PROG2.ZIP"}), w.currentDisk, {});
     },
     StoreTheForm},
    {"AltX", BreakAt::kStart, Fault,
     [](World& w) {
       entry::EnterMarkedAsOne(Marked({"PROG1.ZIP", "PROG2.ZIP"}), w.currentDisk);
     },
     StoreTheForm},
    {"AltC", BreakAt::kStart, Fault, [](World&) { entry::EnterDirectoryTree("A:\\TREE"); },
     StoreTheForm},
    {"AltB", BreakAt::kFirstWait,
     [](PlaceFault f) {
       return f == PlaceFault::kMissing ? Expect::kNotCatalogued : Expect::kFault;
     },
     [](World&) { entry::RemoveDisk('A'); }, StoreTheForm},
    {"AltI", BreakAt::kFirstWait, Fault,
     [](World&) {
       entry::EnterDiskSet("A:\\", [](records::ProgramRecord& p,
                                      const std::vector<records::DiskLinkRecord>* links) {
         return entry_forms::ProgramEntryForm(p, {.save = true}, links);
       });
     },
     StoreTheForm},
    {"CategoryChooser", BreakAt::kFirstWait, Fault,
     [](World&) { category_editor::ChooseCategory(0); }, OnceThenEsc("EDITOR VRSTA", keys::kIns)},
    {"CtrlF10", BreakAt::kFirstWait,
     [](PlaceFault f) { return f == PlaceFault::kMissing ? Expect::kWrongPath : Expect::kFault; },
     [](World&) { config_screen::ConfigurationScreen(""); },
     OnceThenEsc("KONFIGURIRANJE KATALOGA", keys::kF10)},
    {"F9", BreakAt::kFirstWait, Fault, [](World&) { hotkeys::EditExtensionTable(); },
     OnceThenEsc("EDITOR EKSTENZIJA", keys::kIns), true, false, true},
    {"EnterOnArchiveMember", BreakAt::kStart, Fault,
     [](World& w) {
       w.archive.level =
           archive_readers::ListArchiveFile("A:\\PACK.RAR", panel::ArchiveKind::kRar, "");
       ASSERT_EQ(w.archive.level.lines.size(), 2u);  // ".." and the member
       archives::ExtractArchiveMember(w.archive, w.archive.level.lines[1], panel::ArchiveKind::kRar,
                                      "A:\\PACK.RAR");
     },
     Leave, true, true, true},
    {"RaradDel", BreakAt::kFirstWait, NothingListedWhenMissing,
     [](World&) {
       lister::ProgramFilter filter;
       lister::ProgramList(lister::ProgramListMode::kSelection, filter);
     },
     OnceThenEsc("Ispis programa", keys::kDel)},
    {"RaradDiskDel", BreakAt::kFirstWait, NothingListedWhenMissing,
     [](World&) {
       lister::DiskFilter filter;
       lister::DiskList(false, filter, [](int32_t) {});
     },
     OnceThenEsc("Lista upisanih diskova", keys::kDel)},
    // Alt+O and Alt+F9 in a panel of the place.
    {"AltO", BreakAt::kFirstWait, Fault,
     [](World& w) { fileops::DescribeEntries(PlacePanel(w, false)); }, Leave, true, false, true},
    {"AltOMarked", BreakAt::kFirstWait, Fault,
     [](World& w) { fileops::DescribeEntries(PlacePanel(w, true)); }, Leave, true, false, true},
    {"AltF9", BreakAt::kFirstWait, Fault,
     [](World& w) {
       PlacePanel(w, false);
       fileops::RenameFile(w.place.Dos(), "FILE.TXT");
     },
     [](User& user, bool& done) {
       if (user.Shows(" Novo ime: ") && !done) {
         user.PushKey(keys::kUp);
         user.PushText("NOVO.TXT");
         user.PushKey(keys::kEnter);
         done = true;
       } else {
         user.PushKey(keys::kEsc);
       }
     },
     true, false, true,
     [](PlaceFault) -> std::string { return "Promjeni imena nije uspjela!!! "; }},
    // F10 and Alt+F10 of marked files of A: into the place, with their descriptions.
    {"F10", BreakAt::kStart, NoTargetWhenMissing,
     [](World& w) {
       fileops::CopyMarked(Marked({"PROG1.ZIP", "PROG2.ZIP"}), w.place.Dos(),
                           {.withDescriptions = true});
     },
     Leave, true, false, true,
     [](PlaceFault f) -> std::string {
       return f == PlaceFault::kReadOnly ? "Kopiranje nije uspjelo!!! " : "";
     }},
    {"AltF10", BreakAt::kStart, NoTargetWhenMissing,
     [](World& w) {
       w.a.Put("DESCRIPT.ION", "PROG1.ZIP prvi program\r\n");
       fileops::CopyMarked(Marked({"PROG1.ZIP", "PROG2.ZIP"}), w.place.Dos(),
                           {.withDescriptions = true, .move = true});
       EXPECT_TRUE(w.a.Has("PROG1.ZIP") && w.a.Has("PROG2.ZIP"));
     },
     Leave, true, false, true,
     [](PlaceFault f) -> std::string {
       return f == PlaceFault::kReadOnly || f == PlaceFault::kFull ? "Opis nije dobro skopiran... "
                                                                   : "";
     }},
    // rarad /LPV on a copy without a category file: the chooser, then the list.
    {"RaradListing", BreakAt::kStart, [](PlaceFault) { return Expect::kNoBox; },
     [](World&) {
       lister::ProgramFilter filter;
       filter.category = category_editor::ChooseCategory(0);
       lister::ProgramList(lister::ProgramListMode::kSelection, filter);
     },
     [](User& user, bool& done) {
       user.PushKey(user.Shows("EDITOR VRSTA") ? keys::kCtrlEnter : keys::kEsc);
       done = true;
     },
     false},
};

// Answers every box as a user would: yes to questions but to the retry, the prompts'
// texts, Enter to a message; the command's own screens as it says.
void Answer(User& user, const Command& command, bool& done) {
  std::string box = user.Box();

  if (box.find("(D/N)") != std::string::npos) {
    user.boxes.push_back(box);
    user.PushText(box.find("Da probam ponovo") != std::string::npos ? "N" : "D");
  } else if (box.rfind("Unesi broj disketa", 0) == 0) {
    user.PushText("1");
    user.PushKey(keys::kEnter);
  } else if (box.rfind("Unesi ime novog direktorija", 0) == 0) {
    user.PushText("NOVA");
    user.PushKey(keys::kEnter);
  } else if (box.rfind("Unesi novi opis", 0) == 0) {
    user.PushText(" novi");
    user.PushKey(keys::kEnter);
  } else if (box.rfind("Unesi ekstenziju", 0) == 0) {
    user.PushText("F3");
    user.PushKey(keys::kEnter);
  } else if (box.rfind("(F3", 0) == 0) {
    user.PushText("ECHO");
    user.PushKey(keys::kEnter);
  } else if (!box.empty()) {
    user.boxes.push_back(box);
    user.PushKey(keys::kEnter);
  } else {
    command.act(user, done);
  }
}

// The files of the place, by name.
std::map<std::string, std::string> Files(const FaultyPlace& place) {
  std::map<std::string, std::string> files;
  for (const std::string& name : place.Names()) {
    if (std::filesystem::is_directory(place.Host(name))) {
      files[name] = "(directory)";
    } else {
      files[name] = place.Drive().Read(place.Dos(name));
    }
  }
  return files;
}

void Configure(const World& w, const Command& command) {
  config::Config() = {};
  config::CatalogueConfig& c = config::Config();
  c.PATH_KATALOGA = command.inTmp ? w.a.Dos() : w.place.Dos();
  c.IME_KATALOGA = "TEST";
  c.TMP_PATH = w.place.Dos();
  c.IME = 1;
  c.ZAVI = 1;
  c.MOD_ISPISA = 1;
  c.LABEL = config::CodeOf(config::LabelChoice::kNever);
  c.LABELA = config::CodeOf(config::LabelChoice::kAlways);
  category_tree::CurrentCategory() = 0;
}

// The catalogue as it was before the fault: disk 1 (A:) and disk 2, a program on each, in
// the category IGRE.
void Catalogue(World& w, User& user, const Command& command) {
  category_tree::AddCategory("IGRE", 0);
  user.PushKeys({keys::kEnd, keys::kEnter});
  entry::DiskEntryCommand('A', w.currentDisk);
  ASSERT_EQ(w.currentDisk.index, 1);
  ASSERT_TRUE(w.a.Has("000001.CAT"));
  records::InsertDiskRecord({"DRUGI", 2, 1457664, 1000, 2, 7});
  for (int32_t n : {1, 2}) {
    records::ProgramRecord p;
    p.name = "PROGRAM " + std::to_string(n);
    p.number = n;
    p.firstDisk = n;
    p.category = 1;
    p.length = 100;
    records::InsertProgramRecord(p);
  }
  if (!command.keepCategories) std::filesystem::remove(w.place.Host("TEST.CSV"));
}

class FaultTable : public ::testing::TestWithParam<std::tuple<size_t, PlaceFault>> {};

TEST_P(FaultTable, TheMessageNamesTheReasonNothingIsStoredAndTheProgramGoesOn) {
  const Command& command = kCommands[std::get<0>(GetParam())];
  const PlaceFault fault = std::get<1>(GetParam());
  World w(fault);
  if (!w.place.Skip().empty()) GTEST_SKIP() << w.place.Skip();
  User user;
  Configure(w, command);
  entry_forms::ShowStoreNotices();
  w.a.Put("PROG1.ZIP", std::string(300, '1'));
  w.a.Put("PROG2.ZIP", std::string(200, '2'));
  ASSERT_EQ(dos::MkDir("A:\\TREE"), dos::kOk);
  w.a.Put("TREE\\FILE.TXT", "in the tree");
  w.a.Put("PACK.RAR", testing_support::StoredRar({{"MEMBER.TXT", "taken out"}}));
  w.b.Put("NEW.TXT", "new");
  if (fault != PlaceFault::kMissing && !command.inTmp) Catalogue(w, user, command);
  ASSERT_EQ(user.PendingKeys(), 0u);

  std::map<std::string, std::string> before;
  auto breakNow = [&] {
    w.place.Break();
    before = Files(w.place);
  };
  if (command.breakAt == BreakAt::kStart) breakNow();
  bool broken = command.breakAt == BreakAt::kStart, done = false;
  user.onWait = [&](User& u) {
    if (!broken) {
      breakNow();
      broken = true;
    }
    Answer(u, command, done);
  };
  command.run(w);
  user.onWait = nullptr;

  const char* reasons[] = {
      command.ownFile ? "Direktorij ne postoji: " : "Direktorij kataloga ne postoji: ",
      testing_support::PlaceFaultReason(PlaceFault::kReadOnly),
      "Disk je pun: ", "Disk nije spreman: "};
  std::string expected;
  switch (command.expect(fault)) {
    case Expect::kFault:
      expected = std::string("GRESKA!!! ") + (command.what ? command.what(fault) : "") +
                 reasons[static_cast<int>(fault)] + "F:\\DIR";
      break;
    case Expect::kNoTarget:
      expected = "GRESKA!!! Taj direktorij ne postoji!!!";
      break;
    case Expect::kNotCatalogued:
      expected = "Disk nije upisan u katalog!!!";
      break;
    case Expect::kWrongPath:
      expected = "GRESKA!!! Unesen je nepostojeci path kataloga!!!";
      break;
    case Expect::kNoBox:
      break;
  }
  std::string shown;
  bool found = false;
  for (const std::string& box : user.boxes) {
    shown += "[" + box + "] ";
    if (!expected.empty() && box.find(expected) != std::string::npos) found = true;
  }
  if (expected.empty()) {
    EXPECT_FALSE(user.FaultSeen()) << shown;
  } else {
    EXPECT_TRUE(found) << "expected " << expected << "; shown " << shown;
  }
  EXPECT_EQ(Files(w.place), before);  // nothing stored, nothing left behind
  if (std::string_view(command.name) == "AltB" && command.expect(fault) == Expect::kFault) {
    EXPECT_TRUE(w.a.Has("000001.CAT")) << "the disk lost its index file, the catalogue kept it";
  }
  // The program goes on: its next key is taken.
  user.PushText("D");
  EXPECT_TRUE(toolkit::AskYesNo("Dalje? (D/N)"));
  session::SetNotices({});
}

// Another program holds the catalogue and never lets go: the busy box names it, Esc leaves
// the wait, the command stores nothing and says why, and the program goes on.
TEST(LockHeldForever, EscLeavesTheWaitOfAStoringCommand) {
  for (const char* name : {"AltD", "RaradDel"}) {
    SCOPED_TRACE(name);
    const Command& command =
        *std::find_if(std::begin(kCommands), std::end(kCommands),
                      [name](const Command& c) { return c.name == std::string(name); });
    World w(PlaceFault::kMissing);  // a place that works: made here
    w.place.Drive().Dir("DIR");
    User user;
    Configure(w, command);
    entry_forms::ShowStoreNotices();
    Catalogue(w, user, command);
    std::map<std::string, std::string> before = Files(w.place);
    std::unique_ptr<testing_support::LockHolder> holder;
    std::string busy;
    bool done = false;
    user.onWait = [&](User& u) {
      if (!holder) holder = std::make_unique<testing_support::LockHolder>(w.place.Dos("TEST.LCK"));
      Answer(u, command, done);
    };
    user.onEmptyPoll = [&] {  // the busy box looks at the keyboard without waiting
      busy = user.Box();
      user.PushKey(keys::kEsc);
    };
    command.run(w);
    user.onWait = nullptr;
    user.onEmptyPoll = nullptr;
    ASSERT_TRUE(holder);
    EXPECT_EQ(busy.rfind("Katalog mijenja drugi program. Cekam... ", 0), 0u) << busy;
    EXPECT_NE(busy.find(" s (PID " + std::to_string(holder->Pid()) + ") ESC-Odustani"),
              std::string::npos)
        << busy;
    std::string shown;
    for (const std::string& box : user.boxes) shown += "[" + box + "] ";
    EXPECT_NE(shown.find("[GRESKA!!! Katalog mijenja drugi program: F:\\DIR\\TEST.LCK]"),
              std::string::npos)
        << shown;
    std::map<std::string, std::string> after = Files(w.place);
    EXPECT_EQ(after["TEST.LCK"], std::to_string(holder->Pid()) + "\r\n");  // its holder
    after.erase("TEST.LCK");
    before.erase("TEST.LCK");
    EXPECT_EQ(after, before);
    user.PushText("D");
    EXPECT_TRUE(toolkit::AskYesNo("Dalje? (D/N)"));
    session::SetNotices({});
  }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<size_t, PlaceFault>>& info) {
  return std::string(kCommands[std::get<0>(info.param)].name) +
         testing_support::PlaceFaultName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Commands, FaultTable,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kCommands)),
                                            ::testing::ValuesIn(testing_support::kPlaceFaults)),
                         CaseName);

}  // namespace

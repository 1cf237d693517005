// A file keeps its real name wherever F10 and Alt+F10 take it: every kind of name, from
// and to host directories, FAT images and ISO images, checked with the host's own tools
// (the host directory as ls sees it, mdir -a and mtype by the long name, fsck.fat -n after
// every FAT write), its description line following it under the target's DOS name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "descriptions/descript_ion.h"
#include "fileops/marked.h"
#include "platform/dos/aliases.h"
#include "platform/dos/drives.h"
#include "platform/dos/path.h"
#include "support/host_tools.h"
#include "support/marked_panel.h"
#include "support/temp_drive.h"
#include "support/wait_script.h"
#include "text/text.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDrive;

enum class Side { kHost, kFat, kIso };

struct Route {
  const char* label;
  Side from, to;
  bool oneDrive = false;  // into the source drive's DEST: a move there is a rename
};

struct Named {
  const char* label;
  const char* real;
};

struct Case {
  Route route;
  Named name;
  bool move;
};

constexpr Route kRoutes[] = {
    {"HostToHost", Side::kHost, Side::kHost},   {"HostToFat", Side::kHost, Side::kFat},
    {"FatToHost", Side::kFat, Side::kHost},     {"IsoToHost", Side::kIso, Side::kHost},
    {"FatToFat", Side::kFat, Side::kFat},       {"WithinHost", Side::kHost, Side::kHost, true},
    {"WithinFat", Side::kFat, Side::kFat, true}};

constexpr Named kNames[] = {{"HostBlanks", "Long File Name.text"},
                            {"Utf8", "Žaba čita priču.txt"},
                            {"FatLong", "with space.doc"},
                            {"RockRidge", "Rock.Ridge.name.txt"},
                            {"Plain", "README.TXT"}};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.route.label << " " << c.name.real << (c.move ? " move" : " copy");
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Route& r : kRoutes) {
    for (const Named& n : kNames) {
      cases.push_back({r, n, false});
      if (r.from != Side::kIso) cases.push_back({r, n, true});  // a CD-ROM keeps its files
    }
  }
  return cases;
}

constexpr char kContent[] = "the file's own bytes";
constexpr char kDescription[] = "opis koji ide s datotekom";

std::string Sh(const std::string& command) {
  return testing_support::Run("MTOOLS_SKIP_CHECK=1 " + command + " 2>&1");
}

// One side of a route: a host directory or an image mapped to a letter; images are made
// in the workspace.
class Medium {
 public:
  Medium(Side side, char letter, const TempDrive& work, const std::string& file)
      : side_(side), letter_(letter) {
    if (side == Side::kHost) {
      host_ = std::make_unique<TempDrive>(letter);
      return;
    }
    image_ = work.Host(file);
    if (side == Side::kFat) Sh("mkfs.fat -C " + image_ + " 1440");
  }
  ~Medium() {
    if (!host_) dos::UnmapDrive(letter_);
  }
  void Map() const {
    dos::DriveMapping mapping;
    mapping.hostRoot = image_;
    dos::MapDrive(letter_, mapping);
  }
  std::string Root() const { return std::string(1, letter_) + ":\\"; }
  // Where a path below the root ("DEST\\" or "") is for the host's tools.
  std::string HostPath(const std::string& below, const std::string& name) const {
    return host_ ? host_->Host(below + name) : "'::" + Slashed(below) + name + "'";
  }
  std::string ImageDir(const std::string& below) const { return "'::" + Slashed(below) + "'"; }
  Side side() const { return side_; }
  const std::string& Image() const { return image_; }
  const TempDrive& Host() const { return *host_; }
  // fsck.fat -n over the image, unmapped so that everything reached it; "" when clean.
  std::string Faults() const {
    if (side_ != Side::kFat) return "";
    dos::UnmapDrive(letter_);
    std::string out = Sh("fsck.fat -n " + image_ + " >/dev/null && echo clean");
    Map();
    return out == "clean\n" ? "" : out;
  }

 private:
  Side side_;
  char letter_;
  std::unique_ptr<TempDrive> host_;
  std::string image_;

  static std::string Slashed(std::string path) {
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    return path;
  }
};

// An entry of a source tree: its path below the tree ("A/B"), what it holds (a directory
// when null) and its description.
struct Entry {
  std::string path;
  const char* content;
  std::string description;
};

// The DOS path on a drive of an entry's real path below dir ("A/B"); empty when a level
// is missing.
std::string DosPathOf(std::string dir, const std::string& realPath) {
  for (const std::string& level : dos::SplitText(realPath, '/')) {
    std::string name = dos::NameOfReal(dir, level);
    if (name.empty()) return "";
    dir = text::WithBackslash(dir) + name;
  }
  return dir;
}

// The line of a real path in the description file beside it.
std::string DescriptionOf(const std::string& dir, const std::string& realPath) {
  std::string path = DosPathOf(dir, realPath), parent, name;
  dos::SplitLast(path, parent, name);
  return path.empty() ? "<missing>" : descriptions::Lookup(descriptions::FilePath(parent), name);
}

// A source drive holding entries as another system would have put them there (plain
// files on a host drive, mcopy onto a FAT image, xorriso with Rock Ridge into an ISO
// image), each described under its DOS name there, and the target of a route.
class RouteTest {
 public:
  void Prepare(const Route& route, const std::vector<Entry>& entries) {
    for (const char* tool : {"mkfs.fat", "mcopy", "mdir", "mtype", "fsck.fat", "xorriso"}) {
      if (!testing_support::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    work = std::make_unique<TempDrive>('W');
    source = std::make_unique<Medium>(route.from, 'S', *work, "source.img");
    ASSERT_NO_FATAL_FAILURE(Fill(entries));
    if (route.oneDrive) {
      ASSERT_EQ(dos::MkDir(source->Root() + "DEST"), dos::kOk);
      below = "DEST\\";
    } else {
      other = std::make_unique<Medium>(route.to, 'T', *work, "target.img");
      if (other->side() != Side::kHost) other->Map();
    }
    target = other ? other.get() : source.get();
    ASSERT_EQ(source->Faults(), "");
  }
  std::string TargetDir() const { return target->Root() + below; }

  // What the host's tools find at an entry's real path in the target: its bytes (a host
  // directory as ls sees it; mtype by the long name, after fsck.fat finds the image clean).
  std::string TargetBytes(const std::string& realPath) const {
    if (target->side() == Side::kHost) {
      std::ifstream in(target->HostPath(below, realPath), std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string faults = target->Faults();
    if (!faults.empty()) return "fsck.fat: " + faults;
    return Sh("mtype -i " + target->Image() + " " + target->HostPath(below, realPath));
  }

  testing_support::ScriptedScreen screen;
  std::unique_ptr<TempDrive> work;
  std::unique_ptr<Medium> source, other;
  const Medium* target = nullptr;
  std::string below;  // the target directory below the target's root

 private:
  void Fill(const std::vector<Entry>& entries) {
    work->Dir("src");
    for (const Entry& e : entries) {
      e.content ? work->File("src/" + e.path, e.content) : work->Dir("src/" + e.path);
    }
    if (source->side() == Side::kIso) {
      // The ISO's DOS names are the layer's aliases, as for a host directory.
      for (const Entry& e : entries) {
        size_t slash = e.path.rfind('/');
        std::string parent = slash == std::string::npos ? "" : e.path.substr(0, slash) + "/";
        std::string name = e.path.substr(slash + 1);
        std::ofstream(work->Host("src/" + parent + "DESCRIPT.ION"), std::ios::app)
            << dos::DosNamesFor({name})[0] << " " << e.description << "\r\n";
      }
      ASSERT_EQ(Sh("xorriso -as mkisofs -quiet -R -o " + source->Image() + " " + work->Host("src") +
                   " && echo made"),
                "made\n");
      return source->Map();
    }
    if (source->side() == Side::kHost) {
      ASSERT_EQ(Sh("cp -a " + work->Host("src") + "/. " + source->Host().Host("")), "");
    } else {
      ASSERT_EQ(Sh("mcopy -s -i " + source->Image() + " " + work->Host("src") + "/* ::"), "");
      source->Map();
    }
    for (const Entry& e : entries) {
      std::string path = DosPathOf(source->Root(), e.path), parent, name;
      ASSERT_FALSE(path.empty()) << e.path;
      dos::SplitLast(path, parent, name);
      ASSERT_EQ(descriptions::SetLine(descriptions::FilePath(parent), name, e.description),
                dos::kOk);
    }
  }
};

class RealNameCopy : public ::testing::TestWithParam<Case>, public RouteTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(
        Prepare(GetParam().route, {{GetParam().name.real, kContent, kDescription}}));
    sourceName = dos::NameOfReal(source->Root(), GetParam().name.real);
  }
  std::string sourceName;
};

TEST_P(RealNameCopy, TheTargetHasTheRealNameAndTheDescription) {
  const Case& c = GetParam();
  const std::string real = c.name.real;
  fileops::CopyMarked(testing_support::MarkedPanel(source->Root(), {sourceName}), TargetDir(),
                      {.withSubdirectories = true, .withDescriptions = true, .move = c.move});
  EXPECT_EQ(screen.Waits(), 0u) << screen.Row(0, 12);  // no message
  std::string placed = dos::NameOfReal(TargetDir(), real);
  ASSERT_FALSE(placed.empty()) << real;
  EXPECT_EQ(dos::RealName(TargetDir() + placed), real);
  EXPECT_EQ(DescriptionOf(TargetDir(), real), kDescription);
  if (target->side() == Side::kFat) {
    std::string listing = Sh("mdir -a -i " + target->Image() + " " + target->ImageDir(below));
    EXPECT_NE(listing.find(real == "README.TXT" ? "README   TXT" : real), std::string::npos)
        << listing;
  }
  EXPECT_EQ(TargetBytes(real), kContent);
  if (!c.move) {
    EXPECT_EQ(dos::NameOfReal(source->Root(), real), sourceName);
    return;
  }
  EXPECT_EQ(dos::NameOfReal(source->Root(), real), "");
  EXPECT_EQ(descriptions::Lookup(descriptions::FilePath(source->Root()), sourceName), "");
  EXPECT_EQ(source->Faults(), "");
}

INSTANTIATE_TEST_SUITE_P(Routes, RealNameCopy, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           const Case& c = param.param;
                           return std::string(c.route.label) + c.name.label +
                                  (c.move ? "Move" : "Copy");
                         });

// A marked directory with its tree: every level keeps its real name, the directory takes
// its own description line along, and the lines inside follow the names the target
// drive gave.
struct TreeCase {
  Route route;
  bool move;
};

void PrintTo(const TreeCase& c, std::ostream* os) {
  *os << c.route.label << (c.move ? " move" : " copy");
}

std::vector<TreeCase> TreeCases() {
  std::vector<TreeCase> cases;
  for (const Route& r : kRoutes) {
    cases.push_back({r, false});
    if (r.from != Side::kIso) cases.push_back({r, true});
  }
  return cases;
}

const std::vector<Entry> kTree = {
    {"Igre i zabava", nullptr, "Igre"},
    {"Igre i zabava/Stare igre", nullptr, "Stare igre za DOS"},
    {"Igre i zabava/Stare igre/Doom shareware.zip", "doom", "Doom 1.9"},
    {"Igre i zabava/README.TXT", "read", "Procitaj"},
};

class RealNameTree : public ::testing::TestWithParam<TreeCase>, public RouteTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Prepare(GetParam().route, kTree)); }
};

TEST_P(RealNameTree, EveryLevelKeepsItsNameAndItsDescription) {
  std::string top = DosPathOf(source->Root(), kTree[0].path);
  fileops::CopyMarked(
      testing_support::MarkedPanel(source->Root(), {top.substr(3)}), TargetDir(),
      {.withSubdirectories = true, .withDescriptions = true, .move = GetParam().move});
  EXPECT_EQ(screen.Waits(), 0u) << screen.Row(0, 12);
  for (const Entry& e : kTree) {
    std::string path = DosPathOf(TargetDir(), e.path);
    EXPECT_NE(path, "") << e.path;
    EXPECT_EQ(DescriptionOf(TargetDir(), e.path), e.description) << e.path;
    if (e.content) {
      EXPECT_EQ(TargetBytes(e.path), e.content) << e.path;
    }
  }
  if (GetParam().move) {
    EXPECT_FALSE(dos::DirExists(top));
    EXPECT_EQ(descriptions::Lookup(descriptions::FilePath(source->Root()), top.substr(3)), "");
    EXPECT_EQ(source->Faults(), "");
  } else {
    EXPECT_EQ(DescriptionOf(source->Root(), kTree[0].path), "Igre");
  }
}

INSTANTIATE_TEST_SUITE_P(Routes, RealNameTree, ::testing::ValuesIn(TreeCases()),
                         [](const ::testing::TestParamInfo<TreeCase>& param) {
                           return std::string(param.param.route.label) +
                                  (param.param.move ? "Move" : "Copy");
                         });

}  // namespace

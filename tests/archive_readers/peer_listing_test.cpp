// The top level of every archive, compared line by line with what the host's own listers
// print for the same file: zipinfo -v for ZIP, arj v for ARJ, unrar-free -t and bsdtar -tv
// for RAR. Each
// peer's members are reduced to one level as the panel shows it: the first part of a
// deeper path is a directory line, files keep their name, size, stamp and comment. A
// directory line carries the stamp of the directory's own entry, or else the newest of
// the members below it; the total is the sum of the files of the level, for ARJ with the
// members below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "archive_readers/archive.h"
#include "platform/core/cp437.h"
#include "support/host_tools.h"
#include "support/local_time.h"
#include "support/rar_writer.h"
#include "support/shared_fixtures.h"

namespace fs = std::filesystem;
using archive_readers::ArchiveKind;
using testing_support::HaveTool;

namespace {

struct PeerMember {
  std::string path;  // with "/", as the peer prints it
  bool directory = false;
  uint64_t size = 0;
  uint32_t stamp = 0;  // packed DOS date and time
  // What of the stamp the peer prints: to the second, the minute, the day, or nothing.
  enum class Shown { kSeconds, kMinutes, kDay, kNothing } shown = Shown::kSeconds;
  std::string comment;
  bool sizeKnown = true;
};

struct PeerList {
  std::vector<PeerMember> members;
  bool partial = false;  // the peer said it left members out
};

uint32_t Packed(int year, int month, int day, int hour, int minute, int second) {
  return static_cast<uint32_t>((year - 1980) << 25 | month << 21 | day << 16 | hour << 11 |
                               minute << 5 | second / 2);
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  size_t start = s.find_first_not_of(' ');
  return start == std::string::npos ? "" : s.substr(start);
}

// zipinfo -v: the DOS date and time as stored, the size, the comment.
PeerList Zipinfo(const fs::path& archive) {
  static const std::map<std::string, int> kMonths = {
      {"Jan", 1}, {"Feb", 2}, {"Mar", 3}, {"Apr", 4},  {"May", 5},  {"Jun", 6},
      {"Jul", 7}, {"Aug", 8}, {"Sep", 9}, {"Oct", 10}, {"Nov", 11}, {"Dec", 12}};
  std::vector<PeerMember> out;
  std::istringstream in(testing_support::Run("zipinfo -v '" + archive.string() + "' 2>/dev/null"));
  bool inComment = false;
  for (std::string line, previous; std::getline(in, line); previous = line) {
    if (line.rfind("Central directory entry #", 0) == 0) {
      std::getline(in, line);  // the underline
      // zipinfo's own remarks on the entry come before its name.
      while (std::getline(in, line) && (line.empty() || Trimmed(line).rfind("There ", 0) == 0)) {
      }
      out.emplace_back().path = line.substr(std::min<size_t>(2, line.size()));
      out.back().directory = !out.back().path.empty() && out.back().path.back() == '/';
    } else if (out.empty()) {
      continue;
    } else if (line.find("file comment begins") != std::string::npos) {
      inComment = true;
    } else if (line.find("file comment ends") != std::string::npos) {
      inComment = false;
    } else if (inComment) {
      out.back().comment += (out.back().comment.empty() ? "" : "\n") + line;
    } else if (size_t at = line.find("(DOS date/time):"); at != std::string::npos) {
      std::istringstream f(line.substr(at + 16));
      int y, d, h, m, s;
      std::string mon;
      char colon;
      f >> y >> mon >> d >> h >> colon >> m >> colon >> s;
      out.back().stamp = Packed(y, kMonths.at(mon), d, h, m, s);
    } else if (line.find("MS-DOS file attributes") != std::string::npos &&
               line.find(" dir") != std::string::npos) {
      out.back().directory = true;
    } else if (size_t size = line.find("uncompressed size:"); size != std::string::npos) {
      out.back().size = std::stoull(line.substr(size + 18));
    }
  }
  return {out, false};
}

// arj v: "001) path", then a line with the sizes, date (yy-mm-dd) and time.
PeerList ArjV(const fs::path& archive) {
  std::vector<PeerMember> out;
  std::istringstream in(testing_support::Run("arj v '" + archive.string() + "' 2>/dev/null"));
  for (std::string line; std::getline(in, line);) {
    size_t paren = line.find(") ");
    if (paren != 3 || line.find_first_not_of("0123456789") != 3) continue;
    PeerMember m;
    m.path = line.substr(5);
    std::getline(in, line);
    std::istringstream f(line);
    std::string rev, os, packed, ratio, date, time;
    f >> rev >> os >> m.size >> packed >> ratio >> date >> time;
    int yy = std::stoi(date.substr(0, 2));
    m.stamp = Packed(yy < 80 ? 2000 + yy : 1900 + yy, std::stoi(date.substr(3, 2)),
                     std::stoi(date.substr(6, 2)), std::stoi(time.substr(0, 2)),
                     std::stoi(time.substr(3, 2)), std::stoi(time.substr(6, 2)));
    out.push_back(m);
  }
  return {out, false};
}

// unrar-free -t: " path", then "size dd-mm-yy hh:mm attributes" (no seconds). It leaves
// out names it cannot convert to the locale and stops at solid archives, saying so on its
// error output; it prints 0 as the size of a symbolic link.
PeerList UnrarFree(const fs::path& archive) {
  std::vector<PeerMember> out;
  std::istringstream in(
      testing_support::Run("unrar-free -t '" + archive.string() + "' 2>/dev/null"));
  bool inList = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("-----", 0) == 0) {
      if ((inList = !inList)) continue;
      break;
    }
    if (!inList || line.size() < 2) continue;
    PeerMember m;
    m.path = line.substr(1);
    std::getline(in, line);
    std::istringstream f(line);
    std::string date, time, attr;
    f >> m.size >> date >> time >> attr;
    if (date.size() != 8 || time.size() != 5) continue;
    int yy = std::stoi(date.substr(6, 2));
    m.stamp = Packed(yy < 80 ? 2000 + yy : 1900 + yy, std::stoi(date.substr(3, 2)),
                     std::stoi(date.substr(0, 2)), std::stoi(time.substr(0, 2)),
                     std::stoi(time.substr(3, 2)), 0);
    m.shown = PeerMember::Shown::kMinutes;
    m.directory = attr.size() > 1 && attr[1] == 'D';
    m.sizeKnown = m.size != 0;
    out.push_back(m);
  }
  std::string errors =
      testing_support::Run("unrar-free -t '" + archive.string() + "' 2>&1 >/dev/null");
  return {out, !errors.empty()};
}

// bsdtar -tv, as ls -l: the size, then "Mon dd  yyyy" (or the time for a recent one, whose
// year is not shown), the path, and for a link " -> target" (its size shown as 0).
PeerList Bsdtar(const fs::path& archive) {
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  PeerList out;
  std::istringstream in(testing_support::Run("bsdtar -tvf '" + archive.string() + "' 2>&1"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("bsdtar: ", 0) == 0) {
      out.partial = true;  // it stopped early (a solid or damaged archive)
      continue;
    }
    std::istringstream f(line);
    std::string perms, links, uid, gid, month, yearOrTime, path;
    PeerMember m;
    int day = 0;
    f >> perms >> links >> uid >> gid >> m.size >> month >> day >> yearOrTime;
    std::getline(f, path);
    if (perms.size() != 10 || path.size() < 2) continue;
    m.path = path.substr(1);
    m.directory = perms[0] == 'd';
    if (perms[0] == 'l') {
      m.path = m.path.substr(0, m.path.find(" -> "));
      m.sizeKnown = false;
    }
    int mon = 0;
    for (int i = 0; i < 12; ++i) mon = month == kMonths[i] ? i + 1 : mon;
    bool year = yearOrTime.find(':') == std::string::npos;
    m.shown = year ? PeerMember::Shown::kDay : PeerMember::Shown::kNothing;
    m.stamp = year ? Packed(std::stoi(yearOrTime), mon, day, 0, 0, 0) : 0;
    out.members.push_back(m);
  }
  return out;
}

// Where a file line's size field starts: after the name field, which a long name widens.
size_t SizeColumn(const std::string& name) {
  size_t dot = name.find('.');
  if (dot == std::string::npos) return 2 + std::max<size_t>(name.size(), 12);
  return 2 + std::max<size_t>(dot, 8) + 1 + std::max<size_t>(name.size() - dot - 1, 3);
}

// Compares the top level of the archive with the peer's members; the number of files
// compared, or -1 when the peer listed nothing (it cannot read the archive).
int CompareTopLevel(const fs::path& archive, ArchiveKind kind, const PeerList& peerList) {
  const std::vector<PeerMember>& peer = peerList.members;
  if (peer.empty()) return -1;
  std::ifstream file(archive, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  archive_readers::MemoryBytes source(bytes);
  archive_readers::Listing listing = archive_readers::ListArchive(source, kind, "");
  EXPECT_EQ(listing.message, "") << archive;
  if (listing.lines.empty()) return 0;
  EXPECT_TRUE(panel::IsParentLine(listing.lines[0])) << archive;
  std::set<std::string> dirs;
  std::vector<const PeerMember*> files;
  int64_t total = 0;
  auto bare = [](std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
  };
  // arj v does not mark a directory's own entry: a name that others lie below is one.
  for (const PeerMember& m : peer) {
    if (size_t slash = bare(m.path).find('/'); slash != std::string::npos) {
      dirs.insert(m.path.substr(0, slash));
    }
  }
  std::map<std::string, const PeerMember*> ownEntry, newest;
  for (const PeerMember& m : peer) {
    std::string path = bare(m.path);
    if (size_t slash = path.find('/'); slash != std::string::npos) {
      const PeerMember*& below = newest[path.substr(0, slash)];
      if (!below || m.stamp > below->stamp) below = &m;
      if (kind == ArchiveKind::kArj) total += static_cast<int64_t>(m.size);
    } else if (dirs.count(path) || m.directory) {
      dirs.insert(path);
      ownEntry.emplace(path, &m);
    } else {
      files.push_back(&m);
      total += static_cast<int64_t>(m.size);
    }
  }
  // Our stamp against the peer's, as far as the peer prints it.
  auto sameStamp = [](uint32_t stamp, const PeerMember& m) {
    switch (m.shown) {
      case PeerMember::Shown::kSeconds:
        return stamp == m.stamp;
      case PeerMember::Shown::kMinutes:
        return (stamp & ~0x1Fu) == m.stamp;
      case PeerMember::Shown::kDay:
        return stamp >> 16 == m.stamp >> 16;
      case PeerMember::Shown::kNothing:
        break;
    }
    return true;
  };
  // The peers print UTF-8 (or the bytes as stored); the panel draws code page 437, where a
  // letter it lacks (Cyrillic, say) is a question mark.
  auto same = [](const std::string& ours, const std::string& theirs) {
    return ours == theirs || core::Cp437ToUtf8(ours) == theirs || core::Utf8ToCp437(theirs) == ours;
  };
  std::set<std::string> ourDirs;
  size_t nextFile = 0;
  // A partial peer: each line of ours that it lists is compared with its entry.
  auto find = [&](const std::string& name) {
    for (size_t f = 0; f < files.size(); ++f) {
      if (same(name, files[f]->path)) return f;
    }
    return files.size();
  };
  for (size_t i = 1; i < listing.lines.size(); ++i) {
    const panel::PanelLine& line = listing.lines[i];
    const std::string& name = listing.names[i];
    if (panel::IsDirectoryLine(line)) {
      bool known = std::any_of(dirs.begin(), dirs.end(),
                               [&](const std::string& d) { return same(name, d); });
      EXPECT_TRUE(known) << "directory " << name << " in " << archive;
      ourDirs.insert(name);
      // A peer that left members out cannot tell which directories have entries.
      for (const auto* from : {&ownEntry, &newest}) {
        if (peerList.partial) break;
        auto it = std::find_if(from->begin(), from->end(),
                               [&](const auto& entry) { return same(name, entry.first); });
        if (it == from->end()) continue;
        EXPECT_TRUE(sameStamp(static_cast<uint32_t>(std::stol(line.substr(90))), *it->second))
            << "directory " << name << " in " << archive << ": " << line;
        break;
      }
      continue;
    }
    if (peerList.partial && (nextFile = find(name)) == files.size()) continue;
    if (nextFile >= files.size()) {
      ADD_FAILURE() << "file " << name << " not listed by the peer, in " << archive;
      continue;
    }
    const PeerMember& m = *files[nextFile++];
    SCOPED_TRACE(archive.string() + ": " + m.path);
    EXPECT_TRUE(same(name, m.path)) << name;
    size_t at = SizeColumn(name);
    if (m.sizeKnown) {
      EXPECT_EQ(Trimmed(line.substr(at, 10)), std::to_string(m.size)) << line;
    }
    uint32_t stamp = static_cast<uint32_t>(std::stol(line.substr(90)));
    EXPECT_TRUE(sameStamp(stamp, m)) << stamp << " against " << m.stamp;
    // Cut where the line ends at column 90.
    size_t commentAt = std::min<size_t>(at + 25, 90);
    std::string comment = Trimmed(line.substr(commentAt, 90 - commentAt));
    std::string expected = m.comment;
    for (char& c : expected) c = c == '\n' ? ' ' : c;
    EXPECT_EQ(comment, Trimmed(expected.substr(0, 90 - commentAt)));
  }
  EXPECT_EQ(ourDirs.size(), dirs.size()) << archive;
  if (peerList.partial) return static_cast<int>(files.size());
  EXPECT_EQ(nextFile, files.size()) << "files the panel left out, in " << archive;
  bool sizesKnown = std::all_of(files.begin(), files.end(), [](auto* m) { return m->sizeKnown; });
  if (sizesKnown) {
    EXPECT_EQ(listing.total, total) << archive;
  }
  return static_cast<int>(files.size());
}

struct Peer {
  const char* name;
  const char* tool;
  ArchiveKind kind;
  std::function<PeerList(const fs::path&)> list;
};

const Peer kPeers[] = {
    {"zipinfo", "zipinfo", ArchiveKind::kZip, Zipinfo},
    {"arj", "arj", ArchiveKind::kArj, ArjV},
    {"unrarfree", "unrar-free", ArchiveKind::kRar, UnrarFree},
    {"bsdtar", "bsdtar", ArchiveKind::kRar, Bsdtar},
};

class PeerListing : public ::testing::TestWithParam<Peer> {
 protected:
  void SetUp() override {
    if (!HaveTool(GetParam().tool)) GTEST_SKIP() << GetParam().tool << " is not installed";
  }
};

// Every fixture of the peer's kind that it reads. RAR 5 and names unrar-free cannot put in
// the locale are left out by that peer; what it lists must agree.
TEST_P(PeerListing, EveryFixtureAgreesWithThePeer) {
  DORVEX_SHARED_FIXTURE_OR_SKIP(root, "archives");
  int archives = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    if (archive_readers::ArchiveKindOf(entry.path().filename().string()) != GetParam().kind)
      continue;
    std::string name = entry.path().filename().string();
    // Volumes after the first continue a member; encrypted headers give a message.
    if (name.find("multi") != std::string::npos || name.find("encrypt") != std::string::npos ||
        name.find("split") != std::string::npos) {
      continue;
    }
    if (CompareTopLevel(entry.path(), GetParam().kind, GetParam().list(entry.path())) >= 0) {
      ++archives;
    }
  }
  EXPECT_GT(archives, 0);
}

INSTANTIATE_TEST_SUITE_P(Peers, PeerListing, ::testing::ValuesIn(kPeers),
                         [](const auto& param) { return std::string(param.param.name); });

// Archives made here: directories with and without entries of their own, members three
// levels down, 8+3 and longer names, comments.
class MadePeerArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("peer-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "DOC/SUB/DEEP");
    for (const char* name : {"DOC/A.TXT", "DOC/SUB/DEEP/C.TXT", "README", "LONGNAMEFILE.TEXT",
                             "EIGHTCHR.EXT", "TOP.TXT"}) {
      std::ofstream(dir_ / name) << "content of " << name << "\n";
    }
    // Stamps at even seconds, which DOS keeps exactly.
    Run("touch -d '2024-03-05 14:22:10' DOC/A.TXT README TOP.TXT && "
        "touch -d '1999-12-31 23:58:58' LONGNAMEFILE.TEXT EIGHTCHR.EXT DOC/SUB/DEEP/C.TXT");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Run(const std::string& command) {
    testing_support::Run("cd " + dir_.string() + " && " + command + " >/dev/null 2>&1");
  }
  fs::path dir_;
};

TEST_F(MadePeerArchive, ZipAgreesWithZipinfo) {
  if (!HaveTool("zip") || !HaveTool("zipinfo")) GTEST_SKIP() << "zip or zipinfo is not installed";
  // Only DOC/ has an entry of its own; README and TOP.TXT get comments.
  Run("zip -q -D a.zip DOC/A.TXT DOC/SUB/DEEP/C.TXT README LONGNAMEFILE.TEXT EIGHTCHR.EXT "
      "TOP.TXT && zip -q a.zip DOC/ && printf 'a readme\\nthe top one\\n' | zip -q -c a.zip "
      "README TOP.TXT");
  EXPECT_EQ(CompareTopLevel(dir_ / "a.zip", ArchiveKind::kZip, Zipinfo(dir_ / "a.zip")), 4);
}

// RAR 5 as the tests write it (nothing free writes RAR), its times in file-time records of
// both forms.
TEST_F(MadePeerArchive, Rar5AgreesWithBsdtar) {
  if (!HaveTool("bsdtar")) GTEST_SKIP() << "bsdtar is not installed";
  using testing_support::Rar5Member;
  auto unix = [](time_t t) { return testing_support::Rar5UnixTime(static_cast<uint32_t>(t)); };
  time_t early = testing_support::LocalTime(1999, 12, 31, 23, 58, 58),
         later = testing_support::LocalTime(2024, 3, 5, 14, 22, 10);
  std::ofstream(dir_ / "t.rar", std::ios::binary) << testing_support::StoredRar5(
      {Rar5Member{.name = "DOC/A.TXT", .data = "a", .times = unix(later)},
       Rar5Member{.name = "README", .data = "readme", .times = unix(early)},
       Rar5Member{.name = "LONGNAMEFILE.TEXT",
                  .data = "long",
                  .times = testing_support::Rar5WindowsTime(testing_support::WindowsTime(later))},
       Rar5Member{.name = "DOC", .times = unix(early), .directory = true}});
  EXPECT_EQ(CompareTopLevel(dir_ / "t.rar", ArchiveKind::kRar, Bsdtar(dir_ / "t.rar")), 2);
}

TEST_F(MadePeerArchive, ArjAgreesWithArjV) {
  if (!HaveTool("arj")) GTEST_SKIP() << "arj is not installed";
  Run("arj a a.arj DOC/A.TXT DOC/SUB/DEEP/C.TXT README LONGNAMEFILE.TEXT EIGHTCHR.EXT TOP.TXT");
  EXPECT_EQ(CompareTopLevel(dir_ / "a.arj", ArchiveKind::kArj, ArjV(dir_ / "a.arj")), 4);
}

}  // namespace

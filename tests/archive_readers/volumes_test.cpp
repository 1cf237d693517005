/*
 * Checks how the volumes of an archive set are named and how a volume tells whether another
 * follows. VolumeName is tested from a table of first names and counts, HasNextVolume against
 * fixture archives and against headers put together byte by byte. ExpectSet joins the two: it
 * walks a set by the names VolumeName gives and asks HasNextVolume about the bytes of each file.
 */
#include "archive_readers/volumes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/le_bytes.h"
#include "support/shared_fixtures.h"

namespace {

using archive_readers::ArchiveKind;
using testing_support::FileBytes;

namespace fs = std::filesystem;
using namespace std::string_literals;

struct NameCase {
  const char* first;
  // Volumes after the first, so 1 asks for the second volume of the set.
  int n;
  const char* expected;  // nullptr: no such volume
};

TEST(VolumeNames, EachFormCountsOnAndStopsWhereItsNamesEnd) {
  // Old RAR names split n - 1 into a letter and two digits: 255 gives 254, two hundreds past R and
  // 54 over, so T54; 900 reaches Z99 and 901 has no letter left. ARJ uses n itself and ends at 99.
  // The part form adds n to the number already there and widens it when needed, so part1 and 9
  // give part10.
  const NameCase cases[] = {
      {"SETUP.ARJ", 1, "SETUP.A01"},
      {"SETUP.ARJ", 99, "SETUP.A99"},
      {"SETUP.ARJ", 100, nullptr},
      {"Arj.store.split.arj", 5, "Arj.store.split.a05"},
      {"GAME.RAR", 1, "GAME.R00"},
      {"GAME.RAR", 100, "GAME.R99"},
      {"GAME.RAR", 101, "GAME.S00"},
      {"GAME.RAR", 255, "GAME.T54"},
      {"GAME.RAR", 900, "GAME.Z99"},
      {"GAME.RAR", 901, nullptr},
      {"rar3-old.rar", 2, "rar3-old.r01"},
      {"NAME.part1.rar", 1, "NAME.part2.rar"},
      {"NAME.part1.rar", 9, "NAME.part10.rar"},
      {"Rar4.multi.part01.rar", 6, "Rar4.multi.part07.rar"},
      {"x.part09.RAR", 1, "x.part10.RAR"},
      {"GAME.RAR", 0, nullptr},
      {"GAME.ZIP", 1, nullptr},
      {"README", 1, nullptr},
      {".part1.rar", 1, ".part1.r00"},  // no name before the part: the old form
  };
  for (const NameCase& c : cases) {
    std::optional<std::string> name = archive_readers::VolumeName(c.first, c.n);
    if (c.expected) {
      // Comparing the optional itself makes an unexpected nullopt a failed check, not a bad
      // dereference.
      EXPECT_EQ(name, std::string(c.expected)) << c.first << " " << c.n;
    } else {
      EXPECT_EQ(name, std::nullopt) << c.first << " " << c.n;
    }
  }
}

// Every volume of the set in its folder but the last says another follows.
void ExpectSet(const fs::path& dir, const std::string& first, int count, ArchiveKind kind) {
  for (int n = 0; n < count; ++n) {
    // VolumeName gives nothing for 0, so the first name is used as it stands. The dereference
    // needs count to stay within the names that form has.
    std::string name = n == 0 ? first : *archive_readers::VolumeName(first, n);
    std::string bytes = FileBytes(dir / name);
    // A failure here leaves only this function; the caller goes on to its next set.
    ASSERT_FALSE(bytes.empty()) << name;
    archive_readers::MemoryBytes source(bytes);
    EXPECT_EQ(archive_readers::HasNextVolume(source, kind), n + 1 < count) << name;
  }
}

TEST(VolumeFixtures, RealSetsEndAtTheirLastVolume) {
  DORVEX_SHARED_FIXTURE_OR_SKIP(root, "archives");
  // The count includes the first volume: 6 means .arj and then .a01 to .a05.
  ExpectSet(root / "sharpcompress", "Arj.store.split.arj", 6, ArchiveKind::kArj);
  ExpectSet(root / "sharpcompress", "Rar2.multi.rar", 7,
            ArchiveKind::kRar);  // no end blocks
  ExpectSet(root / "sharpcompress", "Rar4.multi.part01.rar", 7, ArchiveKind::kRar);
  ExpectSet(root / "rarfile", "rar3-old.rar", 3, ArchiveKind::kRar);
  ExpectSet(root / "libarchive", "test_rar_multivolume_single_file.part1.rar", 3,
            ArchiveKind::kRar);
  ExpectSet(root / "libarchive", "test_rar_multivolume_multiple_files.part1.rar", 6,
            ArchiveKind::kRar);
  ExpectSet(root / "libarchive", "test_rar_multivolume_uncompressed_files.part01.rar", 10,
            ArchiveKind::kRar);
  ExpectSet(root / "oldrar", "MULTIVOL.RAR", 4, ArchiveKind::kRar);  // RAR 1.4
  ExpectSet(root / "oldrar", "CMULTIV.RAR", 8, ArchiveKind::kRar);
}

TEST(VolumeFixtures, ArchivesOfOneVolumeHaveNoNext) {
  DORVEX_SHARED_FIXTURE_OR_SKIP(root, "archives");
  for (const char* name :
       {"sharpcompress/Arj.store.arj", "sharpcompress/Rar2.rar", "rar-test-files/testfile.rar5.rar",
        "rar-test-files/testfile.rar3.rar", "oldrar/MULTIFIL.RAR"}) {
    std::string bytes = FileBytes(root / name);
    archive_readers::MemoryBytes source(bytes);
    // The suffix test minds case, so an ARJ name in capitals would be taken for RAR.
    ArchiveKind kind = std::string(name).ends_with(".arj") ? ArchiveKind::kArj : ArchiveKind::kRar;
    EXPECT_FALSE(archive_readers::HasNextVolume(source, kind)) << name;
  }
}

// ---- Headers built by hand ------------------------------------------------------------

using testing_support::Le16;
using testing_support::Le32;

// A RAR 1.5-4 block: check, type, flags, size, then the rest of its header.
std::string Rar15Block(uint8_t type, uint16_t flags, const std::string& rest = "") {
  // The size covers the 7 fixed bytes and rest, but no member data. The check stays zero, so the
  // cases expecting true also need a reader that does not insist on it.
  return std::string(2, '\0') + static_cast<char>(type) + Le16(flags) +
         Le16(static_cast<uint16_t>(7 + rest.size())) + rest;
}
std::string Rar15File(uint16_t flags, const std::string& data) {
  std::string rest = Le32(static_cast<uint32_t>(data.size())) +
                     Le32(static_cast<uint32_t>(data.size())) + std::string(11, '\0') + Le16(1) +
                     Le32(0x20) + "A";
  return Rar15Block(0x74, flags, rest) + data;
}

std::string Rar15(uint16_t mainFlags, const std::string& blocks) {
  // The s suffix keeps the marker's closing zero byte, which a plain C string would lose.
  return "Rar!\x1a\x07\x00"s + Rar15Block(0x73, mainFlags, std::string(6, '\0')) + blocks;
}

TEST(VolumeHeaders, Rar15TheEndBlockDecidesOverTheSplitMember) {
  // The cut case keeps 30 bytes: 7 of marker, 13 of main block and 10 of the 33-byte file header,
  // so the member's header is incomplete.
  struct Case {
    std::string bytes;
    bool next;
  } cases[] = {
      {Rar15(0x01, Rar15File(0x02, "abc") + Rar15Block(0x7B, 0x01)), true},
      {Rar15(0x01, Rar15File(0x01, "abc") + Rar15Block(0x7B, 0x01)), true},  // end says so
      {Rar15(0x01, Rar15File(0x02, "abc") + Rar15Block(0x7B, 0x00)), false},
      {Rar15(0x01, Rar15File(0x02, "abc")), true},  // no end block: the split member
      {Rar15(0x01, Rar15File(0x01, "abc")), false},
      {Rar15(0x00, Rar15File(0x02, "abc") + Rar15Block(0x7B, 0x01)), false},  // no volume
      {Rar15(0x01, Rar15File(0x00, "abc") + Rar15File(0x02, "de")), true},
      {Rar15(0x01, Rar15File(0x00, "abc")).substr(0, 30), false},  // cut short
  };
  for (const Case& c : cases) {
    archive_readers::MemoryBytes source(c.bytes);
    EXPECT_EQ(archive_readers::HasNextVolume(source, ArchiveKind::kRar), c.next)
        << testing::PrintToString(c.bytes);
  }
}

// A RAR 5 header: check value, size, then type, flags and the rest, as one-byte numbers.
std::string Rar5Header(uint8_t type, uint8_t flags, const std::string& rest) {
  std::string body = std::string(1, static_cast<char>(type)) + static_cast<char>(flags) + rest;
  // The size counts body alone and must stay below 128, since a RAR 5 number uses the top bit of a
  // byte to announce another.
  return Le32(0) + static_cast<char>(body.size()) + body;
}

std::string Rar5(uint8_t archiveFlags, uint8_t endFlags, bool withEnd = true) {
  std::string bytes =
      "Rar!\x1a\x07\x01\x00"s + Rar5Header(1, 0, std::string(1, char(archiveFlags)));
  // A file header with 3 bytes of data (flag 2: a data size follows).
  bytes += Rar5Header(2, 2,
                      "\x03"s + std::string(5, '\0') +
                          "\x01"
                          "A") +
           "xyz";
  if (withEnd) bytes += Rar5Header(5, 0, std::string(1, static_cast<char>(endFlags)));
  return bytes;
}

TEST(VolumeHeaders, Rar5MainAndEndHeaders) {
  // Cutting at 20 leaves the 8-byte marker, the 8-byte main header and only the check value of the
  // file header, so the end header is never reached.
  struct Case {
    std::string bytes;
    bool next;
  } cases[] = {
      {Rar5(0x01, 0x01), true},         {Rar5(0x03, 0x01), true},  // with a volume number
      {Rar5(0x01, 0x00), false},        {Rar5(0x00, 0x01), false},
      {Rar5(0x01, 0x01, false), false}, {Rar5(0x01, 0x01).substr(0, 20), false},
  };
  for (const Case& c : cases) {
    archive_readers::MemoryBytes source(c.bytes);
    EXPECT_EQ(archive_readers::HasNextVolume(source, ArchiveKind::kRar), c.next)
        << testing::PrintToString(c.bytes);
  }
}

TEST(VolumeHeaders, OtherKindsAndOtherBytesHaveNoNext) {
  // Read as RAR these bytes do announce a next volume, so the two results below depend on the kind
  // passed in.
  std::string rar = Rar15(0x01, Rar15File(0x02, "abc"));
  archive_readers::MemoryBytes source(rar);
  EXPECT_FALSE(archive_readers::HasNextVolume(source, ArchiveKind::kZip));
  EXPECT_FALSE(archive_readers::HasNextVolume(source, ArchiveKind::kArj));
  archive_readers::MemoryBytes empty("");
  EXPECT_FALSE(archive_readers::HasNextVolume(empty, ArchiveKind::kRar));
}

}  // namespace

// ISO 9660 media that lie about their own lengths, built byte by byte: the drive lists
// what is sound and leaves out the rest, reading nothing beyond a record, a sector or the
// medium (the sanitizer build fails on any such read).
#include <gtest/gtest.h>

#include <functional>

#include "image_fixture.h"
#include "platform/dos/dos.h"
#include "platform/dos/iso/records.h"
#include "platform/dos/machine.h"
#include "support/iso_bytes.h"

namespace {

using dostest::ImageTest;
using testing_support::CeField;
using testing_support::DotRecords;
using testing_support::IsoBytes;
using testing_support::kIsoRootBlock;
using testing_support::RecordBytes;
using testing_support::SpField;
using testing_support::SuspField;

constexpr uint32_t kSectors = 24, kDataBlock = 22, kFarBlock = 1u << 30;
constexpr uint8_t kDir = dos::iso::kFlagDirectory;
// A directory's length far past the end of a disc of kSectors, and far under the 64 MiB
// a directory may have.
constexpr uint32_t kPastTheEnd = 1u << 20;

// The file every case keeps sound: GOOD.TXT, four bytes at kDataBlock.
std::string Good(const std::string& systemUse = "") {
  return RecordBytes("GOOD.TXT;1", kDataBlock, 4, 0, systemUse);
}

struct Case {
  const char* name;
  std::function<void(IsoBytes&)> build;  // the root directory and what it names
  uint32_t rootBytes = 2048;
  const char* listed = "GOOD.TXT 01 4\n";
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class IsoHostile : public ImageTest, public ::testing::WithParamInterface<Case> {};

TEST_P(IsoHostile, ListsWhatIsSoundAndNoMore) {
  IsoBytes image(kSectors, GetParam().rootBytes);
  image.Put(kDataBlock, 0, "good");
  GetParam().build(image);
  image.Write(tree.Host("cd.iso"));
  dos::MapDrive('D', dostest::Dir(tree.Host("cd.iso")));
  EXPECT_EQ(Listing("D:\\*.*", 0x37), GetParam().listed);
  EXPECT_EQ(ReadFile("D:\\GOOD.TXT"), "good");
  EXPECT_EQ(dos::RealName("D:\\GOOD.TXT"), "GOOD.TXT");
  // What the root lists as directories cannot be entered.
  dos::SearchRec rec;
  EXPECT_EQ(dos::FindFirst("D:\\FAR\\*.*", 0x37, rec), dos::kPathNotFound);
  EXPECT_EQ(dos::FindFirst("D:\\HUGE\\*.*", 0x37, rec), dos::kPathNotFound);
}

// Where the damage could run on into what follows it, the sound file lies in the root's
// next sector.
INSTANTIATE_TEST_SUITE_P(
    Records, IsoHostile,
    ::testing::Values(
        Case{"IdentifierLongerThanItsRecord",
             [](IsoBytes& d) {
               d.Put(kIsoRootBlock, 0,
                     DotRecords(kIsoRootBlock, kIsoRootBlock, 4096) +
                         RecordBytes("BAD.TXT;1", kDataBlock, 4, 0, "", 40, 200));
               d.Put(kIsoRootBlock + 1, 0, Good());
             },
             4096},
        Case{"RecordLongerThanWhatIsLeftOfItsSector",
             [](IsoBytes& d) {
               d.Put(kIsoRootBlock, 0, DotRecords(kIsoRootBlock, kIsoRootBlock, 4096));
               d.Put(kIsoRootBlock, 2048 - 40,
                     RecordBytes("BAD.TXT;1", kDataBlock, 4, 0, "", 200).substr(0, 40));
               d.Put(kIsoRootBlock + 1, 0, Good());
             },
             4096},
        Case{"RecordShorterThanItsFixedPart",
             [](IsoBytes& d) {
               d.Put(kIsoRootBlock, 0,
                     DotRecords(kIsoRootBlock, kIsoRootBlock, 4096) +
                         RecordBytes("BAD.TXT;1", kDataBlock, 4, 0, "", 20));
               d.Put(kIsoRootBlock + 1, 0, Good());
             },
             4096},
        Case{"DirectoryBeyondTheMedium",
             [](IsoBytes& d) {
               d.Put(kIsoRootBlock, 0,
                     DotRecords(kIsoRootBlock, kIsoRootBlock) + Good() +
                         RecordBytes("FAR", kFarBlock, 2048, kDir) +
                         RecordBytes("HUGE", kDataBlock, 0x7FFFFFFF, kDir));
             },
             2048, "FAR 10 0\nGOOD.TXT 01 4\nHUGE 10 0\n"},
        // Under the cap on a directory's length, but past the end of this small disc: a
        // directory and one a child link moves there, whose own record tells its length.
        Case{"DirectoryPastTheEndUnderTheCap",
             [](IsoBytes& d) {
               d.Put(kIsoRootBlock, 0,
                     DotRecords(kIsoRootBlock, kIsoRootBlock, 2048, SpField()) + Good() +
                         RecordBytes("HUGE", kDataBlock, kPastTheEnd, kDir) +
                         RecordBytes("MOVED", 0, 0, 0,
                                     SuspField("CL", testing_support::BothOrders32(21))));
               d.Put(21, 0, DotRecords(21, kIsoRootBlock, kPastTheEnd));
             },
             2048, "GOOD.TXT 01 4\nHUGE 10 0\n"},
        Case{"SystemUseSkipBeyondItsArea",
             [](IsoBytes& d) {
               d.Put(kIsoRootBlock, 0,
                     DotRecords(kIsoRootBlock, kIsoRootBlock, 2048, SpField(250)) +
                         Good(SuspField("NM", std::string(1, '\0') + "bad")));
             }},
        Case{"FieldLongerThanItsArea",
             [](IsoBytes& d) {
               std::string nm = SuspField("NM", std::string(1, '\0') + "good.txt");
               nm[2] = static_cast<char>(200);
               d.Put(kIsoRootBlock, 0,
                     DotRecords(kIsoRootBlock, kIsoRootBlock, 2048, SpField()) + Good(nm));
             }},
        // A continuation area that names itself again, and one beyond the medium.
        Case{"ContinuationsWithoutEnd",
             [](IsoBytes& d) {
               d.Put(kIsoRootBlock, 0,
                     DotRecords(kIsoRootBlock, kIsoRootBlock, 2048, SpField()) +
                         Good(CeField(21, 0, 28)) +
                         RecordBytes("FAR.TXT;1", kDataBlock, 4, 0, CeField(kFarBlock, 0, 28)));
               d.Put(21, 0, CeField(21, 0, 28));
             },
             2048, "FAR.TXT 01 4\nGOOD.TXT 01 4\n"},
        Case{"ContinuationAcrossItsBlock",
             [](IsoBytes& d) {
               d.Put(kIsoRootBlock, 0,
                     DotRecords(kIsoRootBlock, kIsoRootBlock, 2048, SpField()) +
                         Good(CeField(21, 2000, 100)));
               d.Put(21, 2000, SuspField("NM", std::string(1, '\0') + "bad"));
             }},
        // Names that cannot be names (with a "/", longer than 255 bytes in parts) give way
        // to the ISO 9660 name; an ISO 9660 name that cannot be one leaves its file out.
        Case{"NamesThatCannotBe",
             [](IsoBytes& d) {
               std::string parts;
               for (int i = 0; i < 3; ++i) {
                 parts += SuspField("NM", std::string(1, '\1') + std::string(100, 'n'));
               }
               d.Put(kIsoRootBlock, 0,
                     DotRecords(kIsoRootBlock, kIsoRootBlock, 2048, SpField()) +
                         Good(SuspField("NM", std::string(1, '\0') + "a/b")) +
                         RecordBytes("X.TXT;1", kDataBlock, 4, 0, parts) +
                         RecordBytes(std::string(1, '/'), kDataBlock, 4, 0));
             },
             2048, "GOOD.TXT 01 4\nX.TXT 01 4\n"},
        // A relocated directory whose link leads off the medium or to no directory.
        Case{"ChildLinksToNothing",
             [](IsoBytes& d) {
               d.Put(kIsoRootBlock, 0,
                     DotRecords(kIsoRootBlock, kIsoRootBlock, 2048, SpField()) + Good() +
                         RecordBytes("FAR", 0, 0, 0,
                                     SuspField("CL", testing_support::BothOrders32(kFarBlock))) +
                         RecordBytes("DATA", 0, 0, 0,
                                     SuspField("CL", testing_support::BothOrders32(kDataBlock))));
             }}),
    [](const auto& c) { return std::string(c.param.name); });

// A zisofs file whose header or block pointers do not hold what its ZF field says: its
// size is the one given, and reading it fails with a read fault.
class IsoDamage : public ImageTest {};

TEST_F(IsoDamage, ZisofsDataThatBreaksItsPromiseIsAReadFault) {
  IsoBytes image(kSectors);
  std::string zf =
      SuspField("ZF", std::string("pz\x04\x0F", 4) + testing_support::BothOrders32(100000));
  image.Put(kIsoRootBlock, 0,
            DotRecords(kIsoRootBlock, kIsoRootBlock, 2048, SpField()) +
                RecordBytes("BADHEAD.TXT;1", kDataBlock, 40, 0, zf) +
                RecordBytes("BADPTRS.TXT;1", kDataBlock + 1, 40, 0, zf));
  image.Put(kDataBlock, 0, "not a zisofs header at all");
  std::string header = "\x37\xE4\x53\x96\xC9\xDB\xD6\x07" +
                       testing_support::BothOrders32(100000).substr(0, 4) +
                       std::string("\x04\x0F\0\0", 4);
  image.Put(kDataBlock + 1, 0,
            header + testing_support::BothOrders32(0xFFFFFF00).substr(0, 4) +
                testing_support::BothOrders32(0xFFFFFFF0).substr(0, 4));
  image.Write(tree.Host("cd.iso"));
  dos::MapDrive('D', dostest::Dir(tree.Host("cd.iso")));
  EXPECT_EQ(Listing("D:\\*.*", 0x37), "BADHEAD.TXT 01 100000\nBADPTRS.TXT 01 100000\n");
  for (const char* path : {"D:\\BADHEAD.TXT", "D:\\BADPTRS.TXT"}) {
    dos::Located where;
    ASSERT_EQ(dos::Locate(path, where), dos::kOk);
    std::unique_ptr<dos::DriveFile> file;
    ASSERT_EQ(where.drive->Open(where.path, dos::OpenMode::kRead, file), dos::kOk);
    char buffer[4096];
    size_t done = 0;
    EXPECT_EQ(file->Read(buffer, sizeof buffer, done), dos::kReadFailed) << path;
  }
}

// A root directory that the volume descriptor makes longer than the disc, though under
// the cap: the disc is refused, not listed in part.
TEST_F(IsoDamage, RootPastTheEndOfTheDiscIsRefused) {
  for (uint32_t bytes : {(kSectors - kIsoRootBlock) * 2048 + 1, kPastTheEnd}) {
    IsoBytes image(kSectors, bytes);
    image.Put(kIsoRootBlock, 0, DotRecords(kIsoRootBlock, kIsoRootBlock, bytes) + Good());
    image.Put(kDataBlock, 0, "good");
    image.Write(tree.Host("cd.iso"));
    dos::MapDrive('D', dostest::Dir(tree.Host("cd.iso")));
    dos::SearchRec rec;
    EXPECT_EQ(dos::FindFirst("D:\\*.*", 0x37, rec), dos::kDriveNotReady) << bytes << " bytes";
    dos::UnmapDrive('D');
  }
}

}  // namespace

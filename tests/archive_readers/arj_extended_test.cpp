// ARJ headers may carry extended headers after their check value (size, data, check value,
// until a size of 0). No ARJ writer at hand makes them, so they are put into an archive
// made by arj: every header, the main header included, gets one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive_readers/archive.h"
#include "platform/core/bytes.h"
#include "support/file_bytes.h"
#include "support/host_tools.h"

namespace fs = std::filesystem;

namespace {

// ARJ header: 60 EA, basic header size (2), the basic header, its check value (4), then the
// extended headers' sizes. A file header's packed size stands at 12 of its basic header; the
// main header (file type 2 at 6) has no data after it.
constexpr size_t kBasicAt = 4, kPackedAt = 12, kFileTypeAt = 6;
constexpr uint8_t kMainHeader = 2;

std::string WithExtendedHeaders(const std::string& arj, const std::string& extended) {
  std::string out;
  size_t pos = 0;
  while (pos + kBasicAt <= arj.size()) {
    const auto* p = reinterpret_cast<const uint8_t*>(arj.data() + pos);
    size_t basic = core::GetU16(p + 2);
    if (basic == 0) break;
    size_t afterCheck = pos + kBasicAt + basic + 4;
    out += arj.substr(pos, afterCheck - pos);
    std::string size(2, '\0');
    core::PutU16(reinterpret_cast<uint8_t*>(size.data()), static_cast<uint16_t>(extended.size()));
    out += size + extended + std::string(4, '\x5A') + std::string(2, '\0');
    size_t data =
        p[kBasicAt + kFileTypeAt] == kMainHeader ? 0 : core::GetU32(p + kBasicAt + kPackedAt);
    out += arj.substr(afterCheck + 2, data);
    pos = afterCheck + 2 + data;
  }
  return out + arj.substr(pos);
}

TEST(ArjExtendedHeaders, EveryMemberIsListed) {
  if (!testing_support::HaveTool("arj")) GTEST_SKIP() << "arj is not installed";
  fs::path dir = fs::temp_directory_path() / ("arj-ext-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "DOC");
  for (const char* name : {"DOC/A.TXT", "B.TXT", "C.TXT"}) std::ofstream(dir / name) << name;
  testing_support::Run("cd " + dir.string() + " && arj a t.arj DOC/A.TXT B.TXT C.TXT >/dev/null");
  const std::string plain = testing_support::FileBytes(dir / "t.arj");
  fs::remove_all(dir);
  ASSERT_FALSE(plain.empty());

  auto names = [](const std::string& bytes) {
    archive_readers::MemoryBytes source(bytes);
    archive_readers::Listing listing =
        archive_readers::ListArchive(source, archive_readers::ArchiveKind::kArj, "");
    EXPECT_TRUE(listing.message.empty()) << listing.message;
    return listing.names;
  };
  const std::vector<std::string> expected = names(plain);
  ASSERT_GE(expected.size(), 3u);  // DOC, B.TXT, C.TXT
  for (const std::string& extended : {std::string("x"), std::string(300, 'e')}) {
    const std::string bytes = WithExtendedHeaders(plain, extended);
    ASSERT_GT(bytes.size(), plain.size());
    EXPECT_EQ(names(bytes), expected) << extended.size() << " bytes of extended header";
  }
}

}  // namespace

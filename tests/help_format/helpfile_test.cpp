/*
 * Checks the byte layout of the help index and code files for writing and for reading, against
 * bytes spelled out by hand, so that a writer and a reader sharing the same mistake still fail.
 */
#include "help_format/helpfile.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The fields are packed without gaps: topic at byte 0, start at 2, codes at 6 and length at 10.
TEST(HelpFile, IndexRecordIsTwelveLittleEndianBytes) {
  const std::array<uint8_t, 12> bytes = {0x25, 0x01,              // topic 293
                                         0x78, 0x56, 0x34, 0x12,  // start
                                         0xEF, 0xCD, 0x02, 0x00,  // codes
                                         0xFF, 0xFE};             // length
  help_format::IndexRecord record = help_format::ParseIndexRecord(bytes);
  EXPECT_EQ(record.topic, 293);
  EXPECT_EQ(record.start, 0x12345678u);
  EXPECT_EQ(record.codes, 0x2CDEFu);
  EXPECT_EQ(record.length, 0xFEFF);

  std::vector<uint8_t> written;
  help_format::AppendIndexRecord(written, record);
  EXPECT_EQ(written, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(HelpFile, CodesAreLittleEndianWords) {
  std::vector<uint8_t> bytes;
  // The low byte goes first, so 0x0102 comes out as 02 01.
  help_format::AppendCodes(bytes, std::vector<uint16_t>{0x0041, 0x0102, 0xFFFF});
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x41, 0x00, 0x02, 0x01, 0xFF, 0xFF}));
  bytes.push_back(0x77);  // an odd byte at the end is no code
  EXPECT_EQ(help_format::ParseCodes(bytes), (std::vector<uint16_t>{0x0041, 0x0102, 0xFFFF}));
}

}  // namespace

#include "platform/core/bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The high byte set at every width: a sign or a shift lost in the top half shows.
TEST(Bytes, EveryWidthIsLittleEndian) {
  const std::vector<uint8_t> bytes = {0x01, 0x02, 0x03, 0x84, 0x05, 0x06, 0x07, 0x88};
  EXPECT_EQ(core::GetU8(bytes.data() + 3), 0x84);
  EXPECT_EQ(core::GetU16(bytes.data() + 2), 0x8403);
  EXPECT_EQ(core::GetI16(bytes.data() + 2), -0x7BFD);
  EXPECT_EQ(core::GetU32(bytes.data()), 0x84030201u);
  EXPECT_EQ(core::GetI32(bytes.data()), -0x7BFCFDFF);
  EXPECT_EQ(core::GetU64(bytes.data()), 0x8807060584030201u);

  std::vector<uint8_t> out(8, 0);
  core::PutU64(out.data(), 0x8807060584030201u);
  EXPECT_EQ(out, bytes);
  out.assign(8, 0);
  core::PutU32(out.data(), 0x84030201u);
  core::PutI16(out.data() + 4, 0x0605);
  core::PutU16(out.data() + 6, 0x8807);
  EXPECT_EQ(out, bytes);
}

// A layout check that took any table would let every record's offsets go unchecked.
TEST(Bytes, FillsRecordOnlyForFieldsWithoutAGapEndingAtTheSize) {
  EXPECT_TRUE(core::FillsRecord(9, {{0, 4}, {4, 4}, {8, 1}}));
  EXPECT_FALSE(core::FillsRecord(9, {{0, 4}, {5, 4}}));          // a gap
  EXPECT_FALSE(core::FillsRecord(9, {{0, 4}, {3, 5}, {8, 1}}));  // an overlap
  EXPECT_FALSE(core::FillsRecord(9, {{1, 8}}));                  // not from offset 0
  EXPECT_FALSE(core::FillsRecord(9, {{0, 4}, {4, 4}}));          // short of the size
  EXPECT_FALSE(core::FillsRecord(9, {{0, 4}, {4, 4}, {8, 2}}));  // past it
}

}  // namespace

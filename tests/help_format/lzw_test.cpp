#include "help_format/lzw.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string Decode(const std::vector<uint16_t>& codes, size_t length) {
  std::vector<uint8_t> text(length, '#');
  size_t written = help_format::DecodeCodes(codes, text);
  return std::string(text.begin(), text.begin() + static_cast<long>(written));
}

struct StreamCase {
  const char* name;
  std::vector<uint16_t> codes;
  std::string text;
};
void PrintTo(const StreamCase& c, std::ostream* os) {
  *os << c.name;
}

class HandMadeStreams : public testing::TestWithParam<StreamCase> {};

TEST_P(HandMadeStreams, DecodeToTheirText) {
  EXPECT_EQ(Decode(GetParam().codes, 64), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Lzw, HandMadeStreams,
    testing::Values(StreamCase{"BytesOnly", {'H', 'i', '!'}, "Hi!"},
                    StreamCase{"OneCode", {'x'}, "x"}, StreamCase{"NoCodes", {}, ""},
                    // Entries 0 "AB" and 1 "BA" are made from the bytes; 258 is the entry being
                    // made when it is read: the previous string followed by its own first byte.
                    StreamCase{"EntriesAndTheNotYetMadeCode", {'A', 'B', 256, 258}, "ABABABA"},
                    StreamCase{"NotYetMadeCodeRightAway", {'a', 256}, "aaa"},
                    StreamCase{"EntryUsedAfterItIsMade", {'a', 'b', 'c', 256, 258}, "abcabca"},
                    // A code past the next entry names nothing and stands for an empty string.
                    StreamCase{"CodeBeyondAnyEntry", {'A', 300, 'B'}, "AB"},
                    StreamCase{"FirstCodeNamesNoEntry", {256, 'A'}, "A"},
                    StreamCase{"HighestCode", {'A', 0xFFFF, 0xFFFF, 'C'}, "AC"}),
    [](const testing::TestParamInfo<StreamCase>& c) { return c.param.name; });

TEST(Lzw, DecodingNeverWritesPastTheText) {
  std::vector<uint8_t> buffer(8, '#');
  std::span<uint8_t> text(buffer.data(), 3);
  EXPECT_EQ(help_format::DecodeCodes(std::vector<uint16_t>{'a', 256, 257, 258}, text), 3u);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "aaa#####");
  EXPECT_EQ(help_format::DecodeCodes(std::vector<uint16_t>{'a', 'b'}, std::span<uint8_t>()), 0u);
}

TEST(Lzw, EntriesAreCutAt255Bytes) {
  // Each code names the entry being made, so entry k is k + 2 letters until the cut:
  // entries from number 253 on stay 255 letters long.
  std::vector<uint16_t> codes = {'a'};
  const int steps = 300;
  size_t expected = 1;
  for (int i = 1; i <= steps; ++i) {
    codes.push_back(static_cast<uint16_t>(256 + i - 1));
    expected += std::min(i + 1, 255);
  }
  std::string text = Decode(codes, 100000);
  EXPECT_EQ(text.size(), expected);
  EXPECT_EQ(text.find_first_not_of('a'), std::string::npos);
}

std::string RandomText(size_t size, int alphabet, unsigned seed) {
  std::mt19937 random(seed);
  std::string text(size, ' ');
  for (char& c : text) c = static_cast<char>(random() % alphabet);
  return text;
}

TEST(Lzw, EncodedTextsDecodeToThemselves) {
  std::vector<std::string> texts = {
      "a",
      "abababababababababab",
      std::string(1000, 'a'),  // entries reach the 255-byte cut
      std::string(70000, 'z'),
      RandomText(20000, 256, 1),   // every byte value, few repeats
      RandomText(150000, 256, 3),  // more codes than entry numbers a 16-bit code holds
      RandomText(60000, 3, 2),     // long matches, a large dictionary
      "Ovo je tekst pomoci.\r\n\xFE"
      "2 Preglednik\xF0 i jos nesto.\r\n"};
  for (const std::string& text : texts) {
    std::vector<uint16_t> codes = help_format::EncodeText(text);
    EXPECT_EQ(Decode(codes, text.size()), text) << "text of " << text.size() << " bytes";
    EXPECT_LE(codes.size(), text.size());
  }
  EXPECT_TRUE(help_format::EncodeText("").empty());
}

TEST(Lzw, RepetitionCompresses) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "F1-Help  ESC-Izlaz\r\n";
  EXPECT_LT(help_format::EncodeText(text).size() * 2, text.size() / 4);
}

}  // namespace

/*
 * Checks the help compiler from single topics up to whole help sets. Single sources go through
 * TopicTextOf and are compared with the exact bytes, link numbers or error text expected. Whole
 * sets go through CompileHelp, and the resulting index and code stream are read back with the same
 * parsing and decoding functions a reader uses, so the two sides are tested against each other.
 * The last tests run on the help sources in the source tree: they turn the decoded topics back
 * into source form and check that needed topics exist and are linked from topic 0.
 */
#include "help_format/compile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "help_format/helpfile.h"
#include "help_format/lzw.h"

namespace {

// One source that must compile: the topic number matters because texts above topic 0 get a leading
// blank, and links lists the link targets in the order they occur.
struct TextCase {
  // Becomes the end of the test's name through the generator lambda, so it must be unique within
  // the suite and hold only letters, digits and underscores.
  const char* name;
  int topic;
  std::string source;
  std::string text;
  std::vector<int> links;
};
// googletest finds this by argument lookup and prints the case by name instead of dumping the
// bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class TopicTexts : public testing::TestWithParam<TextCase> {};

TEST_P(TopicTexts, AreWhatTheViewerReads) {
  std::string text, error;
  std::vector<int> links;
  ASSERT_TRUE(help_format::TopicTextOf(GetParam().topic, GetParam().source, text, links, error))
      << error;
  EXPECT_EQ(text, GetParam().text);
  EXPECT_EQ(links, GetParam().links);
}

// Expected texts are split after \xFE because a hex escape takes every hex digit that follows:
// "\xFE37" would be read as one oversized character. MarkupTakesNoColumns has 79 visible
// characters, the longest line allowed, so the link bytes, its number and the leading blank must
// not be counted.
INSTANTIATE_TEST_SUITE_P(
    Compile, TopicTexts,
    testing::Values(
        TextCase{"LeadByteAboveTopicZero", 2, "Naslov\n", " Naslov\r\n", {}},
        TextCase{"NoLeadByteInTopicZero", 0, "Sadrzaj\n", "Sadrzaj\r\n", {}},
        TextCase{"CrLfSourceLines", 3, "a\r\nb\r\n", " a\r\nb\r\n", {}},
        TextCase{"Link",
                 5,
                 "Vidi [[37|Upis diska]].\n",
                 " Vidi \xFE"
                 "37 Upis diska\xF0.\r\n",
                 {37}},
        TextCase{"LinkOverTwoLines",
                 1,
                 "[[4|Editor\nekstenzija]]",
                 " \xFE"
                 "4 Editor\r\nekstenzija\xF0",
                 {4}},
        TextCase{"TwoLinks",
                 0,
                 "x [[1|a]] [[255|b]]",
                 "x \xFE"
                 "1 a\xF0 \xFE"
                 "255 b\xF0",
                 {1, 255}},
        TextCase{"SingleBracketsAreText", 2, "[x] Kopiranje (F1)", " [x] Kopiranje (F1)", {}},
        TextCase{"MarkupTakesNoColumns",
                 2,
                 "[[34|" + std::string(79, 'k') + "]]",
                 " \xFE"
                 "34 " +
                     std::string(79, 'k') + "\xF0",
                 {34}}),
    [](const testing::TestParamInfo<TextCase>& c) { return c.param.name; });

// One source that must be refused; error is the whole message, starting with the line number
// counted from 1.
struct FaultCase {
  const char* name;
  int topic;
  std::string source;
  std::string error;
};
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class SourceFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(SourceFaults, NameTheLine) {
  std::string text, error;
  std::vector<int> links;
  EXPECT_FALSE(help_format::TopicTextOf(GetParam().topic, GetParam().source, text, links, error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Compile, SourceFaults,
    testing::Values(
        FaultCase{"UnclosedLink", 2, "abc\n[[2|x\n", "3: a link is not closed with ]]"},
        FaultCase{"CloseOutsideLink", 2, "a ]] b", "1: ]] outside a link"},
        FaultCase{"NoNumber", 2, "[[x|y]]",
                  "1: a link starts [[N| with a topic number N from 0 to 255"},
        FaultCase{"NumberTooLarge", 2, "\n[[256|y]]",
                  "2: a link starts [[N| with a topic number N from 0 to 255"},
        FaultCase{"EmptyLinkText", 2, "[[2|]]", "1: a link without text"},
        FaultCase{"NestedLink", 2, "[[2|a [[3|b]]]]", "1: a link inside a link"},
        FaultCase{"EightyColumns", 2, "ok\n" + std::string(80, 'x'), "2: longer than 79 columns"},
        FaultCase{"NonAscii", 2, "caf\xC3\xA9", "1: only printable ASCII characters are allowed"},
        FaultCase{"Tab", 2, "\tx", "1: only printable ASCII characters are allowed"},
        FaultCase{"BareCr", 2, "a\rb", "1: only printable ASCII characters are allowed"},
        FaultCase{"TopicZeroStartsWithLink", 0, "[[1|x]]",
                  "1: topic 0 must not begin with a link"}),
    [](const testing::TestParamInfo<FaultCase>& c) { return c.param.name; });

// Does no bounds check of its own, so callers first assert the size of the index.
help_format::IndexRecord RecordAt(const help_format::CompiledHelp& help, size_t i) {
  std::span<const uint8_t, help_format::kIndexRecordSize> bytes(
      help.index.data() + i * help_format::kIndexRecordSize, help_format::kIndexRecordSize);
  return help_format::ParseIndexRecord(bytes);
}

// The decoded text of an index record, as the viewer gets it.
std::string Decoded(const help_format::CompiledHelp& help, const help_format::IndexRecord& record) {
  // start and codes count codes, not bytes, so both are scaled by kCodeSize; only the low 16 bits
  // of codes are taken as the count.
  std::span<const uint8_t> bytes(help.codes.data() + record.start * help_format::kCodeSize,
                                 (record.codes & 0xFFFF) * help_format::kCodeSize);
  // Sized by the record's length and filled with zeros, so a final byte the decoder does not write
  // still compares equal to '\0'.
  std::vector<uint8_t> text(record.length, 0);
  help_format::DecodeCodes(help_format::ParseCodes(bytes), text);
  return std::string(text.begin(), text.end());
}

TEST(Compile, LaysTheTopicsOutInNumberOrder) {
  // The sources are given with 34 before 0, so the order of the index can only come from sorting
  // by topic number.
  help_format::CompiledHelp help;
  std::string error;
  ASSERT_TRUE(help_format::CompileHelp({{"034-config.txt", "Konfiguracija [[0|Sadrzaj]]\n"},
                                        {"000-sadrzaj.txt", "Sadrzaj [[34|Konfiguracija]]\n"}},
                                       help, error))
      << error;
  ASSERT_EQ(help.index.size(), 2 * help_format::kIndexRecordSize);
  help_format::IndexRecord first = RecordAt(help, 0), second = RecordAt(help, 1);
  EXPECT_EQ(first.topic, 0);
  EXPECT_EQ(second.topic, 34);
  EXPECT_EQ(first.start, 0u);
  // The streams lie back to back: the second topic starts at the code right after the first one's
  // last.
  EXPECT_EQ(second.start, first.codes);
  EXPECT_EQ(help.codes.size(), (first.codes + second.codes) * help_format::kCodeSize);
  // The length holds one byte past the text, which the viewer never shows.
  std::string text = std::string(
      "Sadrzaj \xFE"
      "34 Konfiguracija\xF0\r\n");
  EXPECT_EQ(first.length, text.size() + 1);
  EXPECT_EQ(Decoded(help, first), text + '\0');
  EXPECT_EQ(Decoded(help, second), std::string(" Konfiguracija \xFE"
                                               "0 Sadrzaj\xF0\r\n") +
                                       '\0');
}

// More text than the 16-bit length field holds, in lines that are fine on their own.
std::string LongSource() {
  std::string text;
  // 1000 lines of 70 letters and a newline make 71,000 bytes, 72,000 once each line ends in CR LF,
  // against a limit of 65,535. At 70 columns the lines stay below the 79 allowed, so length is the
  // only fault.
  for (int line = 0; line < 1000; ++line) {
    for (int i = 0; i < 70; ++i) text += static_cast<char>('a' + (line * 70 + i) % 26);
    text += '\n';
  }
  return text;
}

// A fault that CompileHelp must report with the name of the source file in front.
struct SetFaultCase {
  const char* name;
  std::vector<help_format::HelpSource> sources;
  std::string error;
};
void PrintTo(const SetFaultCase& c, std::ostream* os) {
  *os << c.name;
}

class HelpSetFaults : public testing::TestWithParam<SetFaultCase> {};

TEST_P(HelpSetFaults, StopTheBuild) {
  help_format::CompiledHelp help;
  std::string error;
  EXPECT_FALSE(help_format::CompileHelp(GetParam().sources, help, error));
  EXPECT_EQ(error, GetParam().error);
}

// Topic numbers are compared as numbers, so "002-a.txt" and "02-b.txt" collide, and the later file
// is the one blamed. A markup fault joins file name and line, as in "004-e.txt:2:".
INSTANTIATE_TEST_SUITE_P(
    Compile, HelpSetFaults,
    testing::Values(
        SetFaultCase{"LinkToMissingTopic",
                     {{"002-a.txt", "x [[9|y]]"}},
                     "002-a.txt: a link to topic 9, which has no source"},
        SetFaultCase{"DuplicateTopic",
                     {{"002-a.txt", "x"}, {"02-b.txt", "y"}},
                     "02-b.txt: topic 2 is also 002-a.txt"},
        SetFaultCase{"NameWithoutNumber",
                     {{"pregled.txt", "x"}},
                     "pregled.txt: the name must start with a topic number from 0 to 255"},
        SetFaultCase{"TopicTooLarge",
                     {{"300-a.txt", "x"}},
                     "300-a.txt: the name must start with a topic number from 0 to 255"},
        SetFaultCase{"BadMarkup", {{"004-e.txt", "a\nb]]"}}, "004-e.txt:2: ]] outside a link"},
        SetFaultCase{"TooLong",
                     {{"001-a.txt", LongSource()}},
                     "001-a.txt: the topic is too long for the help files"}),
    [](const testing::TestParamInfo<SetFaultCase>& c) { return c.param.name; });

// The source form of a decoded text, undoing the compiler's work byte by byte.
std::string SourceOf(int topic, const std::string& decoded) {
  std::string out;
  bool header = false;
  // Starts after the leading blank, if the topic has one, and stops one short of the end to leave
  // out the extra byte that length counts.
  for (size_t i = help_format::TextStart(topic); i + 1 < decoded.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(decoded[i]);
    // Between the link start byte and the first blank stands the topic number; that blank becomes
    // the '|'. So \xFE, "37 Upis" gives "[[37|Upis", and later blanks in the link text stay
    // blanks.
    if (header) {
      out += b == ' ' ? '|' : static_cast<char>(b);
      header = b != ' ';
    } else if (b == help_format::kLinkStart) {
      out += "[[";
      header = true;
    } else if (b == help_format::kLinkEnd) {
      out += "]]";
    } else if (b != '\r') {
      // CRs are dropped, so the result has plain LF line ends whatever the source used.
      out += static_cast<char>(b);
    }
  }
  return out;
}

std::vector<help_format::HelpSource> ShippedSources() {
  std::vector<help_format::HelpSource> sources;
  for (const auto& entry : std::filesystem::directory_iterator(DORVEX_SOURCE_DIR "/help")) {
    std::string name = entry.path().filename().string();
    // Text files whose name gives no topic number are passed over here, since CompileHelp would
    // refuse the whole set because of them.
    if (entry.path().extension() != ".txt" || help_format::TopicOfName(name) < 0) continue;
    // Binary mode keeps the bytes as they are on disk, line ends included.
    std::ifstream in(entry.path(), std::ios::binary);
    sources.push_back({name, std::string(std::istreambuf_iterator<char>(in), {})});
  }
  return sources;
}

TEST(ShippedHelp, EveryTopicDecodesToItsSource) {
  std::vector<help_format::HelpSource> sources = ShippedSources();
  help_format::CompiledHelp help;
  std::string error;
  ASSERT_TRUE(help_format::CompileHelp(sources, help, error)) << error;
  ASSERT_EQ(help.index.size(), sources.size() * help_format::kIndexRecordSize);
  for (size_t i = 0; i < sources.size(); ++i) {
    help_format::IndexRecord record = RecordAt(help, i);
    // directory_iterator gives files in no particular order while the index is sorted, so the
    // source is looked up by topic number, not by position.
    auto source =
        std::find_if(sources.begin(), sources.end(), [&](const help_format::HelpSource& s) {
          return help_format::TopicOfName(s.name) == record.topic;
        });
    ASSERT_NE(source, sources.end());
    std::string text = source->text;
    // SourceOf gives no CRs, so they are taken out of the source too before comparing.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    EXPECT_EQ(SourceOf(record.topic, Decoded(help, record)), text) << source->name;
  }
}

TEST(ShippedHelp, HasEveryTopicTheProgramsAskForAndContentsLinkingThem) {
  std::set<int> topics;
  std::string contents;
  for (const help_format::HelpSource& source : ShippedSources()) {
    topics.insert(help_format::TopicOfName(source.name));
    // Without a source for topic 0 contents stays empty, and the check for topic 0 below fails.
    if (help_format::TopicOfName(source.name) == 0) contents = source.text;
  }
  std::vector<int> contentLinks;
  std::string text, error;
  ASSERT_TRUE(help_format::TopicTextOf(0, contents, text, contentLinks, error)) << error;
  for (int asked : {0, 1, 2, 4, 34, 37, 39, 43}) {
    EXPECT_TRUE(topics.count(asked)) << "topic " << asked;
    // Topic 0 is the contents itself and needs no link to itself.
    if (asked > 0) {
      EXPECT_TRUE(std::count(contentLinks.begin(), contentLinks.end(), asked))
          << "contents link to " << asked;
    }
  }
}

}  // namespace

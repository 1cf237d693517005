/*
 * Turns help sources into the index and code bytes in three passes. The first translates each
 * source into topic text and collects its link targets, the second checks those targets once every
 * topic is known, so a link may point to a later source, and the third encodes the topics in
 * ascending number order. The first fault ends the work with a message, and the output is not
 * touched before the first two passes succeed.
 */
#include "help_format/compile.h"

#include <algorithm>
#include <map>

#include "help_format/helpfile.h"
#include "help_format/lzw.h"

namespace help_format {
namespace {

constexpr int kMaxTopic = 255;         // what the programs can ask for
constexpr size_t kMaxCodes = 32767;    // 2 * codes fits the 16-bit buffer size
constexpr size_t kMaxLength = 0xFFFF;  // the length field

// Turns the markup of one source into topic text, keeping the line and column it is at.
class Translator {
 public:
  // Keeps only a view, so the source must outlive the translator.
  explicit Translator(std::string_view source) : src_(source) {}

  bool Run(std::string& text, std::vector<int>& links, std::string& error) {
    while (pos_ < src_.size()) {
      if (!Step(text, links)) break;
    }
    // An earlier error is kept; this one carries the line where the source ended, not where the
    // link began.
    if (error_.empty() && inLink_) Fail("a link is not closed with ]]");
    error = error_;
    return error_.empty();
  }

 private:
  bool Fail(std::string message) {
    error_ = std::to_string(line_) + ": " + message;
    return false;
  }

  bool At(std::string_view s) const { return src_.substr(pos_, s.size()) == s; }

  bool Step(std::string& text, std::vector<int>& links) {
    if (At("[[")) return OpenLink(text, links);
    if (At("]]")) {
      if (!inLink_) return Fail("]] outside a link");
      // Line breaks do not count as link text, so a link holding nothing else is refused too.
      if (linkColumns_ == 0) return Fail("a link without text");
      text += static_cast<char>(kLinkEnd);
      inLink_ = false;
      pos_ += 2;
      return true;
    }
    char c = src_[pos_++];
    // The CR of a CR LF is dropped because the LF writes both bytes; a lone CR falls through to
    // the check below and is refused.
    if (c == '\r' && pos_ < src_.size() && src_[pos_] == '\n') return true;
    if (c == '\n') {
      text += "\r\n";
      ++line_;
      column_ = 0;
      return true;
    }
    // This also keeps the bytes FEh and F0h out of the text, so in the output they can only be
    // link marks.
    if (c < ' ' || c > '~') return Fail("only printable ASCII characters are allowed");
    if (++column_ > kMaxLineColumns)
      return Fail("longer than " + std::to_string(kMaxLineColumns) + " columns");
    if (inLink_) ++linkColumns_;
    text += c;
    return true;
  }

  bool OpenLink(std::string& text, std::vector<int>& links) {
    if (inLink_) return Fail("a link inside a link");
    pos_ += 2;
    size_t digits = 0;
    int topic = 0;
    // Four digits at most keep the number from overflowing; a fifth is then found where the | must
    // be and fails.
    while (pos_ < src_.size() && src_[pos_] >= '0' && src_[pos_] <= '9' && digits < 4) {
      topic = topic * 10 + (src_[pos_++] - '0');
      ++digits;
    }
    if (digits == 0 || pos_ >= src_.size() || src_[pos_] != '|' || topic > kMaxTopic)
      return Fail("a link starts [[N| with a topic number N from 0 to 255");
    ++pos_;
    // [[37|Kopiranje]] becomes FEh, "37 ", Kopiranje, F0h. None of the markup counts towards the
    // 79 columns.
    text += static_cast<char>(kLinkStart);
    text += std::to_string(topic);
    text += ' ';
    links.push_back(topic);
    inLink_ = true;
    linkColumns_ = 0;
    return true;
  }

  std::string_view src_;
  size_t pos_ = 0;
  int line_ = 1;
  int column_ = 0;
  bool inLink_ = false;
  int linkColumns_ = 0;
  std::string error_;
};

struct Topic {
  std::string name;
  std::string text;
  std::vector<int> links;
};

bool AppendTopic(int number, const Topic& topic, CompiledHelp& out, std::string& error) {
  std::vector<uint16_t> codes = EncodeText(topic.text);
  // The length field holds one byte more than the text: the viewer shows up to length - 2.
  if (codes.size() > kMaxCodes || topic.text.size() + 1 > kMaxLength) {
    error = topic.name + ": the topic is too long for the help files";
    return false;
  }
  IndexRecord record;
  record.topic = static_cast<uint16_t>(number);
  // Taken before this topic's codes are appended: with 600 bytes already there, start is 300.
  record.start = static_cast<uint32_t>(out.codes.size() / kCodeSize);
  record.codes = static_cast<uint32_t>(codes.size());
  // A text of 100 bytes, its leading byte included, stores 101, so the last byte shown is at 99.
  record.length = static_cast<uint16_t>(topic.text.size() + 1);
  AppendIndexRecord(out.index, record);
  AppendCodes(out.codes, codes);
  return true;
}

}  // namespace

int TopicOfName(std::string_view fileName) {
  int topic = -1;
  // "002-pregled.txt" goes 0, 0, 2 and stops at the dash; -1 stays only when no digit was read.
  for (size_t i = 0; i < fileName.size() && i < 4 && fileName[i] >= '0' && fileName[i] <= '9'; ++i)
    topic = (topic < 0 ? 0 : topic * 10) + (fileName[i] - '0');
  return topic;
}

bool TopicTextOf(int topic, std::string_view source, std::string& text, std::vector<int>& links,
                 std::string& error) {
  text.clear();
  links.clear();
  if (topic > 0) text += ' ';  // the byte before the text, which the viewer skips
  if (!Translator(source).Run(text, links, error)) return false;
  // The viewer looks for links from position 1 on, also in topic 0.
  if (topic == 0 && !text.empty() && static_cast<uint8_t>(text[0]) == kLinkStart) {
    error = "1: topic 0 must not begin with a link";
    return false;
  }
  return true;
}

bool CompileHelp(const std::vector<HelpSource>& sources, CompiledHelp& out, std::string& error) {
  std::map<int, Topic> topics;
  for (const HelpSource& source : sources) {
    int number = TopicOfName(source.name);
    if (number < 0 || number > kMaxTopic) {
      error = source.name + ": the name must start with a topic number from 0 to 255";
      return false;
    }
    // Numbers are compared, not names: "2-a.txt" and "002-b.txt" collide.
    if (topics.count(number)) {
      error = source.name + ": topic " + std::to_string(number) + " is also " + topics[number].name;
      return false;
    }
    Topic topic{source.name, {}, {}};
    if (!TopicTextOf(number, source.text, topic.text, topic.links, error)) {
      // The inner message starts with its line, giving "name:line: message".
      error = source.name + ":" + error;
      return false;
    }
    topics[number] = std::move(topic);
  }
  for (const auto& [number, topic] : topics) {
    for (int target : topic.links) {
      if (topics.count(target)) continue;
      error = topic.name + ": a link to topic " + std::to_string(target) + ", which has no source";
      return false;
    }
  }
  out = {};
  for (const auto& [number, topic] : topics) {
    if (!AppendTopic(number, topic, out, error)) return false;
  }
  return true;
}

}  // namespace help_format

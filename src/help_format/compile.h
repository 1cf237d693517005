// Building the help files from their sources (the help compiler's work).
//
// A source is one plain text file per topic, named by the topic's number: "002-pregled.txt"
// is topic 2. Its lines end with LF (CR LF is accepted) and hold printable ASCII, at most
// 79 columns as shown. A link is written [[37|the text shown]]; the shown text may run
// over several lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace help_format {

inline constexpr int kMaxLineColumns = 79;  // the 80th column would wrap the cursor

struct HelpSource {
  std::string name;  // file name, which gives the topic number
  std::string text;
};

struct CompiledHelp {
  std::vector<uint8_t> index;  // KATALOG.NDX
  std::vector<uint8_t> codes;  // KATALOG.HLW
};

// The topic number at the start of a file name; -1 when it does not start with a digit.
int TopicOfName(std::string_view fileName);

// The decoded text of a topic as the viewer gets it (with the byte before the text of
// topics above 0) and the topics its links lead to. Gives false with a message that
// names the line when the source is not well formed.
bool TopicTextOf(int topic, std::string_view source, std::string& text, std::vector<int>& links,
                 std::string& error);

// Both help files; false with a message naming the file and line on any fault (bad markup,
// a duplicate or out-of-range topic number, a link to a topic that has no source, a topic
// too large for the index fields).
bool CompileHelp(const std::vector<HelpSource>& sources, CompiledHelp& out, std::string& error);

}  // namespace help_format

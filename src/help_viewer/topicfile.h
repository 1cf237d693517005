// Reading one topic out of the help files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace help_viewer {

struct HelpFiles {
  std::string index;  // DOS path of KATALOG.NDX
  std::string codes;  // DOS path of KATALOG.HLW
};

// The help files of the catalogue directory; while it has no KATALOG.NDX, those of the
// program's data directory when that has one (a fresh catalogue has help from its first
// screen on).
HelpFiles HelpFilesIn(std::string_view directory, std::string_view programDirectory);

enum class TopicLoad { kLoaded, kNoIndexFile, kNoCodeFile, kNoTopic };

// Finds the topic in the index and decodes its codes into text, sized by the index's
// length field but never holding more than one byte past the decoded bytes. A code file
// shorter than the index says gives the codes that are there.
TopicLoad LoadTopic(const HelpFiles& files, int topic, std::vector<uint8_t>& text);

}  // namespace help_viewer

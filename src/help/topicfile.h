// Reading one topic out of the help files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hlp {

struct HelpFiles {
  std::string index;  // DOS path of KATALOG.NDX
  std::string codes;  // DOS path of KATALOG.HLW
};

enum class TopicLoad { kLoaded, kNoIndexFile, kNoCodeFile, kNoTopic };

// Finds the topic in the index and decodes its codes into text (sized by the index's
// length field, zero-filled past what the codes give). A code file shorter than the index
// says gives the codes that are there.
TopicLoad LoadTopic(const HelpFiles& files, int topic, std::vector<uint8_t>& text);

}  // namespace hlp

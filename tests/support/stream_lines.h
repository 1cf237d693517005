// What a program wrote to the plain console of the headless backend, as UTF-8 lines.
#pragma once

#include <string>
#include <vector>

#include "platform/console/headless.h"
#include "platform/core/cp437.h"

namespace testing_support {

// The stream split at CR LF; a last line that was not ended comes last.
inline std::vector<std::string> StreamLines(const console::HeadlessBackend& screen) {
  std::vector<std::string> lines;
  const std::string& text = screen.StreamText();
  size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(core::Cp437ToUtf8(text.substr(start, end - start)));
    start = end + 2;
  }
  if (start < text.size()) lines.push_back(core::Cp437ToUtf8(text.substr(start)));
  return lines;
}

}  // namespace testing_support

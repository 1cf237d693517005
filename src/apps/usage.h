// --help and --version of both programs, answered on standard output before any screen
// opens, as terminal programs do.
#pragma once

#include <cstdio>
#include <string_view>

namespace apps {

// True when the only argument is --help or --version; its answer has then been written.
inline bool AnswerUsageOption(int argc, char** argv, std::string_view name, std::string_view title,
                              std::string_view usage) {
  if (argc != 2) return false;
  std::string_view option = argv[1];
  if (option == "--help") {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
  } else if (option == "--version") {
    std::printf("%.*s %s (%.*s)\n", static_cast<int>(name.size()), name.data(), DORVEX_VERSION,
                static_cast<int>(title.size()), title.data());
  } else {
    return false;
  }
  std::fflush(stdout);
  return true;
}

}  // namespace apps

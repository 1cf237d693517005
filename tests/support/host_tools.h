// The host's own tools in tests: whether one is installed, and the output of a command
// line built from paths the test made.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testing_support {

// Looked up on PATH, which every test process extends by /usr/sbin and /sbin
// (process_environment.cpp).
inline bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string Run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

}  // namespace testing_support

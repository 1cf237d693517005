// Linked into every test program: each test process runs with an empty HOME of its own,
// removed when it ends, and without the desktop's base directory variables, so that
// nothing a test saves reaches the user's own directories and nothing kept there changes
// what a test finds.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class PrivateHome {
 public:
  PrivateHome() : owner_(getpid()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "dvhomeXXXXXX").string();
    if (mkdtemp(pattern.data())) {
      dir_ = pattern;
      setenv("HOME", dir_.c_str(), 1);
    }
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
  }
  // A death test's child ends through exit() too: only the process that made it removes it.
  ~PrivateHome() {
    std::error_code ignored;
    if (!dir_.empty() && getpid() == owner_) std::filesystem::remove_all(dir_, ignored);
  }

 private:
  pid_t owner_;
  std::string dir_;
};

const PrivateHome home;

}  // namespace

// Linked into every test program, the environment each test process starts in:
// - an empty HOME of its own, removed when it ends, and none of the desktop's base
//   directory variables, so that nothing a test saves reaches the user's own directories
//   and nothing kept there changes what a test finds;
// - /usr/sbin and /sbin on PATH, where Debian keeps mkfs.fat and fsck.fat, which a normal
//   user's PATH leaves out.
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

const bool kSbinOnPath = [] {
  const char* path = getenv("PATH");
  std::string value = path ? path : "/usr/bin:/bin";
  for (const char* dir : {"/usr/sbin", "/sbin"}) {
    if ((":" + value + ":").find(std::string(":") + dir + ":") == std::string::npos) {
      value += std::string(":") + dir;
    }
  }
  return setenv("PATH", value.c_str(), 1) == 0;
}();

}  // namespace

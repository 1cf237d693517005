// The environment as DOS programs see it, and the bridge between DOS and host paths.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/machine.h"
#include "platform/dos/path.h"

namespace dos {
namespace {

std::string Var(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// "/a/./b/../c/" -> "/a/c"; empty for a relative path.
std::string Normal(std::string_view hostPath) {
  // Only the text is worked on, so links are not resolved, and a ".." above the root is dropped:
  // "/../a" gives "/a".
  if (hostPath.empty() || hostPath[0] != '/') return {};
  std::vector<std::string> parts;
  for (auto& part : SplitText(hostPath, '/')) {
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      parts.push_back(std::move(part));
    } else if (!parts.empty()) {
      parts.pop_back();
    }
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  // A directory can pass the X_OK test as well, so the regular-file test is what keeps directories
  // out.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The absolute directories of the host's PATH, in order.
std::vector<std::string> HostPathDirs() {
  std::vector<std::string> dirs;
  for (auto& dir : SplitText(Var("PATH"), ':')) {
    // Empty and relative parts depend on the current directory, so they have no fixed DOS path and
    // are left out.
    if (!dir.empty() && dir[0] == '/') dirs.push_back(std::move(dir));
  }
  return dirs;
}

std::string DosPathList() {
  std::string out;
  for (const auto& dir : HostPathDirs()) {
    std::string dos = DosPathOf(dir);
    if (dos.empty()) continue;
    if (!out.empty()) out += ';';
    out += dos;
  }
  return out;
}

// The first of TEMP, TMP, TMPDIR and the system's directory that a drive maps, so that
// temporary files always have a DOS directory.
std::string TempDosDir() {
  for (const char* name : {"TEMP", "TMP", "TMPDIR"}) {
    // An unset variable reads as an empty string, for which DosPathOf returns an empty path, so
    // the loop goes on to the next name.
    if (std::string dos = DosPathOf(Var(name)); !dos.empty()) return dos;
  }
  return DosPathOf("/tmp");
}

// The base directory the desktop names for the place: its variable when that holds an
// absolute path (a relative one counts as unset), else its default below HOME.
std::string UserBaseDir(UserPlace place) {
  bool settings = place == UserPlace::kSettings;
  std::string base = Var(settings ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME");
  if (!base.empty() && base[0] == '/') return base;
  std::string home = Var("HOME");
  if (home.empty() || home[0] != '/') return {};
  return home + (settings ? "/.config" : "/.local/share");
}

// Makes the directory and its missing parents; the ones made are the user's alone, as the
// desktop's base directories are.
bool MakeHostDirs(const std::string& dir) {
  struct stat st {};
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = dir.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeHostDirs(dir.substr(0, slash))) return false;
  return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string UserDir(UserPlace place, bool make) {
  std::string base = UserBaseDir(place);
  if (base.empty()) return {};
  std::string dir = Normal(base + "/dorvex");
  if (make && !MakeHostDirs(dir)) return {};
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  return DosPathOf(dir);
}

std::string HostPath(std::string_view dosPath) {
  std::string canonical = Canonical(dosPath);
  Drive* d = canonical.empty() ? nullptr : MappedDrive(canonical[0]);
  return d ? d->HostPathOf(canonical.substr(2)) : std::string();
}

std::string DosPathOf(std::string_view hostPath) {
  std::string normal = Normal(hostPath);
  if (normal.empty()) return {};
  std::string best;
  size_t bestRoot = 0;
  for (char c = 'A'; c <= 'Z'; ++c) {
    Drive* d = MappedDrive(c);
    if (!d) continue;
    std::string root = d->HostPathOf("\\");
    if (!best.empty() && root.size() <= bestRoot) continue;
    std::string path = d->DrivePathOf(normal);
    if (path.empty()) continue;
    best = std::string{c, ':'} + path;
    bestRoot = root.size();
  }
  return best;
}

std::string ArgumentAsDos(std::string_view argument) {
  std::string given(argument);
  // A DOS path with its drive letter stays as it is.
  if (given.size() >= 2 && given[1] == ':' && std::isalpha(static_cast<unsigned char>(given[0]))) {
    return given;
  }
  char real[PATH_MAX];
  // realpath succeeds only for what exists, and it resolves links, so the drive is chosen by where
  // the entry really lies. Text that names nothing on the host comes back as given.
  if (given.empty() || !realpath(given.c_str(), real)) return given;
  std::string dos = DosPathOf(real);
  return dos.empty() ? given : dos;
}

std::string InterpreterHostPath() {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    // The value has to be the host path of an executable regular file, otherwise the next name is
    // tried; the final /bin/sh is returned without this test.
    if (std::string value = Var(name); !value.empty() && IsExecutableFile(value)) return value;
  }
  return "/bin/sh";
}

std::string GetEnv(std::string_view name) {
  std::string key = Upper(name);
  if (key == "PATH") return DosPathList();
  if (key == "TEMP") return TempDosDir();
  if (key == "COMSPEC") return DosPathOf(InterpreterHostPath());
  // The three names above match in any case, but the host is asked with the case given, so "home"
  // does not find HOME.
  return Var(std::string(name).c_str());
}

std::string FindTool(std::string_view dosToolName) {
  struct Counterpart {
    const char* dos;
    std::vector<const char*> host;
  };
  static const Counterpart kTools[] = {
      {"ARJ.EXE", {"arj"}},
      {"PKZIP.EXE", {"zip"}},
      {"PKUNZIP.EXE", {"unzip"}},
      {"ARC.EXE", {"arc", "nomarch"}},
      {"LHA.COM", {"lha"}},
      {"RAR.EXE", {"unrar", "unrar-free", "rar"}},  // the system only extracts
  };
  std::string key = Upper(dosToolName);
  std::vector<std::string> names;
  for (const auto& t : kTools) {
    if (key == t.dos) names.assign(t.host.begin(), t.host.end());
  }
  for (const auto& name : names) {
    // The host names form the outer loop, so an unrar in the last PATH directory is preferred to a
    // rar in the first. A program that no drive maps is skipped, as it has no DOS path to return.
    for (const auto& dir : HostPathDirs()) {
      std::string candidate = dir + "/" + name;
      if (!IsExecutableFile(candidate)) continue;
      if (std::string dos = DosPathOf(candidate); !dos.empty()) return dos;
    }
  }
  return {};
}

}  // namespace dos

// A drive whose directory fails as users meet it: a directory that is not there, one that
// may not be written (a read-only mount as root, else a directory without write
// permission), a full disk (a small tmpfs, filled: root only) and a medium taken out (the
// drive's directory removed). What the test writes into it before Break() stays readable
// where the fault leaves it so. A test that needs root when the user is none skips with a
// message (Skip). Mounts are made in a mount namespace of the test process's own, so that
// none outlives it.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "support/temp_drive.h"

namespace dos {
inline void PrintTo(const Fault& fault, std::ostream* os) {
  *os << "{" << fault.code << ", " << fault.path << "}";
}
}  // namespace dos

namespace testing_support {

enum class PlaceFault { kMissing, kReadOnly, kFull, kRemoved };

inline const char* PlaceFaultName(PlaceFault fault) {
  switch (fault) {
    case PlaceFault::kMissing:
      return "Missing";
    case PlaceFault::kReadOnly:
      return "ReadOnly";
    case PlaceFault::kFull:
      return "Full";
    default:
      return "Removed";
  }
}

// Names parameterised cases after their fault.
struct PlaceFaultCaseName {
  template <class Info>
  std::string operator()(const Info& fault) const {
    return PlaceFaultName(fault.param);
  }
};

inline constexpr PlaceFault kPlaceFaults[] = {PlaceFault::kMissing, PlaceFault::kReadOnly,
                                              PlaceFault::kFull, PlaceFault::kRemoved};

// The reason the box names for each fault, as root (EROFS) or not (EACCES) meets it.
inline const char* PlaceFaultReason(PlaceFault fault) {
  switch (fault) {
    case PlaceFault::kMissing:
      return "ne postoji: ";
    case PlaceFault::kReadOnly:
      return geteuid() == 0 ? "Disk je zasticen od pisanja: " : "Nema dozvole za pisanje: ";
    case PlaceFault::kFull:
      return "Disk je pun: ";
    default:
      return "Disk nije spreman: ";
  }
}

class FaultyPlace {
 public:
  // The directory DIR of drive letter; made now but for kMissing.
  FaultyPlace(PlaceFault fault, char letter) : fault_(fault), drive_(letter) {
    if (!Skip().empty()) return;
    if (fault == PlaceFault::kReadOnly || fault == PlaceFault::kFull) {
      if (geteuid() == 0) {
        OwnMounts();
        Mount(fault == PlaceFault::kFull ? "size=1m" : "size=4m");
      }
    }
    if (fault != PlaceFault::kMissing) drive_.Dir("DIR");
  }
  ~FaultyPlace() {
    if (mounted_) umount2(drive_.Host().c_str(), MNT_DETACH);
  }
  FaultyPlace(const FaultyPlace&) = delete;
  FaultyPlace& operator=(const FaultyPlace&) = delete;

  // Why the case cannot run here; empty when it can.
  std::string Skip() const {
    if (fault_ == PlaceFault::kFull && geteuid() != 0) return "a full disk needs root (tmpfs)";
    return {};
  }
  const TempDrive& Drive() const { return drive_; }
  std::string Dos(std::string_view below = "") const {
    return drive_.Dos(below.empty() ? "DIR" : "DIR\\" + std::string(below));
  }
  std::string Host(std::string_view below = "") const {
    return drive_.Host(below.empty() ? "DIR" : "DIR\\" + std::string(below));
  }

  // Makes the fault happen.
  void Break() {
    switch (fault_) {
      case PlaceFault::kMissing:
        break;
      case PlaceFault::kReadOnly:
        if (mounted_) {
          Check(mount(nullptr, drive_.Host().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
                "remount read-only");
        } else {
          chmod(Host().c_str(), 0555);
        }
        break;
      case PlaceFault::kFull:
        Fill();
        break;
      case PlaceFault::kRemoved:
        std::filesystem::remove_all(drive_.Host());
        break;
    }
  }

  // The host names in DIR (none when it is not there).
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Host(), error))
      names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  static void Check(int rc, const char* what) {
    if (rc != 0) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
  }
  // Once per test process: its mounts stay its own.
  static void OwnMounts() {
    static bool own = [] {
      Check(unshare(CLONE_NEWNS), "unshare");
      Check(mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr), "private mounts");
      return true;
    }();
    (void)own;
  }
  void Mount(const char* options) {
    Check(mount("tmpfs", drive_.Host().c_str(), "tmpfs", 0, options), "mount tmpfs");
    mounted_ = true;
  }
  // Until a write fails: the last free page goes too, so that a new file cannot take one.
  void Fill() {
    int fd = open(drive_.Host("FILLER").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(fd < 0 ? -1 : 0, "filler");
    std::vector<char> block(65536, 'x');
    for (size_t size = block.size(); size > 0; size /= 2) {
      while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
      }
    }
    close(fd);
  }

  PlaceFault fault_;
  TempDrive drive_;
  bool mounted_ = false;
};

}  // namespace testing_support

/*
 * Turns the text of the map variable and the host's mounts into calls of MapDrive and UnmapDrive.
 * InitDrives runs the whole: it clears the letters, parses the variable, maps "/" and the mounted
 * media, and applies the variable's entries after them, so that they win. Letters the variable
 * names are set aside before media get theirs. An entry is judged as a whole, so one bad option
 * rejects all of it.
 */
#include "platform/dos/drivemap.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/dos/dos.h"
#include "platform/dos/path.h"

namespace dos {
namespace {

// Hyphens are dropped wherever they stand, so "1A2B-3C4D" gives 0x1A2B3C4D. At most eight
// characters remain, which keeps the value within 32 bits.
bool ParseSerial(const std::string& text, uint32_t& serial) {
  std::string hex;
  for (char c : text) {
    if (c != '-') hex += c;
  }
  if (hex.empty() || hex.size() > 8) return false;
  char* end = nullptr;
  unsigned long value = std::strtoul(hex.c_str(), &end, 16);
  // strtoul stops at the first character that is no hex digit; "12G4" stops at the G and is
  // refused.
  if (*end != '\0') return false;
  serial = static_cast<uint32_t>(value);
  return true;
}

// An unknown key and a known key with a bad value both give false; keys match in either case.
bool ParseOption(const std::string& option, DriveMapping& mapping) {
  size_t eq = option.find('=');
  if (eq == std::string::npos) return false;
  std::string key = Upper(option.substr(0, eq)), value = option.substr(eq + 1);
  if (key == "LABEL" && value.size() <= 12) {
    mapping.label = Upper(value);
    return true;
  }
  if (key == "SERIAL") {
    uint32_t serial = 0;
    if (!ParseSerial(value, serial)) return false;
    mapping.serial = serial;
    return true;
  }
  if (key == "MEDIUM" && value.size() == 1 && value[0] >= '1' && value[0] <= '4') {
    mapping.medium = value[0] - '0';
    return true;
  }
  return false;
}

bool ParseEntry(const std::string& text, MapEntry& entry) {
  size_t eq = text.find('=');
  std::string letter = Upper(text.substr(0, eq));
  // Without "=" the whole text landed in letter. The size tests come first, so letter[0] is read
  // only when it exists; "a" and "a:" both pass as A.
  if (eq == std::string::npos || (letter.size() != 1 && letter.size() != 2) || letter[0] < 'A' ||
      letter[0] > 'Z' || (letter.size() == 2 && letter[1] != ':')) {
    return false;
  }
  entry = MapEntry{letter[0], false, {}};
  std::vector<std::string> fields = SplitText(std::string_view(text).substr(eq + 1), ',');
  entry.mapping.hostRoot = fields[0];
  // Options need a root: "D=" takes the letter away, while "D=,label=X" is rejected.
  if (fields[0].empty()) {
    entry.unmap = true;
    return fields.size() == 1;
  }
  for (size_t i = 1; i < fields.size(); ++i) {
    if (!ParseOption(fields[i], entry.mapping)) return false;
  }
  return true;
}

// The directory itself does not count, only what lies under it. Callers end dir with a slash, so
// "/mnt2/x" is not taken as below "/mnt/".
bool Below(const std::string& path, std::string_view dir) {
  return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0;
}

}  // namespace

std::vector<MapEntry> ParseDriveMap(std::string_view text, std::vector<std::string>& rejected) {
  std::vector<MapEntry> entries;
  for (const std::string& part : SplitText(text, ';')) {
    if (part.empty()) continue;
    MapEntry entry;
    if (ParseEntry(part, entry)) {
      entries.push_back(entry);
    } else {
      rejected.push_back(part);
    }
  }
  return entries;
}

std::vector<MediaMount> MediaMounts(const std::vector<MountEntry>& mounts) {
  std::vector<MediaMount> media;
  for (const auto& m : mounts) {
    if (!Below(m.mountPoint, "/media/") && !Below(m.mountPoint, "/run/media/") &&
        !Below(m.mountPoint, "/mnt/")) {
      continue;
    }
    struct stat st {};
    // Mounts whose source is no block device, such as network shares, are passed over.
    if (stat(m.source.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) continue;
    // A later mount on the same point hides the earlier one, so it takes its place and the point
    // gets a single letter.
    media.erase(std::remove_if(media.begin(), media.end(),
                               [&](const MediaMount& x) { return x.mountPoint == m.mountPoint; }),
                media.end());
    media.push_back({m.mountPoint, DisketteSectorsOfDevice(m.source) > 0});
  }
  return media;
}

// With "C" taken, diskettes at /media/a, /media/b and /media/c and a disk at /media/d get A, B, D
// and E: the third diskette finds A and B used and falls through to the others. A medium left when
// the letters run out gets none.
std::vector<std::pair<char, std::string>> AssignMediaLetters(std::vector<MediaMount> media,
                                                             std::string taken) {
  // Sorting makes the letters independent of the order of mounting.
  std::sort(media.begin(), media.end(),
            [](const MediaMount& a, const MediaMount& b) { return a.mountPoint < b.mountPoint; });
  std::vector<std::pair<char, std::string>> letters;
  auto take = [&](std::string_view candidates, const MediaMount& m) {
    for (char c : candidates) {
      if (taken.find(c) != std::string::npos) continue;
      taken += c;
      letters.emplace_back(c, m.mountPoint);
      return true;
    }
    return false;
  };
  constexpr std::string_view kOthers = "DEFGHIJKLMNOPQRSTUVWXYZ";
  for (const auto& m : media) {
    if (m.diskette && take("AB", m)) continue;
    take(kOthers, m);
  }
  return letters;
}

void InitDrives() {
  for (char c = 'A'; c <= 'Z'; ++c) UnmapDrive(c);
  std::vector<std::string> rejected;
  const char* var = std::getenv(kDriveMapVariable);
  std::vector<MapEntry> entries = ParseDriveMap(var ? var : "", rejected);
  for (const auto& r : rejected) {
    std::fprintf(stderr, "%s: entry \"%s\" left out\n", kDriveMapVariable, r.c_str());
  }
  std::string taken = "C";
  // Entries that only unmap reserve their letter too: "D=" makes the media start at E instead of
  // filling D again.
  for (const auto& e : entries) taken += e.letter;
  MapDrive('C', DriveMapping{"/", {}, {}, 0});
  for (const auto& [letter, mountPoint] : AssignMediaLetters(MediaMounts(HostMounts()), taken)) {
    MapDrive(letter, DriveMapping{mountPoint, {}, {}, 0});
  }
  char cwd[PATH_MAX];
  bool haveCwd = getcwd(cwd, sizeof cwd) != nullptr;
  // Entries run in the order given, so the last one for a letter holds. Each is a copy, because
  // its root may be rewritten below.
  for (auto e : entries) {
    if (e.unmap) {
      UnmapDrive(e.letter);
      continue;
    }
    // The root is not empty here, as ParseEntry marks an empty one as unmap. In /home/u, "disks/a"
    // becomes "/home/u/disks/a"; if getcwd failed, it stays relative.
    if (e.mapping.hostRoot[0] != '/' && haveCwd)
      e.mapping.hostRoot = std::string(cwd) + "/" + e.mapping.hostRoot;
    MapDrive(e.letter, e.mapping);
  }
  // The current drive and directory follow the process's own.
  std::string dos = haveCwd ? DosPathOf(cwd) : std::string();
  // This must come after the mapping, since DosPathOf looks through the mapped drives. If no drive
  // covers the directory or it cannot be entered, the first letter that accepts becomes current,
  // with A and B tried last.
  if (dos.empty() || ChangeDir(dos) != kOk) {
    for (char c : std::string_view("CDEFGHIJKLMNOPQRSTUVWXYZAB")) {
      if (SetCurrentDrive(c) == kOk) break;
    }
  }
}

}  // namespace dos

// Listings of host directories with the DOS name of every entry, kept between calls so
// that a directory of many thousand files is named once, not once per look-up. A listing
// is read again when its directory's modification time or identity changed; the changes
// this layer makes itself are entered into it directly.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace dos {

struct ListedName {
  std::string host;
  std::string fcb;  // the DOS name in the 11-character form of path.h
  bool aliased = false;
};

struct Listing {
  std::map<std::string, ListedName> byDos;  // in DOS name order
  std::unordered_map<std::string, std::string> dosOfHost;
  bool fat = false;            // a FAT file system: attributes by its own ioctls
  bool readOnlyMount = false;  // nothing in it can be written
};

// nullptr (errno set) when hostDir is no readable directory.
std::shared_ptr<const Listing> ListHostDir(const std::string& hostDir);
// A valid 8.3 name that this layer created in hostDir.
void NoteAdded(const std::string& hostDir, const std::string& hostName);
void NoteRemoved(const std::string& hostDir, const std::string& dosName);
void ForgetHostDirs();

}  // namespace dos

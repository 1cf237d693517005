// The file index: every directory, file and archive member of each catalogued disk, kept
// beside the catalogue in the SQLite database IME_KATALOGA + ".CSX" and searched by name,
// path and description, with the way back to the disk (its index, the DOS path on it and
// the member's path inside its archive).
//
// The index holds only what can be read again from the media; the catalogue's own files
// never depend on it. It changes under the catalogue's lock, each disk's records in one
// SQLite transaction, so that after a kill at any moment a disk has either all its records
// or none. Each disk's records carry the disk's facts as the disk file held them when they
// were stored (index, serial, medium, capacity, free space): records whose facts the disk
// file no longer holds (the disk was deleted or entered again, and the program was killed
// before the index followed) are left out of every read and dropped by the next change of
// the index. A disk that the disk file holds without records is missing from the index
// (IndexStates; ZAVI's Alt+D on it fills them in).
//
// Real names, paths and descriptions are UTF-8; DOS paths and member paths keep the DOS
// bytes the drive and the archive reader give, so that a screen can go back to the entry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records/records.h"
#include "platform/dos/dos.h"

namespace file_index {

// One directory, file or archive member of a disk.
struct Entry {
  // The real path of what holds it from the medium's root, ending in "\": "\" at the root,
  // "\UTILS\NC.ZIP\BIN\" for a member of the archive UTILS\NC.ZIP.
  std::string dir;
  std::string name;     // its real name
  std::string dosPath;  // on the medium, without the drive: of the entry or of its archive
  std::string member;   // a member's path in its archive as the levels show it, else empty
  int64_t size = 0;
  uint32_t stamp = 0;       // packed DOS date and time
  uint8_t attr = 0;         // DOS attributes; a directory has dos::kDirectory
  std::string description;  // its DESCRIPT.ION line's, or a member's comment

  std::string Path() const { return dir + name; }
  bool InArchive() const { return !member.empty(); }
  bool operator==(const Entry&) const = default;
};

// ---- Reading a disk ------------------------------------------------------------------

// How far a walk has come: the entries found so far and the directory being read
// ("A:\UTILS", or an archive's path).
struct WalkProgress {
  int64_t entries = 0;
  std::string directory;
};
// Told at every directory and archive and every few hundred entries; false stops the walk.
using Progress = std::function<bool(const WalkProgress& progress)>;
using EachEntry = std::function<void(Entry&& entry)>;

enum class WalkEnd : uint8_t {
  kWhole,        // every entry was read
  kStopped,      // the progress stopped it (Esc)
  kCut,          // a directory could not be read, or the walk reached its depth or size limit
  kDiskChanged,  // another disk came into the drive: nothing read is the disk's
  kNotReady,     // the root could not be read
};

// Every directory and file below the drive's root (hidden and system ones too; not the
// volume label, the catalogue's index file, links or devices) and every member of the ZIP,
// ARJ, ARC and RAR archives among them, handed to each as it is read. No directory is
// entered twice on one path (dos::SameEntry), and none deeper than 64 levels.
WalkEnd WalkDisk(char drive, const Progress& progress, const EachEntry& each);

// ---- The index of the catalogued disks -----------------------------------------------

// Why the index could not be read or changed: the catalogue could not be held (its lock
// not waited for, its directory gone), or a line naming the index file and the reason.
struct Fault {
  dos::Fault catalogue{};
  std::string text{};
  explicit operator bool() const { return catalogue || !text.empty(); }
};

// The index file: the catalogue's path with ".CSX".
std::string IndexFilePath();

struct Indexed {
  Fault fault;
  WalkEnd end = WalkEnd::kWhole;
  int64_t entries = 0;
  bool stored = false;  // the disk's records were replaced (complete when end is kWhole)
};
// Walks the disk in the drive and replaces the records of the catalogued disk with what
// was read, marked incomplete unless the walk was whole. disk: as the disk file holds it;
// nothing is stored when the disk file holds it no longer, or when another disk came into
// the drive.
Indexed IndexDisk(char drive, const records::DiskRecord& disk, const Progress& progress);

// Drops the records of the disks the disk file does not hold as they were stored (after a
// disk was deleted). Nothing to do without an index.
Fault DropRemovedDisks();

enum class State : uint8_t { kMissing, kIncomplete, kComplete };
// The state of a disk the disk file holds as given.
State StateOf(const records::DiskRecord& disk);

// Every disk of the disk file with the state of its records, in the file's order.
struct DiskState {
  records::DiskRecord disk;
  State state = State::kMissing;
  int64_t entries = 0;
};
struct Census {
  std::vector<DiskState> disks;
  Fault fault;  // the index file could not be read: every disk counts as missing
};
Census IndexStates();

// The records of one disk the disk file holds as given, in the order they were read.
std::vector<Entry> EntriesOf(const records::DiskRecord& disk);

// ---- Checking a disk against its records ---------------------------------------------

// A file whose size or stamp differ from its record.
struct Changed {
  Entry recorded;
  Entry now;
};
struct Differences {
  std::vector<Entry> missing;  // recorded, not on the disk, in the records' order
  std::vector<Entry> added;    // on the disk, not recorded, in the order read
  std::vector<Changed> changed;
  bool operator==(const Differences&) const = default;
};
// What the disk holds (read) against what its records hold, each known by its real path
// (a member by its archive's and its own) and by being a directory or not: a directory
// counts only as there or not, a file (or member) also by its size and stamp.
Differences Compare(const std::vector<Entry>& recorded, const std::vector<Entry>& read);

// A file the disk holds whose bytes could not all be read, with the DOS error (kReadFailed
// also for one that ends before its size).
struct Unreadable {
  Entry entry;
  int code = 0;
};

struct Verified {
  Fault fault;
  State state = State::kMissing;  // of the disk's records; nothing was read when missing
  WalkEnd end = WalkEnd::kWhole;
  int64_t entries = 0;  // read from the disk
  // Missing ones only after a whole walk: what the walk did not reach is not known.
  Differences differences;
  std::vector<Unreadable> unreadable;  // only when every file was read
};
// Walks the disk in the drive and compares it with the records of the catalogued disk
// (as the disk file holds it); readEvery: every byte of every file is read too, the
// progress told every few megabytes of a long one as well.
Verified VerifyDisk(char drive, const records::DiskRecord& disk, bool readEvery,
                    const Progress& progress);

// ---- Searching -----------------------------------------------------------------------

struct Match {
  records::DiskRecord disk;  // as the disk file holds it now (its name may have changed)
  Entry entry;
  char drive = 0;  // the drive the disk was read from, 0 when that is not known
};
struct Found {
  std::vector<Match> matches;  // by disk index, then path
  size_t count = 0;            // every match, the ones beyond the limit too
  bool present = false;        // the index file is there
  bool stopped = false;        // the search was stopped before its end
  Fault fault;
};

// Whether a pattern is a wildcard (it holds * or ?).
bool IsWildcard(std::string_view pattern);

// A wildcard (* any characters, ? one) matches the whole real name; any other pattern is
// words parted by blanks, each of which must occur in the path (real names) or in the
// description. Letters match without regard to case. limit: at most that many matches
// (the first ones read) are made, the others only counted; 0 for all. stop is asked now and
// then while the search reads (a screen lets a key typed meanwhile cut it short): true ends
// it, with what was found so far.
Found Find(std::string_view pattern, size_t limit = 0, const std::function<bool()>& stop = {});
// Every record of every disk, as Find gives them.
Found Everything();

}  // namespace file_index

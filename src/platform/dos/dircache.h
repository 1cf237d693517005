// Listings of host directories with the DOS name of every entry, kept between calls so
// that a directory of many thousand files is named once, not once per look-up. A listing
// answers only while its directory is the same one, with the same modification and status
// change times. A change this layer makes itself is written into the listing, which names
// every entry as a fresh reading would; what other programs did in between is seen by the
// directory's times, and at the latest when they settle after the own changes (see
// Cached). The aliases of a directory are remembered across its readings (see aliases.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/dos/drive.h"

namespace dos {

// What a search found out about an entry: one stat and one attribute read per entry,
// shared by the searches of one directory read (see Listing::factsGeneration).
struct ListedFacts {
  EntryFacts facts;
  bool usable = false;  // a file or a directory (no device, pipe or dangling link)
  bool directory = false;
  uint32_t generation = 0;  // valid while equal to the listing's
};

struct ListedName {
  std::string host;
  bool aliased = false;
  ListedFacts known;
};

struct Listing {
  Listing() = default;
  Listing(const Listing&) = delete;  // byHost points into byDos
  Listing& operator=(const Listing&) = delete;

  using ByDos = std::map<std::string, ListedName>;
  ByDos byDos;  // in DOS name order
  std::unordered_map<std::string_view, ByDos::iterator> byHost;
  bool fat = false;            // a FAT file system: attributes by its own ioctls
  bool readOnlyMount = false;  // nothing in it can be written
  // Facts of an entry are reused by a search that starts within a moment of the last one
  // (the directories and the files of one panel read); a later search, or a change made
  // through this layer, reads them again.
  uint32_t factsGeneration = 1;
  int64_t factsFreshUntil = 0;  // monotonic nanoseconds
  // Counts the names added and removed since the reading: a walk whose count is unchanged
  // goes on from where it stood instead of looking its last name up again.
  uint32_t edits = 0;
};

// nullptr (errno set) when hostDir is no readable directory. passing: the directory is
// only passed through on the way to an entry below it, where nothing but its names
// matters; a listing looked at within the last clock tick then answers without a look at
// the directory's times (a path ten directories deep would cost ten stats a look-up, and
// a directory other programs keep changing, as /tmp, would be read whole at each), so
// that another program's change of such a directory shows a tick later at most.
std::shared_ptr<Listing> ListHostDir(const std::string& hostDir, bool passing = false);
// The DOS name the entry of the host name has in the directory, or the one a new entry of
// that name would get now; "" when the directory cannot be read or the name is taken.
std::string NameWouldBe(const std::string& hostDir, const std::string& hostName);
// This layer added an entry to the directory (created it, or renamed it there).
void NoteAdded(const std::string& hostDir, const std::string& hostName);
// This layer removed an entry from the directory (deleted it, or renamed it away).
void NoteRemoved(const std::string& hostDir, const std::string& hostName);
// This layer renamed an entry, within a directory or from one into another.
void NoteRenamed(const std::string& fromDir, const std::string& fromName, const std::string& toDir,
                 const std::string& toName);
// This layer changed an entry in a way whose outcome it did not see (it may be there or
// gone): the listing follows what the entry is now.
void NoteEntry(const std::string& hostDir, const std::string& hostName);
// This layer is about to change an entry's content or facts: its facts are read again.
void NoteFactsChanged(const std::string& hostDir);
// A batch of own changes (a marked copy, move or deletion): the times of the directories
// changed are taken at the next look at each, or at the end of the batch, not after every
// change. What another program did there during the batch is seen at the latest when the
// times settle after it, as between two own changes outside a batch. Batches nest.
void BeginChangeBatch();
void EndChangeBatch();
// Every listing is read again at its next use (another program changed the directories);
// the aliases stay as they were.
void ForgetHostDirs();
// Forgets everything, aliases too, as a new run starts.
void ResetHostDirs();
// The clock the directories' times are held against (nanoseconds since the epoch, as
// CLOCK_REALTIME gives them): tests put the moment of a reading within or past the tick
// of a change; nullptr gives the real clock back.
void SetClockForTests(int64_t (*nowNanos)());

}  // namespace dos

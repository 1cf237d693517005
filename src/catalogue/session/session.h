// The catalogue as a whole: its lock and its changes of several files at once.
//
// Every operation on the files of one catalogue runs in a Session on the catalogue's base
// path (its directory and name without extension, "C:\KAT\TEST"). The session holds the
// lock file base + ".LCK" for its whole read-change-replace: shared for reading, alone for
// a change, so that two programs on one catalogue never lose each other's change. While a
// change is open, RecordImage::Store of a file only notes the new content and
// RecordImage::Load gives it back; Commit puts every changed file in place, all or none:
// each new content goes to a replacement file of its own, flushed; then the commit record
// base + ".CSC", naming the renames, is written the same way (so it is there whole or not
// at all); then the renames; then the record is removed. A session that finds a commit record
// completes its renames first, or when the record is damaged (the program was killed while writing
// it) removes the replacement files it names and keeps the old files.
//
// The commit record is text in lines ending CR LF: "CSC 1"; one line per file, the
// replacement's name, a space and the file's name (both in the catalogue's directory);
// then "END", the number of file lines and the FNV-1a sum (32 bits, in decimal) of every
// byte before the END line, separated by spaces. A record that does not end so, or names
// a file that is no file of the catalogue, is damaged.
//
// A file whose length is no whole number of records keeps its last bytes: the change that
// rewrites it first adds them to the side file of the same name whose extension begins
// with "~" (TEST.CSP: TEST.~SP), in the same commit, and the damage is reported; a read
// that finds such a file reports it too.
//
// A session opened while another is open in the program joins it (the first one locks and
// commits), so that an operation made of others is one change.
//
// A change that cannot be put in place stores nothing and says why (Commit): its
// replacement files or the commit record could not be made or written (a missing
// directory, no permission, a full disk, a medium taken out), or the user gave up waiting
// for another program's change. Before it writes, a change removes the replacement files
// of its directory that no live program writes (a killed program's, named in no commit
// record that is still to be completed).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/lock.h"

namespace session {

// Another program's change of the catalogue, waited for.
struct LockWait {
  // Waits up to ms for it (asleep): true once the catalogue is this program's.
  std::function<bool(int ms)> take;
  std::function<int()> holder;  // the process id of the program that holds it; 0 unknown
};

enum class Tail { kFound, kKept };

// What the screens show; the program sets them, the data code only calls them.
struct Notices {
  // Another program holds the catalogue: waiting calls take until it succeeds and gives
  // true, or gives false when the user gives up (the operation then goes on without the
  // lock: a change stores nothing, a read sees each file whole, old or new). Without it
  // the program waits as long as it takes.
  std::function<bool(const LockWait& wait)> waiting;
  // The last bytes of file are no whole record: found by a read (the next change of the
  // file keeps them in side), or kept in side by a change. Told once the lock is let go.
  std::function<void(const std::string& file, const std::string& side, Tail tail)> damagedTail;
};
void SetNotices(Notices notices);

enum class Access { kRead, kChange };

// What the store derives from a file's content for the many look-ups of one change (an
// index of its records), kept by the change beside that content.
struct Derived {
  virtual ~Derived() = default;
};

class Session {
 public:
  Session(std::string base, Access access);
  ~Session();  // a change not committed leaves every file as it was
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Puts the changed files in place (only the session that opened the change does), all
  // or none. A fault says that nothing of the change was stored, which file stopped it and
  // why (kLockViolation on the lock file: the user gave up waiting); a change that failed
  // once stores nothing more. Only a failure among the renames, which the commit record
  // completes later, is the run-time error stop.
  dos::Fault Commit();
  // What keeps the change from storing anything (the wait for the lock given up, the
  // catalogue's directory gone); none while it holds the catalogue. For a file kept beside
  // the catalogue that changes under its lock and writes itself (the file index).
  dos::Fault Held() const { return (outer_ ? outer_ : this)->fault_; }

  // Runs wait (a screen waiting for the user) with the catalogue let go: what the open
  // session stored so far is put in place first, and the lock is taken again after, so
  // that other programs need not wait on a key. Work that goes on after it reads the
  // files afresh. Without an open session it only runs wait. When what was stored so far
  // cannot be put in place, the change has failed: its Commit tells.
  static void LetGoWhile(const std::function<void()>& wait);

  // The session open in the program, if any; its staged content of a file.
  static Session* Open();
  // Shared, not copied: whoever changes staged bytes changes a copy of them, except the
  // one that stores them right after (RecordImage::LoadToStore).
  std::shared_ptr<std::vector<uint8_t>> Staged(const std::string& path) const;
  // Notes the new content of a file of the catalogue's directory; false when this is no
  // change or the file lies elsewhere (the caller then writes it itself).
  bool Stage(const std::string& path, uint32_t recordSize,
             std::shared_ptr<std::vector<uint8_t>> bytes);
  // A file read ends in bytes that are no whole record (RecordImage::Load).
  void NoteDamagedTail(const std::string& path);

  // Inside a change: what was derived from the file's content as the change sees it, or
  // null. It holds only while that content stands: staging the file anew drops it (whoever
  // kept it up to date with the new content derives it again), and so do putting the
  // change in place and letting the catalogue go, after which other programs may change
  // the file. Derive keeps it; false outside a change, for a file elsewhere, or once the
  // change has failed.
  std::shared_ptr<Derived> DerivedOf(const std::string& path) const;
  bool Derive(const std::string& path, std::shared_ptr<Derived> derived);

 private:
  struct File {
    uint32_t recordSize;
    std::shared_ptr<std::vector<uint8_t>> bytes;
  };
  Session& Owner() { return outer_ ? *outer_ : *this; }
  bool Lock(bool exclusive);  // false when the user gave up waiting
  void Recover();
  dos::Fault KeepDamagedTail(const std::string& path, uint32_t recordSize);
  dos::Fault PutInPlace();

  std::string base_;
  Access access_;
  Access opened_;                // as it was opened: a read that a change joined commits it
  Session* outer_;               // the session this one joined
  Session* previous_ = nullptr;  // the open session of another catalogue, restored at the end
  dos::FileLock lock_;
  dos::Fault fault_;                    // the change failed: it stores nothing (more)
  std::map<std::string, File> staged_;  // by canonical path
  std::map<std::string, std::shared_ptr<Derived>> derived_;   // by canonical path
  std::vector<std::pair<std::string, std::string>> damaged_;  // kept: file, side
  std::set<std::string> found_;                               // damaged, found by reads
};

// The catalogue the settings name (PATH_KATALOGA, IME_KATALOGA): an operation on it that
// reads, or one that changes it, in a session of its own or the one open. A change gives
// the fault of a commit that stored nothing; inside a change of the program it only
// stages, and the change's own Commit tells.
std::string CatalogueBase();
template <class Work>
auto Reading(Work work) {
  Session session(CatalogueBase(), Access::kRead);
  return work();
}
template <class Work>
dos::Fault Changing(Work work) {
  Session session(CatalogueBase(), Access::kChange);
  work();
  return session.Commit();
}

}  // namespace session

// The catalogue as a whole: its lock and its changes of several files at once.
//
// Every operation on the files of one catalogue runs in a Session on the catalogue's base
// path (its directory and name without extension, "C:\KAT\TEST"). The session holds the
// lock file base + ".LCK" for its whole read-change-replace: shared for reading, alone for
// a change, so that two programs on one catalogue never lose each other's change. While a
// change is open, RecordImage::Store of a file only notes the new content and
// RecordImage::Load gives it back; Commit puts every changed file in place, all or none:
// each new content goes to a replacement file of its own, flushed; then the commit record
// base + ".CSC", naming the renames, is written and flushed; then the renames; then the
// record is removed. A session that finds a commit record completes its renames first, or
// when the record is damaged (the program was killed while writing it) removes the
// replacement files it names and keeps the old files.
//
// The commit record is text in lines ending CR LF: "CSC 1"; one line per file, the
// replacement's name, a space and the file's name (both in the catalogue's directory);
// then "END", the number of file lines and the FNV-1a sum (32 bits, in decimal) of every
// byte before the END line, separated by spaces. A record that does not end so, or names
// a file that is no file of the catalogue, is damaged.
//
// A file whose length is no whole number of records keeps its last bytes: the change that
// rewrites it first adds them to the side file of the same name whose extension begins
// with "~" (TEST.CSP: TEST.~SP), in the same commit, and the damage is reported.
//
// A session opened while another is open in the program joins it (the first one locks and
// commits), so that an operation made of others is one change.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/dos/lock.h"

namespace session {

// What the screens show; the program sets them, the data code only calls them.
struct Notices {
  // Another program holds the catalogue: wait() returns once it is free.
  std::function<void(const std::function<void()>& wait)> waiting;
  // The last bytes of file, no whole record, were kept in side (after the lock is let go).
  std::function<void(const std::string& file, const std::string& side)> damagedTail;
};
void SetNotices(Notices notices);

enum class Access { kRead, kChange };

class Session {
 public:
  Session(std::string base, Access access);
  ~Session();  // a change not committed leaves every file as it was
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Puts the changed files in place (only the session that opened the change does);
  // a failure is the run-time error stop, the commit record then completing it later.
  void Commit();

  // Runs wait (a screen waiting for the user) with the catalogue let go: what the open
  // session stored so far is put in place first, and the lock is taken again after, so
  // that other programs need not wait on a key. Work that goes on after it reads the
  // files afresh. Without an open session it only runs wait.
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

 private:
  struct File {
    uint32_t recordSize;
    std::shared_ptr<std::vector<uint8_t>> bytes;
  };
  void Lock(bool exclusive);
  void Recover();
  void KeepDamagedTail(const std::string& path, uint32_t recordSize);
  void PutInPlace();

  std::string base_;
  Access access_;
  Session* outer_;               // the session this one joined
  Session* previous_ = nullptr;  // the open session of another catalogue, restored at the end
  dos::FileLock lock_;
  std::map<std::string, File> staged_;  // by canonical path
  std::vector<std::pair<std::string, std::string>> damaged_;
};

// Runs work in a session and, for a change, commits what it stored; gives work's result.
template <class Work>
auto InSession(std::string base, Access access, Work work) {
  Session session(std::move(base), access);
  if constexpr (std::is_void_v<decltype(work())>) {
    work();
    session.Commit();
  } else {
    auto result = work();
    session.Commit();
    return result;
  }
}

// The catalogue the settings name (PATH_KATALOGA, IME_KATALOGA): an operation on it that
// reads, or one that changes it, in a session of its own or the one open.
std::string CatalogueBase();
template <class Work>
auto Reading(Work work) {
  return InSession(CatalogueBase(), Access::kRead, work);
}
template <class Work>
auto Changing(Work work) {
  return InSession(CatalogueBase(), Access::kChange, work);
}

}  // namespace session

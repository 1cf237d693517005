/*
 * Keeps the program's table of drive letters: a drive and a current directory for each, and one
 * current letter. Canonical completes a path from that state, and Locate splits the result into
 * letter, drive and path for the operations that follow. MapDrive and UnmapDrive fill and empty
 * the slots; ChangeDir and SetCurrentDrive move the program about among them.
 */
#include "platform/dos/machine.h"

#include <array>
#include <cstdlib>
#include <memory>

#include "platform/dos/dos.h"
#include "platform/dos/host_drive.h"
#include "platform/dos/medium_drive.h"
#include "platform/dos/path.h"

namespace dos {
namespace {

struct Slot {
  std::unique_ptr<Drive> drive;
  std::string currentDir = "\\";
};

struct Machine {
  std::array<Slot, 26> slots;
  // Holds even before C is mapped, so CurrentDrive can name a letter that has no drive.
  char current = 'C';
};

// Built at the first call, so it is ready even for code that runs during static initialization.
Machine& M() {
  static Machine machine;
  return machine;
}

// Null for a letter with no drive as well as for a character that is no letter, so a slot returned
// here has its drive set.
Slot* SlotOf(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (letter < 'A' || letter > 'Z') return nullptr;
  Slot& s = M().slots[static_cast<size_t>(letter - 'A')];
  return s.drive ? &s : nullptr;
}

// realpath allocates its result with malloc, hence free as the deleter. A path it cannot resolve
// is kept as given.
std::string RealRoot(const std::string& hostRoot) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(hostRoot.c_str(), nullptr), std::free);
  return real ? std::string(real.get()) : hostRoot;
}

}  // namespace

std::string Canonical(std::string_view path) {
  return MakeCanonical(path, M().current, [](char letter) -> std::optional<std::string> {
    if (Slot* s = SlotOf(letter)) return s->currentDir;
    return std::nullopt;
  });
}

int Locate(std::string_view dosPath, Located& where) {
  std::string canonical = Canonical(dosPath);
  // A canonical path is the letter, a colon and the rest: "C:\DOS" gives letter C and path "\DOS".
  if (canonical.empty()) return kPathNotFound;
  where.letter = canonical[0];
  where.drive = DriveAt(where.letter);
  where.path = canonical.substr(2);
  return kOk;
}

Drive* DriveAt(char letter) {
  Drive* d = MappedDrive(letter);
  if (d) d->Look();  // once per operation, whatever the drive then does for it
  return d;
}

// The slot keeps ownership: mapping the letter anew or unmapping it destroys the drive and leaves
// this pointer dangling. Unlike DriveAt, this does not make the drive Look.
Drive* MappedDrive(char letter) {
  Slot* s = SlotOf(letter);
  return s ? s->drive.get() : nullptr;
}

bool IsCurrentDir(char letter, const std::string& path) {
  Slot* s = SlotOf(letter);
  return s && s->currentDir == path;
}

void ForgetAllDrives() {
  for (auto& s : M().slots) {
    if (s.drive) s.drive->Forget();
  }
}

void NoteOutsideChanges() {
  ForgetAllDrives();
}

char CurrentDrive() {
  return M().current;
}

int SetCurrentDrive(char drive) {
  if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 32);
  if (!SlotOf(drive)) return kInvalidDrive;
  M().current = drive;
  return kOk;
}

int GetCurrentDir(char drive, std::string& path) {
  if (drive == 0) drive = M().current;
  if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 32);
  Slot* s = SlotOf(drive);
  if (!s) return kInvalidDrive;
  // The braces build a string of two characters; parentheses would take the letter as a repeat
  // count.
  path = std::string{drive, ':'} + s->currentDir;
  return kOk;
}

std::string CurrentDir() {
  std::string path;
  GetCurrentDir(0, path);
  return path;
}

// Changes the current drive along with the directory. Both are set only after the checks have
// passed, so a failure leaves the program where it was.
int ChangeDir(std::string_view path) {
  Located where;
  int rc = Locate(path, where);
  if (rc != kOk) return rc;
  EntryFacts facts;
  rc = where.drive->Stat(where.path, facts);
  if (rc == kDriveNotReady) return rc;
  if (rc != kOk || !(facts.attr & kDirectory)) return kPathNotFound;
  // A directory that cannot be listed would strand the program in an empty panel.
  std::unique_ptr<DirSearch> listable;
  rc = where.drive->Search(where.path, std::string(11, '?'), listable);
  // Stat has just found the directory, so "not found" from the search is reported as access
  // denied.
  if (rc != kOk) return rc == kPathNotFound ? kAccessDenied : rc;
  SlotOf(where.letter)->currentDir = where.path;
  M().current = where.letter;
  return kOk;
}

bool DriveValid(char drive) {
  return SlotOf(drive) != nullptr;
}

void MapDrive(char letter, const DriveMapping& mapping) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (letter < 'A' || letter > 'Z') return;
  DriveMapping real{RealRoot(mapping.hostRoot), mapping.label, mapping.serial, mapping.medium};
  // Indexed directly, since SlotOf gives null for the empty slot that is to be filled.
  Slot& s = M().slots[static_cast<size_t>(letter - 'A')];
  // Tested on the resolved path, so a link to an image is judged by its target. A relative name is
  // also opened by its resolved path, which a later change of the host's working directory does
  // not affect.
  if (IsMediumPath(real.hostRoot)) {
    // As named: a link there may be pointed at another image, as a diskette is changed.
    bool absolute = !mapping.hostRoot.empty() && mapping.hostRoot[0] == '/';
    s.drive = MakeMediumDrive(absolute ? mapping.hostRoot : real.hostRoot);
  } else {
    s.drive = std::make_unique<HostDrive>(real);
  }
  s.currentDir.assign(1, '\\');  // the root
}

void UnmapDrive(char letter) {
  if (Slot* s = SlotOf(letter)) *s = Slot{};
  // A current drive that is still mapped stays current. Otherwise the search starts at C and tries
  // A and B last: with A and D left, D is chosen. With none left the letter is unchanged.
  if (SlotOf(M().current)) return;
  for (char c : std::string_view("CDEFGHIJKLMNOPQRSTUVWXYZAB")) {
    if (SlotOf(c)) {
      M().current = c;
      return;
    }
  }
}

}  // namespace dos

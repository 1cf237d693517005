// The DOS file services over the Linux host. Everything above the platform speaks DOS:
// drive letters A..Z, backslash paths, upper-case 8.3 names, attribute bytes, packed
// stamps, DOS error codes. Drives map onto host directories (see drives.h); the host
// never shows through this interface.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// Attribute bits of a directory entry.
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kVolumeId = 0x08;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;
inline constexpr uint8_t kAnyFile = 0x3F;

// DOS error codes, as the services return them (0 = success).
enum Error : int {
  kOk = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kInvalidDrive = 15,
  kRemoveCurrentDir = 16,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteProtected = 19,
  kDriveNotReady = 21,
  kReadFailed = 30,  // "read fault"
  kLockViolation = 33,
  kDiskChanged = 34,  // "invalid disk change": not the disk the data was read from
  kDiskFull = 39,     // not a DOS code proper: what the run-time reports as a failed write
  kFileExists = 80,
};

// A service that failed and the file it was about: what data code gives back for its
// screen to report ("GRESKA!!! Disk je pun: C:\KAT\POPIS.CSP").
struct Fault {
  int code = kOk;
  std::string path;
  explicit operator bool() const { return code != kOk; }
  bool operator==(const Fault&) const = default;
};

// ---- Paths and the current directory -------------------------------------------------

// Canonical form of a DOS path: "C:\DIR\FILE.EXT" (drive, absolute, upper case, no "."
// or ".." left, no trailing backslash except the root "C:\"). Relative, drive-relative
// and forward-slash forms are accepted. Returns an empty string for an invalid path or
// an unmapped drive.
std::string Canonical(std::string_view path);

char CurrentDrive();              // 'A'..'Z'
int SetCurrentDrive(char drive);  // kInvalidDrive when unmapped
// Current directory of a drive (0 = the current drive), with drive letter: "C:\DIR".
int GetCurrentDir(char drive, std::string& path);
std::string CurrentDir();  // of the current drive
// Changes the current directory of the path's drive; a path with a drive letter also
// makes that drive current.
int ChangeDir(std::string_view path);
bool DriveValid(char drive);

// ---- Directory search ----------------------------------------------------------------

struct SearchState;

struct SearchRec {
  std::string name;  // 8.3 name as DOS lists it (upper case), or the volume label
  uint8_t attr = 0;
  uint32_t size = 0;      // as DOS gives it: saturated at 4294967295
  uint64_t fullSize = 0;  // the whole length on the medium
  uint32_t stamp = 0;     // packed DOS date and time
  std::string longName;   // as LongName gives it, read with the directory
  std::shared_ptr<SearchState> state;
};

// Find first / find next: pattern is a path whose last part may hold * and ?.
// Normal files always match; hidden, system and directory entries only when attr asks
// for them; kVolumeId alone finds the volume label of the drive's root.
// Returns kOk, kFileNotFound / kNoMoreFiles, or kPathNotFound.
int FindFirst(std::string_view pattern, uint8_t attr, SearchRec& rec);
int FindNext(SearchRec& rec);

// ---- File facts ----------------------------------------------------------------------

int GetAttr(std::string_view path, uint8_t& attr);
int SetAttr(std::string_view path, uint8_t attr);
int GetStamp(std::string_view path, uint32_t& stamp);
int SetStamp(std::string_view path, uint32_t stamp);
int GetSize(std::string_view path, uint32_t& size);
// The long name a file system keeps beside the entry's DOS name, as the long-name services
// of DOS 7 give it ("Rar4.multi.part01.rar" for RAR~K3Q7.RAR); empty when it has none.
std::string LongName(std::string_view path);
bool FileExists(std::string_view path);  // a file (not a directory)
bool DirExists(std::string_view path);
int Rename(std::string_view from, std::string_view to);  // kFileExists / kAccessDenied if taken
int Erase(std::string_view path);
int MkDir(std::string_view path);
int RmDir(std::string_view path);
// Whether the entry is a symbolic link on the host, or a FIFO, socket or device: what a
// walk over a tree never enters nor copies as a file. Never on an image drive.
bool IsLinkOrSpecial(std::string_view path);
bool IsLink(std::string_view path);  // a symbolic link on the host
// Makes in directory toDir a symbolic link of from's own host name with the text of the
// link from, as a copy that never follows it: kFileExists when the name is taken there,
// kAccessDenied where the drive of toDir holds no links (an image drive).
int CopyLink(std::string_view from, std::string_view toDir);
// Removes the symbolic link itself, never what it names.
int EraseLink(std::string_view path);
// What an entry is, whatever path reaches it: a host entry by its device and inode (as
// other drive letters, links and mounts reach it), an entry of an image drive by the
// image's and by its place on that medium (a FAT directory's first cluster, an ISO
// extent), which damaged directories naming their own parent reach again. Walks over a
// tree know the directories they entered by it.
struct EntryId {
  uint64_t device = 0;  // of the host entry, or of the image file or device holding it
  uint64_t inode = 0;
  std::optional<uint64_t> place;  // on an image drive: where the entry lies on the medium
  auto operator<=>(const EntryId&) const = default;
};
// False when the path reaches no entry.
bool IdentityOf(std::string_view path, EntryId& id);
// Whether two paths reach one file or directory: one path, or one EntryId.
bool SameEntry(std::string_view a, std::string_view b);
// Replaces target with source in one step (a reader sees the old or the new file, never
// a mixture); source is gone afterwards.
int Replace(std::string_view source, std::string_view target);

// Many changes of one operation (a marked copy, move or deletion) in a few directories:
// while one lives, the drives note what the directories are after the changes once, not
// after each change, and what another program changed there meanwhile shows a moment
// later. They nest.
struct ChangeBatch {
  ChangeBatch();
  ~ChangeBatch();
  ChangeBatch(const ChangeBatch&) = delete;
  ChangeBatch& operator=(const ChangeBatch&) = delete;
};

// ---- Real names ----------------------------------------------------------------------
// A file's real name is what it is called where it lies, in UTF-8: a host entry's host
// name, a FAT entry's long name (else its 8.3 name in the letter case its case flags give,
// in the medium's code page), an ISO entry's Rock Ridge or Joliet name. Its DOS name is
// only the drive's view of it, so whatever copies or moves a file names the target by the
// real name and lets the target's drive make the DOS name.

// The real name of the entry at path; its DOS name (as text) when it has no other.
std::string RealName(std::string_view path);
// The same of an entry a search found, from what the search read.
std::string RealName(const SearchRec& found);
// The DOS name of the entry of directory dir whose real name is realName (compared as the
// drive compares names: exactly on the host, without regard to letter case on FAT media),
// or of one whose DOS name it is; empty when there is none.
std::string NameOfReal(std::string_view dir, std::string_view realName);
// The DOS name an entry of the real name has in directory dir, or the one it would be
// given there if it were made or moved there now; empty where the drive cannot tell.
std::string PlannedNameOfReal(std::string_view dir, std::string_view realName);
// Renames from, a file or a directory, into directory toDir under the real name realName
// (on one drive: kNotSameDevice otherwise); dosName is the DOS name the drive gave it.
// kFileExists when an entry of that real name is there; never replaces.
int RenameToReal(std::string_view from, std::string_view toDir, std::string_view realName,
                 std::string& dosName);
// Makes the directory realName in dir; dosName is its DOS name. kAccessDenied when the
// name is taken, as MkDir.
int MkDirReal(std::string_view dir, std::string_view realName, std::string& dosName);

// ---- Drives --------------------------------------------------------------------------

// Capacity and free space in bytes, saturated at 2147483647 as DOS gives them (what the
// catalogue's records hold); -1 for an invalid drive.
int64_t DiskSize(char drive);
int64_t DiskFree(char drive);
// The medium's own capacity and free space, whole; false for an invalid drive.
bool DiskSpace(char drive, int64_t& total, int64_t& free);

// Volume label as DOS lists it (8 characters, a dot, 3: "MYDISK01.ABC"), empty when none.
int GetVolumeLabel(char drive, std::string& label);
// Removes any label, then creates the given one (up to 11 characters, blank-padded).
int SetVolumeLabel(char drive, std::string_view label11);
int DeleteVolumeLabel(char drive);
// The volume serial number (DOS request 69h); false when the medium has none.
bool GetSerial(char drive, uint32_t& serial);
// How many times another disk was found in the drive since it was mapped, looking at the
// medium now. Whoever keeps what it read of a disk (a panel, a copy under way) compares
// the count with the one of when it read it. 0 for an unmapped drive.
uint32_t DiskChanges(char drive);

// Facts the BIOS and the CD-ROM extension give about drives.
int CdromDriveCount();                    // 0 when no CD-ROM drive
char FirstCdromDrive();                   // 'A'.., meaningful when the count is above 0
int DisketteSectorsPerTrack(char drive);  // 0 for a drive that is no diskette drive
// Reads volume descriptor `index` (0 = sector 16, the primary one) of a CD-ROM into a
// 2048-byte buffer; false when the drive is no CD-ROM or the read fails.
bool ReadVolumeDescriptor(char drive, int index, uint8_t* buffer2048);

// ---- Stamps --------------------------------------------------------------------------

uint32_t PackStamp(int year, int month, int day, int hour, int minute, int second);
struct StampParts {
  int year, month, day, hour, minute, second;
};
StampParts UnpackStamp(uint32_t stamp);
uint32_t NowStamp();

// ---- Environment ---------------------------------------------------------------------

// An environment variable as a DOS program sees it: PATH ";"-separated DOS paths, TEMP
// and COMSPEC as DOS paths, others unchanged; empty when unset.
std::string GetEnv(std::string_view name);

// A program's command-line argument as DOS takes it: a host path, absolute or relative to
// the current host directory and with any characters, that names an entry on a mapped
// drive becomes its DOS path; anything else (a DOS path among them) stays as given.
std::string ArgumentAsDos(std::string_view argument);
// Writes bytes as the whole content of the file an argument names, as ArgumentAsDos left
// it (a DOS path, or a host path for a file not there yet), put in place in one step as
// every rewrite is; the old file's mode and attributes pass to the new one. Gives a DOS
// error code; on a failure the old file stays as it was.
int WriteArgumentFile(std::string_view argument, std::string_view bytes);

// Full DOS file name of a DOS tool's host counterpart found on the host PATH (ARJ.EXE:
// arj, PKZIP.EXE: zip, PKUNZIP.EXE: unzip, ARC.EXE: arc or nomarch, LHA.COM: lha,
// RAR.EXE: unrar, unrar-free or rar); empty when the host has none.
std::string FindTool(std::string_view dosToolName);

// The user's own directories for the programs, "dorvex" below the base directories the
// desktop names: the settings below XDG_CONFIG_HOME (~/.config), the catalogue below
// XDG_DATA_HOME (~/.local/share), so that they are found whichever directory a program
// starts in.
enum class UserPlace { kSettings, kData };
// The directory as a DOS path; with make, created (and its parents) when missing. Empty
// when it is missing (and not made), when there is no HOME, or when no drive reaches it.
std::string UserDir(UserPlace place, bool make);

// ---- Host bridge (platform code only) ------------------------------------------------

// Host path of a DOS path, empty when it cannot be mapped. Used by the platform's child
// programs and by tests that build fixtures; the system above never calls it.
std::string HostPath(std::string_view dosPath);
// DOS path of a host path, empty when no drive maps it.
std::string DosPathOf(std::string_view hostPath);
// The user's command interpreter on the host: COMSPEC when it names one, else SHELL, else
// /bin/sh. GetEnv("COMSPEC") is its DOS path.
std::string InterpreterHostPath();

}  // namespace dos

// The catalogue store: the operations that number, insert, update, look up and delete
// catalogue records. No file stays open between operations; each builds the file's path
// afresh from the configuration, opens it, works and closes it. A file that cannot be
// opened counts as empty (numbers start at 1, look-ups find nothing, deletions do
// nothing, inserting operations create it).
//
// Each operation holds the catalogue's lock from its first read to its last write, shared
// when it only reads, so that ZAVI and RARAD may work on one catalogue at once; one that
// finds another program's change under way waits (session::Notices tells the screen). A
// change of several files (a program and its category's totals and links) puts them all
// in place or none (catalogue/session/session.h), even when the program is killed midway.
//
// A change that could not be put in place (a missing directory, no permission, a full
// disk, a medium taken out, the wait for another program given up) stores nothing and
// gives its dos::Fault; inside a CatalogueChange an operation only stages what it stores,
// and the change's Commit gives the fault. The screens store through a CatalogueChange.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records/records.h"
#include "catalogue/session/session.h"
#include "platform/dos/dos.h"

namespace records {

inline constexpr int32_t kMaxKey = 32767;  // disk indexes and program numbers are 16-bit

// The lowest free number: the first gap in the file's ascending keys, else the record
// count + 1; 0 when every number up to 32767 is taken. A disk number stays taken while a
// program or a disk link still names it, so that those never pass to a new disk.
int16_t NextDiskIndex();
int16_t NextProgramNumber();

// kFailed: the change could not be put in place (outside a CatalogueChange, whose Commit
// would say why).
enum class StoreResult { kStored, kNoRecord, kNoFile, kFailed };

// One change made of several calls (a number taken and the record stored under it; a
// program with its links): from here other programs wait until it ends, and what its
// calls stored is put in place together at Commit, all or none. Without Commit nothing of
// it is stored. The calls inside see what the earlier ones stored.
class CatalogueChange {
 public:
  CatalogueChange();
  // The fault of a change that stored nothing (session::Session::Commit).
  [[nodiscard]] dos::Fault Commit();

 private:
  session::Session session_;
};

// Runs wait (a screen waiting for a key) with the catalogue free for other programs: the
// change under way puts in place what it stored so far and goes on afterwards.
void WhileCatalogueFree(const std::function<void()>& wait);

// Disks (".CSD").
// In index order, before an equal index; the disk is no longer waiting (".CSW").
dos::Fault InsertDiskRecord(const DiskRecord& disk);
// Writes the disk over the stored one with its index, keeping the catalogued name, which
// is also copied into disk. The screens tell the user of kNoFile (entry_forms).
StoreResult StoreDiskUpdate(DiskRecord& disk);
dos::Fault DeleteDiskRecord(int32_t index);  // the programs that name it are not touched
// The numbers of the programs whose first disk or one of whose links is the disk.
std::vector<int32_t> ProgramsNamingDisk(int32_t index);
// What a change of the record the user chose from a list came to: whether it was still
// there (found), and the fault when nothing of the change could be stored.
struct ChosenOutcome {
  bool found = false;
  dos::Fault fault;
};
// The disk the user chose from a list, and never another one that shares its index (see
// detail::PositionOfChosen): changed over it, or taken out (withPrograms: together with
// ProgramsLeftWithoutDisk).
ChosenOutcome ReplaceChosenDisk(const DiskRecord& chosen, const DiskRecord& changed);
ChosenOutcome DeleteChosenDisk(const DiskRecord& chosen, bool withPrograms);
// The programs that would name no disk once the chosen one goes: those naming its index,
// unless another stored disk keeps that index.
std::vector<int32_t> ProgramsLeftWithoutDisk(const DiskRecord& chosen);
// The first stored disk whose name, as a star pattern, matches the given disk's name.
std::optional<DiskRecord> FindDiskByName(const DiskRecord& disk);
std::optional<DiskRecord> FindDiskByIndex(int32_t index);
std::string DiskNameOf(int32_t index, std::string_view placeholder);
std::vector<DiskRecord> ReadDiskRecords();
// The statistics of the disk file, summed record by record as the file is read, in 64
// bits: the count of whole records and their shown capacities and free spaces.
struct DiskSums {
  int64_t count = 0, capacity = 0, free = 0;
};
DiskSums SumDisks();

// Programs (".CSP").
dos::Fault InsertProgramRecord(const ProgramRecord& program);  // and adds it to its category
// The same under the lowest free number, which program takes; false (nothing stored) when
// every number up to 32767 is taken, or outside a change when it could not be stored.
bool InsertNewProgram(ProgramRecord& program);
// The first stored program with the same non-empty file name and extension, or whose name
// matches the given non-empty name used as a star pattern.
std::optional<ProgramRecord> FindProgramDuplicate(const ProgramRecord& program);
std::optional<ProgramRecord> FindProgramByNumber(int32_t number);
// "NAME.EXT" of the archive's record; nullopt for 0 or a number not in the file.
std::optional<std::string> ArchiveFileName(int32_t number);
std::vector<ProgramRecord> ReadProgramRecords();
// Each stored program's record (kProgramRecordSize bytes, for Decode) to each in file
// order, the file read a block at a time: for a look at every program that keeps only
// what it needs of them.
void ForEachProgramBytes(const std::function<void(const uint8_t* record)>& each);
size_t StoredProgramCount();  // whole records in the program file
// The same for the program file: the count of whole records and their shown lengths.
struct ProgramSums {
  int64_t count = 0, length = 0;
};
ProgramSums SumPrograms();
// A program on several disks: the program, its further disks appended as one block at the
// end of ".CSL" and its link index record pointing at that block, in one change. Until
// then the links live only in memory, so an entry given up or killed leaves none behind.
// At most 254 links: diskCount, one byte, counts the first disk too (the caller refuses
// a longer set with a message).
dos::Fault InsertProgramWithLinks(const ProgramRecord& program,
                                  const std::vector<DiskLinkRecord>& links);
// Whether any program is filed under the category id.
bool CategoryHoldsPrograms(uint16_t id);
// Removes the program, takes it away from its category's totals and deletes its links.
dos::Fault DeleteProgram(int32_t number);
// The program the user chose from a list, and never another one that shares its number:
// changed over it (in one change with the category totals when its category or length
// changed), or deleted as DeleteProgram does (its links only when no other program keeps
// its number).
ChosenOutcome ReplaceChosenProgram(const ProgramRecord& chosen, const ProgramRecord& changed);
ChosenOutcome DeleteChosenProgram(const ProgramRecord& chosen);

// Disks whose programs wait: an index that programs or disk links name and no stored disk
// has. The disk Alt+B takes out while its programs stay is remembered in ".CSW", so that
// entering it again (known by its serial number and label) gives it back its index.
struct WaitingDisk {
  int32_t index = 0;
  std::optional<WaitingDiskRecord> remembered;  // the last record ".CSW" holds for it
  int32_t programs = 0;                         // how many programs name it
  std::string firstProgram;                     // the name of the first of them
};
std::vector<WaitingDisk> WaitingDisks();  // in ascending index
// The waiting disk remembered with the probed disk's serial (not 0), medium and label (its
// name as the probe gives it).
std::optional<WaitingDisk> WaitingDiskFor(const DiskRecord& probed);
// Takes the stored disk out in one change, its programs staying, and remembers it with the
// label read from the disk.
dos::Fault RemoveDiskKeepingPrograms(const DiskRecord& stored, std::string_view label);
std::vector<WaitingDiskRecord> ReadWaitingDiskRecords();

// Categories (".CSV", the tree of catalogue/category_tree/category_tree.h).
enum class Totals { kAdd, kTakeAway };
// Changes the count and total length of the program's category record (not its parents),
// each kept within its 32-bit field.
dos::Fault AdjustCategoryTotals(const ProgramRecord& program, Totals change);

// Disk links (".CSI" and ".CSL").
dos::Fault InsertLinkIndex(const LinkIndexRecord& link);  // in program order
std::optional<LinkIndexRecord> FindLinkIndex(int32_t program);
std::vector<LinkIndexRecord> ReadLinkIndexRecords();
// Removes the program's link index record and its block of links, closing the gap.
dos::Fault DeleteProgramLinks(int32_t number);
// The links a multi-disk entry writes at the end of ".CSL" while it visits the disks and
// takes back when the program is not stored: note the count, append, truncate back.
int32_t DiskLinkCount();
dos::Fault AppendDiskLink(const DiskLinkRecord& link);
dos::Fault TruncateDiskLinks(int32_t count);
// Up to count links from record firstLink on (fewer when the file ends).
std::vector<DiskLinkRecord> ReadDiskLinks(int32_t firstLink, int32_t count);

}  // namespace records

// The index file changed under the catalogue's lock, and read under it.
#include <optional>

#include "catalogue/records/store.h"
#include "catalogue/session/session.h"
#include "config/config.h"
#include "file_index/stored.h"
#include "platform/core/cp437.h"

namespace file_index {
namespace {

constexpr const char* kStagedColumns =
    "dir TEXT, name TEXT, dos_path BLOB, member BLOB, size INTEGER, stamp INTEGER, "
    "attr INTEGER, description TEXT";

// SQLite opens the file itself; a catalogue on an image drive has none it could open.
std::string HostFile() {
  return dos::HostPath(IndexFilePath());
}

Fault NoPlaceFault() {
  return {.text = "GRESKA!!! Popis datoteka ne moze biti uz katalog na slici diska: " +
                  IndexFilePath()};
}

Agreeing AgreeingDisks(Database& db, const std::vector<records::DiskRecord>& disks) {
  std::multimap<int32_t, const records::DiskRecord*> byIndex;  // a damaged file may repeat one
  for (const records::DiskRecord& d : disks) byIndex.emplace(d.index, &d);
  Agreeing agreeing;
  // A file of the first schema has no drives.
  Statement stored(db.Handle(),
                   std::string("SELECT disk, serial, medium, total, free, complete, entries, ") +
                       (db.SchemaVersion() >= 2 ? "drive" : "''") + " FROM disks");
  while (stored.Step()) {
    records::DiskRecord facts;
    facts.index = static_cast<int32_t>(stored.Int(0));
    facts.serial = static_cast<uint32_t>(stored.Int(1));
    facts.medium = static_cast<uint8_t>(stored.Int(2));
    facts.totalBytes = static_cast<int32_t>(stored.Int(3));
    facts.freeBytes = static_cast<int32_t>(stored.Int(4));
    auto [first, last] = byIndex.equal_range(facts.index);
    for (auto d = first; d != last; ++d) {
      if (!SameMedium(*d->second, facts)) continue;
      const std::string drive = stored.Text(7);
      agreeing[facts.index] = {*d->second, stored.Int(5) != 0, stored.Int(6),
                               drive.size() == 1 ? drive[0] : '\0'};
      break;
    }
  }
  return agreeing;
}

void DropDisk(Database& db, int64_t disk) {
  for (const char* sql :
       {"DELETE FROM entries WHERE disk = ?1", "DELETE FROM disks WHERE disk = ?1"}) {
    Statement drop(db.Handle(), sql);
    drop.Bind(1, disk).Step();
  }
}

// The records of every disk that does not agree with the disk file go.
void DropDisagreeing(Database& db, const std::vector<records::DiskRecord>& disks) {
  const Agreeing agreeing = AgreeingDisks(db, disks);
  std::vector<int64_t> gone;
  Statement all(db.Handle(), "SELECT disk FROM disks");
  while (all.Step()) {
    if (!agreeing.contains(static_cast<int32_t>(all.Int(0)))) gone.push_back(all.Int(0));
  }
  for (int64_t disk : gone) DropDisk(db, disk);
}

// The walk's records, in a temporary table of the index file's connection until they are
// stored: the index file is opened, not held (a temporary table takes no lock on it), and
// memory holds one record at a time; stored, they go in with one statement, not copied.
class Staged {
 public:
  explicit Staged(const std::string& hostFile) : db_(hostFile, Mode::kChange) {
    db_.Exec((std::string("CREATE TEMP TABLE staged(") + kStagedColumns + ")").c_str());
    // Made before the transaction begins, so that reading the index's schema for it holds
    // no lock on the file while the disk is read.
    put_.emplace(db_.Handle(), "INSERT INTO temp.staged VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    db_.Exec("BEGIN");
  }
  void Add(const Entry& e) {
    put_->Bind(1, e.dir).Bind(2, e.name).BindBlob(3, e.dosPath).BindBlob(4, e.member);
    put_->Bind(5, e.size).Bind(6, e.stamp).Bind(7, e.attr).Bind(8, e.description).Step();
    put_->Reset();
  }
  // The walk is over: the index, with the records staged beside it.
  Database& Index() {
    if (put_) {
      put_.reset();
      db_.Exec("COMMIT");
    }
    return db_;
  }
  // Into the index's entries, under the disk, in one statement: the trigram index flushes
  // what it holds at every statement that writes to it, so that a statement a record would
  // make it write a segment a record and merge them all.
  void MoveInto(int32_t disk) {
    Statement all(db_.Handle(),
                  "INSERT INTO entries(disk, dir, name, dos_path, member, size, stamp, attr, "
                  "description) SELECT ?1, * FROM temp.staged ORDER BY rowid");
    all.Bind(1, disk).Step();
  }

 private:
  Database db_;
  std::optional<Statement> put_;
};

// Puts the staged records in place of the disk's, under the catalogue's lock, when the
// disk file still holds the disk that was read.
Fault Store(Staged& staged, const records::DiskRecord& disk, char drive, bool complete,
            int64_t entries) {
  session::Session change(session::CatalogueBase(), session::Access::kChange);
  if (dos::Fault held = change.Held()) return {.catalogue = held};
  const std::optional<records::DiskRecord> now = records::FindDiskByIndex(disk.index);
  if (!now || !SameMedium(*now, disk)) {
    return {.text =
                "OPREZ!!! Disk je u medjuvremenu promijenjen u katalogu: popis datoteka nije "
                "upisan"};
  }
  Database& db = staged.Index();
  db.MakeSchema();
  Transaction transaction(db);
  DropDisagreeing(db, records::ReadDiskRecords());
  DropDisk(db, disk.index);
  staged.MoveInto(disk.index);
  Statement row(db.Handle(), "INSERT INTO disks VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
  row.Bind(1, now->index).Bind(2, core::Cp437ToUtf8(now->name)).Bind(3, now->serial);
  row.Bind(4, now->medium).Bind(5, now->totalBytes).Bind(6, now->freeBytes);
  row.Bind(7, complete ? 1 : 0).Bind(8, entries).Bind(9, dos::NowStamp());
  row.Bind(10, std::string(1, drive)).Step();
  transaction.Commit();
  return {};
}

}  // namespace

bool SameMedium(const records::DiskRecord& a, const records::DiskRecord& b) {
  return a.index == b.index && a.serial == b.serial && a.medium == b.medium &&
         a.totalBytes == b.totalBytes && a.freeBytes == b.freeBytes;
}

std::string IndexFilePath() {
  return config::CatalogueFilePath(".CSX");
}

Fault ReadFault(const std::string& reason) {
  return {.text = "GRESKA!!! Popis datoteka se ne moze procitati: " + IndexFilePath() + " (" +
                  reason + ")"};
}

Fault WriteFault(const std::string& reason) {
  return {.text =
              "GRESKA!!! Popis datoteka nije upisan u " + IndexFilePath() + " (" + reason + ")"};
}

Entry EntryOfRow(const Statement& row) {
  Entry e;
  e.dir = row.Text(2);
  e.name = row.Text(3);
  e.dosPath = row.Text(4);
  e.member = row.Text(5);
  e.size = row.Int(6);
  e.stamp = static_cast<uint32_t>(row.Int(7));
  e.attr = static_cast<uint8_t>(row.Int(8));
  e.description = row.Text(9);
  return e;
}

Read ReadIndex(const std::function<void(Database& db, const Agreeing& agreeing)>& work) {
  Read read;
  session::Reading([&] {
    const std::string host = HostFile();
    if (host.empty() || !dos::FileExists(IndexFilePath())) return;
    read.present = true;
    try {
      Database db(host, Mode::kRead);
      if (db.HasSchema()) work(db, AgreeingDisks(db, records::ReadDiskRecords()));
    } catch (const SqlError& e) {
      read.fault = ReadFault(e.what());
    }
  });
  return read;
}

Indexed IndexDisk(char drive, const records::DiskRecord& disk, const Progress& progress) {
  Indexed indexed;
  if (HostFile().empty()) {
    indexed.fault = NoPlaceFault();
    return indexed;
  }
  try {
    Staged staged(HostFile());
    indexed.end = WalkDisk(drive, progress, [&](Entry&& e) {
      staged.Add(e);
      ++indexed.entries;
    });
    if (indexed.end == WalkEnd::kDiskChanged || indexed.end == WalkEnd::kNotReady) {
      return indexed;
    }
    indexed.fault = Store(staged, disk, drive, indexed.end == WalkEnd::kWhole, indexed.entries);
    indexed.stored = !indexed.fault;
  } catch (const SqlError& e) {
    indexed.fault = WriteFault(e.what());
  }
  return indexed;
}

Fault DropRemovedDisks() {
  const std::string host = HostFile();
  if (host.empty()) return {};
  session::Session change(session::CatalogueBase(), session::Access::kChange);
  if (dos::Fault held = change.Held()) return {.catalogue = held};
  if (!dos::FileExists(IndexFilePath())) return {};
  try {
    Database db(host, Mode::kChange);
    if (!db.HasSchema()) return {};
    Transaction transaction(db);
    DropDisagreeing(db, records::ReadDiskRecords());
    transaction.Commit();
  } catch (const SqlError& e) {
    return WriteFault(e.what());
  }
  return {};
}

State StateOf(const records::DiskRecord& disk) {
  State state = State::kMissing;
  ReadIndex([&](Database&, const Agreeing& agreeing) {
    auto stored = agreeing.find(disk.index);
    if (stored != agreeing.end() && SameMedium(stored->second.disk, disk)) {
      state = stored->second.complete ? State::kComplete : State::kIncomplete;
    }
  });
  return state;
}

Census IndexStates() {
  Census census;
  session::Reading([&] {
    for (const records::DiskRecord& d : records::ReadDiskRecords()) census.disks.push_back({d});
    const Read read = ReadIndex([&](Database&, const Agreeing& agreeing) {
      for (DiskState& d : census.disks) {
        auto stored = agreeing.find(d.disk.index);
        if (stored == agreeing.end() || !SameMedium(stored->second.disk, d.disk)) continue;
        d.state = stored->second.complete ? State::kComplete : State::kIncomplete;
        d.entries = stored->second.entries;
      }
    });
    census.fault = read.fault;
  });
  return census;
}

std::vector<Entry> EntriesOf(const records::DiskRecord& disk) {
  std::vector<Entry> entries;
  ReadIndex([&](Database& db, const Agreeing& agreeing) {
    auto stored = agreeing.find(disk.index);
    if (stored == agreeing.end() || !SameMedium(stored->second.disk, disk)) return;
    Statement rows(db.Handle(), std::string("SELECT ") + kEntryColumns +
                                    " FROM entries e WHERE e.disk = ?1 ORDER BY e.id");
    rows.Bind(1, disk.index);
    while (rows.Step()) entries.push_back(EntryOfRow(rows));
  });
  return entries;
}

}  // namespace file_index

#include "file_index/database.h"

namespace file_index {
namespace {

constexpr int kApplicationId = 0x44525658;  // "DRVX"
// 2: the drive each disk was read from, and the search tables below.
// 3: the trigram index without the sizes of its texts (kept for ranking, which no search
//    does: a sixth of the time of a store).
constexpr int kSchemaVersion = 3;
constexpr int kBusyMs = 10000;  // another program's read of the index ending

constexpr const char* kSchema = R"(
CREATE TABLE disks(disk INTEGER PRIMARY KEY, name TEXT NOT NULL, serial INTEGER NOT NULL,
  medium INTEGER NOT NULL, total INTEGER NOT NULL, free INTEGER NOT NULL,
  complete INTEGER NOT NULL, entries INTEGER NOT NULL, entered INTEGER NOT NULL,
  drive TEXT NOT NULL DEFAULT '');
CREATE TABLE entries(id INTEGER PRIMARY KEY, disk INTEGER NOT NULL, dir TEXT NOT NULL,
  name TEXT NOT NULL COLLATE NOCASE, dos_path BLOB NOT NULL, member BLOB NOT NULL,
  size INTEGER NOT NULL, stamp INTEGER NOT NULL, attr INTEGER NOT NULL,
  description TEXT NOT NULL);
CREATE INDEX entries_name ON entries(name);
CREATE INDEX entries_dir ON entries(disk, dir);
)";

// What searches use: the trigram index holds names and descriptions; a word in a
// directory's name is found through the directory's record and the records below it
// (their directories begin with its path), so that a path is indexed once, not with every
// record (version 1 indexed each record's directory too: half of the time of a store, and
// of the file's size).
constexpr const char* kSearchSchema = R"(
CREATE VIRTUAL TABLE names USING fts5(name, description, content='entries',
  content_rowid='id', tokenize='trigram case_sensitive 0', columnsize=0);
CREATE TRIGGER entries_added AFTER INSERT ON entries BEGIN
  INSERT INTO names(rowid, name, description) VALUES (new.id, new.name, new.description);
END;
CREATE TRIGGER entries_removed AFTER DELETE ON entries BEGIN
  INSERT INTO names(names, rowid, name, description)
    VALUES ('delete', old.id, old.name, old.description);
END;
INSERT INTO names(names) VALUES ('rebuild');
)";

// An older file's search tables go, and this version's are built over the records kept;
// version 1's disks do not know their drives either.
constexpr const char* kOldSearch = R"(
DROP TRIGGER entries_added;
DROP TRIGGER entries_removed;
DROP TABLE names;
)";
constexpr const char* kFromVersion1 = R"(
ALTER TABLE disks ADD COLUMN drive TEXT NOT NULL DEFAULT '';
DROP INDEX entries_disk;
CREATE INDEX entries_dir ON entries(disk, dir);
)";

[[noreturn]] void Fail(sqlite3* db) {
  throw SqlError(db ? sqlite3_errmsg(db) : "out of memory");
}

void Check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK) Fail(db);
}

int64_t Pragma(Database& db, const char* name) {
  Statement read(db.Handle(), std::string("PRAGMA ") + name);
  return read.Step() ? read.Int(0) : 0;
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  Check(db, sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr));
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

Statement& Statement::Bind(int at, int64_t value) {
  Check(db_, sqlite3_bind_int64(statement_, at, value));
  return *this;
}

Statement& Statement::Bind(int at, std::string_view text) {
  Check(db_, sqlite3_bind_text64(statement_, at, text.data(), text.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8));
  return *this;
}

Statement& Statement::BindBlob(int at, std::string_view bytes) {
  Check(db_, sqlite3_bind_blob64(statement_, at, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) Fail(db_);
  return false;
}

void Statement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

int64_t Statement::Int(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string Statement::Text(int column) const {
  const void* bytes = sqlite3_column_blob(statement_, column);
  int size = sqlite3_column_bytes(statement_, column);
  return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size))
               : std::string();
}

Database::Database(const std::string& hostPath, Mode mode) {
  if (sqlite3_libversion_number() < kFirstTrigramVersion) {
    throw SqlError(std::string("SQLite ") + sqlite3_libversion() + " nema trigram (treba 3.34)");
  }
  int flags =
      mode == Mode::kRead ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(hostPath.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw SqlError(message);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyMs);
}

Database::~Database() {
  sqlite3_close(db_);
}

void Database::Exec(const char* sql) {
  Check(db_, sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

bool Database::HasSchema() {
  const int64_t id = Pragma(*this, "application_id");
  const int64_t version = Pragma(*this, "user_version");
  if (id == 0 && version == 0) return false;  // a file made but never written
  if (id != kApplicationId) throw SqlError("to nije popis datoteka");
  if (version > kSchemaVersion) throw SqlError("popis je novije verzije programa");
  return true;
}

int64_t Database::SchemaVersion() {
  return Pragma(*this, "user_version");
}

void Database::MakeSchema() {
  Transaction change(*this);
  if (!HasSchema()) {
    Exec(kSchema);
  } else if (const int64_t version = SchemaVersion(); version < kSchemaVersion) {
    Exec(kOldSearch);
    if (version == 1) Exec(kFromVersion1);
  } else {
    return;
  }
  Exec(kSearchSchema);
  Exec(("PRAGMA application_id = " + std::to_string(kApplicationId) +
        "; PRAGMA user_version = " + std::to_string(kSchemaVersion))
           .c_str());
  change.Commit();
}

}  // namespace file_index

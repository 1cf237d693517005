// Inside the file index: the SQLite connection and its statements, and the schema.
//
//   disks    disk INTEGER PRIMARY KEY   the disk's index
//            name TEXT                  its name when its records were stored
//            serial, medium,            its facts then, as the disk file held them: records
//            total, free INTEGER        whose facts it holds no longer are not the disk's
//            complete INTEGER           1 when the walk read the whole disk
//            entries INTEGER            how many records it has
//            entered INTEGER            packed DOS date and time of the walk
//   entries  id INTEGER PRIMARY KEY
//            disk INTEGER               the disk's index (indexed)
//            dir TEXT, name TEXT        Entry's fields; name compares without regard to
//            dos_path BLOB, member BLOB the case of ASCII letters (indexed, for the ranges
//            size, stamp, attr INTEGER  of a wildcard's leading letters)
//            description TEXT
//   names    FTS5 over entries' name and description with the trigram tokenizer
//            (letters folded), without the texts' sizes (version 3; they serve ranking
//            alone), kept by triggers: external content, so that the text is
//            stored once and a disk's rows can be deleted (a contentless table cannot
//            delete rows before SQLite 3.43)
//
// PRAGMA application_id marks the file as the index, user_version its schema.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace file_index {

// A failed SQLite call, with SQLite's message.
struct SqlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1.
  Statement& Bind(int at, int64_t value);
  Statement& Bind(int at, std::string_view text);
  Statement& BindBlob(int at, std::string_view bytes);
  bool Step();  // true while it gives a row
  void Reset();
  int64_t Int(int column) const;
  std::string Text(int column) const;  // text and blobs alike

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

enum class Mode : uint8_t { kRead, kChange };

class Database {
 public:
  // The database file at the host path (or a private one for "", deleted when it closes);
  // kRead opens it read-only, kChange creates it when missing.
  Database(const std::string& hostPath, Mode mode);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* Handle() const { return db_; }
  void Exec(const char* sql);
  // Whether the file holds the index's tables; SqlError for a file of something else or of
  // a later schema.
  bool HasSchema();
  int64_t SchemaVersion();  // of a file that has the schema
  // The tables made, or brought to this version (the records kept), in its own transaction.
  void MakeSchema();

 private:
  sqlite3* db_ = nullptr;
};

// A change of the database: all of it or, when it is not committed (an error, a kill),
// none (SQLite's journal).
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) { db.Exec("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!committed_) sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    db_.Exec("COMMIT");
    committed_ = true;
  }

 private:
  Database& db_;
  bool committed_ = false;
};

// The first SQLite release with the trigram tokenizer.
inline constexpr int kFirstTrigramVersion = 3034000;

}  // namespace file_index

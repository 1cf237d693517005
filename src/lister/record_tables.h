// The lists as records for other programs: each program or disk a row of named fields,
// written as TSV, CSV or JSON (what --format gives). Text fields hold the catalogue's bytes
// in the PC's character set; every format writes them as UTF-8.
//
// TSV: a header line, then one record a line, fields parted by a tab; a backslash, tab,
// line feed, carriage return or NUL inside a field is written \\, \t, \n, \r or \0.
// CSV (RFC 4180): a header line, then one record a line, lines ended CR LF; a field holding
// a comma, a quote or any control code is quoted, a quote inside doubled.
// JSON: an array of objects, one record a line.
// Sizes and numbers are plain integers, dates YYYY-MM-DD; a program's disks are their
// indexes parted by blanks in TSV and CSV, an array of numbers in JSON.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "catalogue/records/records.h"
#include "lister/json.h"
#include "lister/record_format.h"
#include "lister/whole_catalogue.h"

namespace lister {

// Text that is UTF-8 already (the file index's real names, paths and descriptions), not the
// PC's: its bytes go out as they are, a control code other than a tab or a line end as its
// PC glyph (as the screen shows it; JSON escapes them all).
struct Utf8Text {
  std::string text;
  bool operator==(const Utf8Text&) const = default;
};
// No value (a date that is no day): empty in TSV and CSV, null in JSON.
using FieldValue =
    std::variant<std::monostate, int64_t, std::string, std::vector<int64_t>, Utf8Text>;

struct RecordTable {
  std::vector<std::string> columns;
  std::vector<std::vector<FieldValue>> rows;  // each as many values as columns
};

// number, name, file_name, extension, length, date, category (its path), disk_index and
// disk_name (of the first disk), disks, description, archive (the containing archive's
// program number, 0 for none).
RecordTable ProgramTable(const std::vector<records::ProgramRecord>& programs,
                         const WholeCatalogue& catalogue);
// index, name, serial (XXXX-XXXX), medium (as the list names it), capacity, free, used,
// programs (how many lie on the disk).
RecordTable DiskTable(const std::vector<records::DiskRecord>& disks,
                      const WholeCatalogue& catalogue);

// The date of a packed stamp as YYYY-MM-DD; nothing for a month or day that is none.
FieldValue StampDate(uint32_t stamp);
// The same with the time: YYYY-MM-DD HH:MM.
FieldValue StampDateTime(uint32_t stamp);
// The name of the disk with the index; nothing when it is not catalogued.
FieldValue DiskNameField(const WholeCatalogue& catalogue, int32_t index);

std::string TableText(const RecordTable& table, RecordFormat format);
// The rows alone as lines of fields parted by tabs, to be read and searched as they are: a
// backslash is itself, and a control code inside a field (a tab, a line end) its PC glyph.
std::string PlainRows(const RecordTable& table);
// One row as a JSON object of its named fields.
void WriteJsonRow(JsonWriter& json, const std::vector<std::string>& columns,
                  const std::vector<FieldValue>& row);

}  // namespace lister

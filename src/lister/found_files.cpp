/*
 * A pattern is looked up in the file index, the matches are laid out as a table, and the table
 * becomes text with a warning and an exit code for the caller to pass on.
 */
#include "lister/found_files.h"

namespace lister {
namespace {

constexpr int kNothingFound = 1, kUnreadable = 3;

}  // namespace

RecordTable FilesTable(const std::vector<file_index::Match>& matches, bool wayBack) {
  RecordTable table{{"disk", "index", "path", "size", "date", "description"}, {}};
  // The same flag adds three columns here and three fields to each row below; the two lists must
  // stay in step.
  if (wayBack) table.columns.insert(table.columns.end(), {"dos_path", "member", "attributes"});
  table.rows.reserve(matches.size());
  for (const file_index::Match& m : matches) {
    std::vector<FieldValue> row{
        m.disk.name,  int64_t{m.disk.index},        Utf8Text{m.entry.Path()},
        m.entry.size, StampDateTime(m.entry.stamp), Utf8Text{m.entry.description}};
    if (wayBack) row.insert(row.end(), {m.entry.dosPath, m.entry.member, int64_t{m.entry.attr}});
    table.rows.push_back(std::move(row));
  }
  return table;
}

FoundFiles WrittenFind(const std::string& pattern, std::optional<RecordFormat> format) {
  const file_index::Found found = file_index::Find(pattern);
  FoundFiles out;
  // A fault ends the search with no text at all, whereas a missing index only sets the warning and
  // goes on to the exit code by matches.
  if (found.fault) return {"", found.fault.text, kUnreadable};
  if (!found.present) {
    out.warning = "OPREZ!!! Katalog jos nema popisa datoteka (" + file_index::IndexFilePath() +
                  "): ZAVI ga puni kad upisuje disk (Alt+D).";
  }
  const RecordTable table = FilesTable(found.matches);
  out.text = format ? TableText(table, *format) : PlainRows(table);
  out.exitCode = found.matches.empty() ? kNothingFound : 0;
  return out;
}

}  // namespace lister

#include "lister/catalogue_export.h"

#include "lister/found_files.h"
#include "lister/json.h"
#include "lister/record_tables.h"

namespace lister {
namespace {

using category_tree::CategoryRecord;

// The category at position at with its subtree (the following records deeper than
// childLevel - 1); gives the position after the subtree. A record deeper than the level
// below its parent is its parent's child all the same, so that none is left out.
size_t WriteCategory(JsonWriter& json, const std::vector<CategoryRecord>& categories, size_t at,
                     int childLevel) {
  const CategoryRecord& c = categories[at];
  json.BeginObject();
  json.Member("id", c.id);
  json.Member("name", c.name);
  json.Member("programs", c.programCount);
  json.Member("length", c.totalLength);
  json.Key("children");
  json.BeginArray(true);
  size_t next = at + 1;
  while (next < categories.size() && categories[next].level >= childLevel) {
    next = WriteCategory(json, categories, next, categories[next].level + 1);
  }
  json.EndArray();
  json.EndObject();
  return next;
}

void WriteRows(JsonWriter& json, const RecordTable& table) {
  json.BeginArray(true);
  for (const auto& row : table.rows) WriteJsonRow(json, table.columns, row);
  json.EndArray();
}

}  // namespace

std::string CatalogueExport(const WholeCatalogue& catalogue, const std::string& catalogueName,
                            const file_index::Found* files) {
  JsonWriter json;
  json.BeginObject(true);
  json.Member("catalogue", catalogueName);
  json.Key("categories");
  if (catalogue.categories.empty()) {
    json.Null();
  } else {
    WriteCategory(json, catalogue.categories, 0, 0);  // the top level shares the root's 0
  }
  json.Key("disks");
  WriteRows(json, DiskTable(catalogue.disks, catalogue));
  json.Key("programs");
  RecordTable programs = ProgramTable(catalogue.programs, catalogue);
  programs.columns.push_back("category_id");
  for (size_t i = 0; i < programs.rows.size(); ++i) {
    programs.rows[i].emplace_back(std::in_place_type<int64_t>, catalogue.programs[i].category);
  }
  WriteRows(json, programs);
  if (files) {
    json.Key("files");
    if (files->present && !files->fault) {
      WriteRows(json, FilesTable(files->matches, true));
    } else {
      json.Null();
    }
  }
  json.EndObject();
  return json.Text();
}

}  // namespace lister

// The whole catalogue as one JSON document, for other programs (rarad --export):
//   {"catalogue": its name,
//    "categories": the tree from the root: {"id", "name", "programs", "length",
//                  "children": [...]}, or null without a category file,
//    "disks": the disks in index order, with the fields of the disk records (record_tables.h),
//    "programs": the programs in number order, with the fields of the program records and
//                "category_id", the id of their category in the tree,
//    "files": the file index's records by disk and path, with the fields of --find and the
//             way back to them (found_files.h), or null without an index}
// Each section is a member of its own, so that a reader of some of them reads on.
#pragma once

#include <string>

#include "file_index/file_index.h"
#include "lister/whole_catalogue.h"

namespace lister {

// files: the index's records (file_index::Everything); without them no "files" section.
std::string CatalogueExport(const WholeCatalogue& catalogue, const std::string& catalogueName,
                            const file_index::Found* files = nullptr);

}  // namespace lister

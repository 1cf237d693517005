// The whole catalogue as one JSON document, for other programs (rarad --export):
//   {"catalogue": its name,
//    "categories": the tree from the root: {"id", "name", "programs", "length",
//                  "children": [...]}, or null without a category file,
//    "disks": the disks in index order, with the fields of the disk records (record_tables.h),
//    "programs": the programs in number order, with the fields of the program records and
//                "category_id", the id of their category in the tree}
// Each section is a member of its own; the file index of the disks' files, once the
// catalogue keeps one, is one more ("files"), so that a reader of these four reads on.
#pragma once

#include <string>

#include "lister/whole_catalogue.h"

namespace lister {

std::string CatalogueExport(const WholeCatalogue& catalogue, const std::string& catalogueName);

}  // namespace lister

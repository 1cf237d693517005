// The forms in which the lister writes records for other programs (record_tables.h).
#pragma once

namespace lister {

enum class RecordFormat { kTsv, kCsv, kJson };

}  // namespace lister

/*
 * Reorders loaded programs by a key computed once per program, so that costly keys such as
 * upper-cased names are not rebuilt at every comparison of the sort.
 */
#include "lister/program_sort.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "entry_forms/record_texts.h"
#include "text/text.h"

namespace lister {
namespace {

// Each entry's key made once, then a stable sort of the keys with their positions.
template <class KeyOf>
void SortBy(std::vector<records::ProgramRecord>& entries, KeyOf keyOf) {
  using Key = decltype(keyOf(entries.front()));
  std::vector<std::pair<Key, size_t>> keyed;
  keyed.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) keyed.emplace_back(keyOf(entries[i]), i);
  // Compares keys alone; stability is what leaves programs with equal keys in load order.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<records::ProgramRecord> sorted;
  sorted.reserve(entries.size());
  // Each position occurs once in keyed, so no record is read after it was moved away.
  for (const auto& k : keyed) sorted.push_back(std::move(entries[k.second]));
  entries = std::move(sorted);
}

}  // namespace

void SortPrograms(std::vector<records::ProgramRecord>& entries, SortOrder order) {
  if (entries.empty()) return;
  switch (order) {
    case SortOrder::kName:
      return;
    case SortOrder::kFileName:
      // Pairs compare the name first, then the extension: A.COM comes before A.EXE, whatever their
      // case.
      return SortBy(entries, [](const records::ProgramRecord& p) {
        return std::pair(text::UpperText(p.fileName), text::UpperText(p.extension));
      });
    case SortOrder::kLength:
      return SortBy(entries, [](const records::ProgramRecord& p) { return p.length; });
    case SortOrder::kDate:
      // The date lies above the time in the stamp, year topmost, so comparing numbers compares
      // moments.
      return SortBy(entries, [](const records::ProgramRecord& p) { return p.stamp; });
    case SortOrder::kCategory: {
      std::map<uint16_t, std::string> names;  // one look-up per category, not per program
      return SortBy(entries, [&names](const records::ProgramRecord& p) {
        const auto id = static_cast<uint16_t>(p.category);
        auto found = names.find(id);
        if (found == names.end()) {
          found = names.emplace(id, text::UpperText(entry_forms::CategoryNameOf(id))).first;
        }
        // The id keeps categories of the same name apart instead of mixing their programs.
        return std::pair(found->second, id);
      });
    }
  }
}

}  // namespace lister

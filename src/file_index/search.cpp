// Searching the index. Each pattern chooses the query that finds its candidates through an
// index, and every candidate is then tested against the whole pattern here:
// - a wildcard whose leading letters (up to the first * or ?, or the first letter beyond
//   ASCII) are three or more, or that has no other run of three, takes the range of names
//   that begin with them (the names' index compares ASCII letters without their case);
// - else a wildcard with runs of three or more characters between its * and ? asks the
//   trigram index for names that hold each of them;
// - words ask the trigram index for the records whose name or description holds the longest
//   word of three or more characters (of a word with "\", the longest part between them),
//   and take the records below each of them too (their directory holds it);
// - only what has no run of three (*.C, words of two letters) reads every record.
#include <algorithm>
#include <functional>
#include <unordered_set>

#include "archive_readers/archive.h"
#include "file_index/stored.h"
#include "platform/core/codepage.h"
#include "platform/core/utf8.h"
#include "platform/dos/host_text.h"

namespace file_index {
namespace {

constexpr size_t kTrigram = 3;

// The characters of a text: UTF-8 as it is, anything else in the media's code page.
std::u32string CodePoints(std::string_view text) {
  std::u32string out;
  if (!dos::ForEachUtf8(text, [&](char32_t c) { out += c; })) {
    for (unsigned char c : text) out += c < 0x80 ? c : core::MediaToUnicode(c);
  }
  return out;
}

// A capital of the Latin, Greek and Cyrillic alphabets as its small letter (the letters the
// trigram index folds; the others stay as they are).
char32_t Folded(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;  // Latin-1, not the multiplication sign
  const bool even = c % 2 == 0;
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
    return even ? c + 1 : c;
  }
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return even ? c : c + 1;
  if (c == 0x178) return 0xFF;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

std::u32string Folded(std::string_view text) {
  std::u32string out = CodePoints(text);
  std::transform(out.begin(), out.end(), out.begin(), [](char32_t c) { return Folded(c); });
  return out;
}

// Whether text holds the folded word: most names are ASCII, and are looked through as
// they are rather than made into characters first (a search tests thousands of them).
bool Holds(std::string_view text, const std::u32string& word) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char c, char32_t w) {
             return Folded(static_cast<char32_t>(c)) == w;
           }) != text.end();
  }
  return Folded(text).find(word) != std::u32string::npos;
}

std::string Utf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) core::AppendUtf8(out, c);
  return out;
}

// * any characters, ? one; both folded.
bool WildcardMatches(std::u32string_view pattern, std::u32string_view name) {
  size_t p = 0, n = 0, star = std::u32string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      resume = n;
    } else if (star != std::u32string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

// A phrase of the trigram index: the text quoted, its quotes doubled.
std::string Phrase(const std::u32string& text) {
  std::string quoted = "\"";
  for (char c : Utf8(text)) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string AllOf(const std::vector<std::u32string>& terms) {
  std::string query;
  for (const std::u32string& t : terms) query += (query.empty() ? "" : " AND ") + Phrase(t);
  return query;
}

// The parts of text between the separators, empty ones left out.
std::vector<std::u32string> Split(const std::u32string& text, std::u32string_view separators) {
  std::vector<std::u32string> parts;
  for (size_t at = 0; at < text.size();) {
    size_t end = std::min(text.find_first_of(separators, at), text.size());
    if (end > at) parts.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

std::vector<std::u32string> Trigrammed(std::vector<std::u32string> parts) {
  std::erase_if(parts, [](const std::u32string& p) { return p.size() < kTrigram; });
  return parts;
}

// The candidates' query and what each candidate must pass (looking at its row's columns,
// kEntryColumns, before its entry is made).
struct Plan {
  std::string sql;
  std::vector<std::string> texts;  // its parameters, from ?1
  std::function<bool(const Statement& row)> passes;
  // The records below each one found (in a directory, an archive) are candidates too; an
  // index file of version 1 has them in its trigram index already.
  bool below = false;
};

constexpr int kDirColumn = 2, kNameColumn = 3, kMemberColumn = 5, kAttrColumn = 8,
              kDescriptionColumn = 9;

// Whether records may lie below the row's: a directory's, or an archive's on the disk.
bool HoldsRecords(const Statement& row) {
  return (row.Int(kAttrColumn) & dos::kDirectory) != 0 ||
         (row.Text(kMemberColumn).empty() &&
          archive_readers::ArchiveKindOf(row.Text(kNameColumn)) != panel::ArchiveKind::kNone);
}

Plan WildcardPlan(std::string_view pattern) {
  const std::u32string folded = Folded(pattern);
  Plan plan{std::string("SELECT ") + kEntryColumns + " FROM entries e",
            {},
            [folded](const Statement& row) {
              return WildcardMatches(folded, Folded(row.Text(kNameColumn)));
            }};
  std::string lead;  // the leading ASCII letters, as the names' index folds them
  for (char32_t c : folded) {
    if (c == U'*' || c == U'?' || c >= 0x80) break;
    lead += static_cast<char>(c);
  }
  const std::vector<std::u32string> runs = Trigrammed(Split(folded, U"*?"));
  if (lead.size() >= kTrigram || (runs.empty() && !lead.empty())) {
    std::string next = lead;
    ++next.back();  // the range ends before the names that begin with the next text
    plan.sql += " WHERE e.name >= ?1 AND e.name < ?2";
    plan.texts = {lead, next};
  } else if (!runs.empty()) {
    plan.sql = std::string("SELECT ") + kEntryColumns +
               " FROM names JOIN entries e ON e.id = names.rowid WHERE names MATCH ?1";
    plan.texts = {"{name} : (" + AllOf(runs) + ")"};
  }
  return plan;
}

Plan WordsPlan(std::string_view pattern) {
  const std::vector<std::u32string> words = Split(Folded(pattern), U" \t");
  Plan plan{std::string("SELECT ") + kEntryColumns + " FROM entries e",
            {},
            [words](const Statement& row) {
              const std::string path = row.Text(kDirColumn) + row.Text(kNameColumn);
              const std::string about = row.Text(kDescriptionColumn);
              return std::all_of(words.begin(), words.end(), [&](const std::u32string& w) {
                return Holds(path, w) || Holds(about, w);
              });
            }};
  std::vector<std::u32string> terms;
  for (const std::u32string& w : words) {
    for (std::u32string& part : Trigrammed(Split(w, U"\\"))) terms.push_back(std::move(part));
  }
  if (terms.empty()) return plan;
  // The candidates of one word (the longest): those whose name or description holds it and
  // those below them (in a directory or an archive whose name holds it). The other words
  // may lie in either.
  const std::u32string& longest = *std::max_element(
      terms.begin(), terms.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
  plan.sql = std::string("SELECT ") + kEntryColumns +
             " FROM names JOIN entries e ON e.id = names.rowid WHERE names MATCH ?1";
  plan.below = true;
  plan.texts = {Phrase(longest)};
  return plan;
}

constexpr size_t kStopEvery = 256;  // rows read between the questions whether to stop

Found Run(const Plan& plan, size_t limit, const std::function<bool()>& stop) {
  Found found;
  const Read read = ReadIndex([&](Database& db, const Agreeing& agreeing) {
    const bool below = plan.below && db.SchemaVersion() >= 2;
    std::unordered_set<int64_t> seen;                      // a record comes once
    std::vector<std::pair<int64_t, std::string>> holding;  // disk, path with its "\"
    size_t rowsRead = 0;
    // Every match is counted; the first limit are kept. False once stop says so.
    auto take = [&](Statement& rows, bool first) {
      for (; rows.Step(); ++rowsRead) {
        if (stop && rowsRead % kStopEvery == 0 && stop()) {
          found.stopped = true;
          return false;
        }
        auto disk = agreeing.find(static_cast<int32_t>(rows.Int(1)));
        if (disk == agreeing.end() || (below && !seen.insert(rows.Int(0)).second)) continue;
        if (below && first && HoldsRecords(rows)) {
          holding.emplace_back(rows.Int(1), rows.Text(kDirColumn) + rows.Text(kNameColumn) + "\\");
        }
        if (plan.passes && !plan.passes(rows)) continue;
        ++found.count;
        if (limit == 0 || found.matches.size() < limit) {
          found.matches.push_back({disk->second.disk, EntryOfRow(rows), disk->second.drive});
        }
      }
      return true;
    };
    Statement rows(db.Handle(), plan.sql);
    for (size_t i = 0; i < plan.texts.size(); ++i)
      rows.Bind(static_cast<int>(i) + 1, plan.texts[i]);
    if (!take(rows, true)) return;
    // The directories that begin with the path: those below it at every level.
    Statement inside(db.Handle(), std::string("SELECT ") + kEntryColumns +
                                      " FROM entries e WHERE e.disk = ?1 AND e.dir >= ?2 "
                                      "AND e.dir < ?3");
    for (const auto& [disk, path] : holding) {
      inside.Bind(1, disk).Bind(2, path).Bind(3, path.substr(0, path.size() - 1) + "]");
      if (!take(inside, false)) return;
      inside.Reset();
    }
  });
  found.present = read.present;
  found.fault = read.fault;
  // By disk, then path: each path made once, not at every comparison.
  std::vector<std::pair<std::string, size_t>> order;
  order.reserve(found.matches.size());
  for (size_t i = 0; i < found.matches.size(); ++i)
    order.emplace_back(found.matches[i].entry.Path(), i);
  std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    const int32_t da = found.matches[a.second].disk.index, db = found.matches[b.second].disk.index;
    return da != db ? da < db : a < b;
  });
  std::vector<Match> sorted;
  sorted.reserve(order.size());
  for (const auto& [path, i] : order) sorted.push_back(std::move(found.matches[i]));
  found.matches = std::move(sorted);
  return found;
}

}  // namespace

bool IsWildcard(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

Found Find(std::string_view pattern, size_t limit, const std::function<bool()>& stop) {
  return Run(IsWildcard(pattern) ? WildcardPlan(pattern) : WordsPlan(pattern), limit, stop);
}

Found Everything() {
  return Run({std::string("SELECT ") + kEntryColumns + " FROM entries e", {}, {}}, 0, {});
}

}  // namespace file_index

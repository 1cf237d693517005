/*
 * Programs become copies, copies become groups, and the groups become lines for screen or print, a
 * total, or records. The output functions keep the order of the groups and look disk names up by
 * index, so the groups and the catalogue passed with them must come from the same load. Each copy
 * must have at least one disk, because grouping and output both read the first one directly.
 */
#include "lister/duplicates.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "entry_forms/record_texts.h"
#include "lister/program_rows.h"
#include "text/text.h"

namespace lister {
namespace {

std::string DiskNameOf(const WholeCatalogue& catalogue, int32_t index) {
  const records::DiskRecord* disk = catalogue.Disk(index);
  return disk ? disk->name : kDiskNotEntered;
}

// The fields stand in the order of kCopyColumns, and both the tables and the JSON pair them by
// position, so a change here needs the same change there.
std::vector<FieldValue> CopyFields(const Copy& copy, const WholeCatalogue& catalogue) {
  return {int64_t{copy.disks.front()}, DiskNameField(catalogue, copy.disks.front()),
          std::vector<int64_t>(copy.disks.begin(), copy.disks.end()), int64_t{copy.program},
          copy.programName};
}

const std::vector<std::string> kCopyColumns = {"disk_index", "disk_name", "disks", "program",
                                               "program_name"};

}  // namespace

std::vector<Copy> ProgramCopies(const WholeCatalogue& catalogue) {
  std::vector<Copy> copies;
  copies.reserve(catalogue.programs.size());
  for (const records::ProgramRecord& p : catalogue.programs) {
    copies.push_back({p.fileName.empty() ? p.name : entry_forms::ProgramFileText(p), p.length,
                      catalogue.DisksOf(p), p.number, p.name});
  }
  return copies;
}

// The key is the upper-cased name with the length, so Edit.exe and EDIT.EXE of 500 bytes meet
// under one key, while another length makes another key. The map's order becomes the order of the
// groups.
std::vector<DuplicateGroup> FindDuplicates(std::vector<Copy> copies) {
  std::map<std::pair<std::string, int32_t>, std::vector<Copy>> byKey;
  for (Copy& copy : copies) {
    byKey[{text::UpperText(copy.name), copy.length}].push_back(std::move(copy));
  }
  std::vector<DuplicateGroup> groups;
  for (auto& [key, same] : byKey) {
    std::sort(same.begin(), same.end(), [](const Copy& a, const Copy& b) {
      return std::tie(a.disks.front(), a.program) < std::tie(b.disks.front(), b.program);
    });
    // After the sort, equal ends mean that all copies between them have that first disk too. First
    // disks 2, 2, 5 make a group; 4, 4 do not, nor does a lone copy, which is both front and back.
    // A copy's further disks do not count.
    if (same.front().disks.front() == same.back().disks.front()) continue;  // one disk
    // Braced initialisers are evaluated from left to right, so the name is copied before the
    // vector is moved away.
    groups.push_back({same.front().name, key.second, std::move(same)});
  }
  return groups;
}

std::string DuplicateHeadings(char bar) {
  return text::SpacePaddedRight("Ime datoteke (programa)", 31) + bar +
         text::SpacePaddedLeft("Duzina", 11) + " " + bar + " Kopija: disk, program";
}

// A group gives 1 + copies.size() lines; the duplicates screen counts on this to tell group lines
// from copy lines.
std::vector<std::string> DuplicateLines(const std::vector<DuplicateGroup>& groups,
                                        const WholeCatalogue& catalogue, char bar) {
  std::vector<std::string> lines;
  for (const DuplicateGroup& g : groups) {
    lines.push_back(text::SpacePaddedRight(g.name, 31) + bar +
                    text::SpacePaddedLeft(text::GroupedNumberText(g.length), 11) + " " + bar +
                    " kopija: " + std::to_string(g.copies.size()));
    for (const Copy& c : g.copies) {
      const int32_t disk = c.disks.front();
      // 8 + 5 + 1 + 30 characters put this bar in column 45, right under the second bar of the
      // group line (31 + 1 + 11 + 1 before it), as long as the texts fit their widths.
      lines.push_back("   disk " + text::SpacePaddedLeft(text::NumberText(disk), 5) + " " +
                      text::SpacePaddedRight(DiskNameOf(catalogue, disk), 30) + bar + " program " +
                      text::SpacePaddedLeft(text::NumberText(c.program), 5) + " " + c.programName);
    }
  }
  return lines;
}

std::string DuplicateTotalText(const std::vector<DuplicateGroup>& groups) {
  size_t copies = 0;
  for (const DuplicateGroup& g : groups) copies += g.copies.size();
  return "BROJ GRUPA: " + std::to_string(groups.size()) +
         ", BROJ KOPIJA: " + std::to_string(copies);
}

PrintedList DuplicatePrintout(const std::vector<DuplicateGroup>& groups,
                              const WholeCatalogue& catalogue, const std::string& catalogueName,
                              const std::string& date) {
  return {catalogueName,
          "Lista duplikata",
          date,
          DuplicateHeadings(kPrintBar),
          DuplicateLines(groups, catalogue, kPrintBar),
          DuplicateTotalText(groups)};
}

std::string DuplicateRecords(const std::vector<DuplicateGroup>& groups,
                             const WholeCatalogue& catalogue, RecordFormat format) {
  if (format != RecordFormat::kJson) {
    RecordTable table{{"group", "name", "length"}, {}};
    // Three group columns, then the five of a copy; the rows below are put together in the same
    // two steps.
    table.columns.insert(table.columns.end(), kCopyColumns.begin(), kCopyColumns.end());
    for (size_t g = 0; g < groups.size(); ++g) {
      for (const Copy& c : groups[g].copies) {
        std::vector<FieldValue> row = {static_cast<int64_t>(g + 1), groups[g].name,
                                       int64_t{groups[g].length}};
        for (FieldValue& v : CopyFields(c, catalogue)) row.push_back(std::move(v));
        table.rows.push_back(std::move(row));
      }
    }
    return TableText(table, format);
  }
  JsonWriter json;
  // The outer array asks for line breaks, so each group starts on its own line; without groups the
  // text is [] and a line feed.
  json.BeginArray(true);
  for (const DuplicateGroup& g : groups) {
    json.BeginObject();
    json.Member("name", g.name);
    json.Member("length", g.length);
    json.Key("copies");
    json.BeginArray();
    for (const Copy& c : g.copies) WriteJsonRow(json, kCopyColumns, CopyFields(c, catalogue));
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
  return json.Text();
}

}  // namespace lister

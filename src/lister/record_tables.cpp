/*
 * Builds tables of typed fields from programs and disks and writes them out as text. ProgramTable
 * and DiskTable fill the rows; TableText then sends them through Lines with the field writer of
 * TSV or CSV, or through JsonWriter. The text writers share PlainField, which yields a field's
 * bytes and also picks how those bytes become UTF-8. Escaping is decided on the bytes before that
 * conversion. A field without a value stays distinct until the writing, where JSON makes it null
 * and the others leave it empty.
 */
#include "lister/record_tables.h"

#include <cstdio>

#include "platform/core/cp437.h"
#include "platform/core/utf8.h"
#include "text/text.h"

namespace lister {
namespace {

// A byte of the PC's text as UTF-8, a control code as itself (not its glyph).
void AppendUtf8Byte(std::string& out, char c) {
  // Unsigned, because a plain char may be negative from 0x80 up and would then pass the test below
  // as ASCII.
  const auto code = static_cast<uint8_t>(c);
  if (code < 0x7F) {
    out += c;
  } else {
    core::AppendUtf8(out, core::Cp437ToUnicode(code));
  }
}

// A byte of UTF-8 text as it is, a control code other than a tab or a line end as its PC
// glyph.
void AppendUtf8TextByte(std::string& out, char c) {
  const auto code = static_cast<uint8_t>(c);
  if ((code < 0x20 && c != '\t' && c != '\n' && c != '\r') || code == 0x7F) {
    core::AppendUtf8(out, core::Cp437ToUnicode(code));
  } else {
    // Bytes of a multi-byte character are 0x80 or more, so they pass through here one by one and
    // stay whole.
    out += c;
  }
}

using AppendByte = void (*)(std::string& out, char c);

// The field as text: numbers in digits, lists parted by blanks (made in scratch); append
// writes each of its bytes.
std::string_view PlainField(const FieldValue& value, std::string& scratch, AppendByte& append) {
  // Set before any return, since the callers start with an uninitialised pointer.
  append = std::holds_alternative<Utf8Text>(value) ? AppendUtf8TextByte : AppendUtf8Byte;
  // The view points into value or scratch, so both must stay alive and unchanged while it is read.
  if (const auto* u = std::get_if<Utf8Text>(&value)) return u->text;
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  // For a field without a value neither branch below applies, and the empty scratch is the result.
  scratch.clear();
  if (const auto* n = std::get_if<int64_t>(&value)) scratch = std::to_string(*n);
  if (const auto* list = std::get_if<std::vector<int64_t>>(&value)) {
    // The blank goes before every number but the first: 3 and 7 become "3 7".
    for (int64_t n : *list) scratch += (scratch.empty() ? "" : " ") + std::to_string(n);
  }
  return scratch;
}

void AppendTsvField(std::string& out, const FieldValue& value) {
  std::string scratch;
  AppendByte append;
  for (char c : PlainField(value, scratch, append)) {
    switch (c) {
      // Doubled so that a backslash followed by t in the text is not read back as a tab.
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        append(out, c);
    }
  }
}

void AppendPlainField(std::string& out, const FieldValue& value) {
  std::string scratch;
  AppendByte append;
  for (char c : PlainField(value, scratch, append)) {
    const auto code = static_cast<uint8_t>(c);
    if (code < 0x20 || code == 0x7F) {
      // A raw tab or line end here would look like the end of a field or row, as this form has no
      // escapes.
      core::AppendUtf8(out, core::Cp437ToUnicode(code));
    } else {
      append(out, c);
    }
  }
}

void AppendCsvField(std::string& out, const FieldValue& value) {
  std::string scratch;
  AppendByte append;
  const std::string_view text = PlainField(value, scratch, append);
  bool quote = false;
  // The whole text is looked through first, because the opening quote has to be written before it.
  // The cast keeps bytes from 0x80 up from counting as control codes where char is signed.
  for (char c : text) quote = quote || c == ',' || c == '"' || static_cast<uint8_t>(c) < 0x20;
  if (quote) out += '"';
  for (char c : text) {
    // The text 5" becomes "5""" with its outer quotes.
    if (c == '"') out += '"';
    append(out, c);
  }
  if (quote) out += '"';
}

void WriteJsonValue(JsonWriter& json, const FieldValue& value) {
  if (const auto* n = std::get_if<int64_t>(&value)) {
    json.Number(*n);
  } else if (const auto* s = std::get_if<std::string>(&value)) {
    json.String(*s);
  } else if (const auto* u = std::get_if<Utf8Text>(&value)) {
    json.Utf8String(u->text);
  } else if (const auto* list = std::get_if<std::vector<int64_t>>(&value)) {
    json.BeginArray();
    for (int64_t element : *list) json.Number(element);
    json.EndArray();
  } else {
    json.Null();
  }
}

template <class AppendField>
std::string Lines(const RecordTable& table, const char* fieldEnd, const char* lineEnd,
                  AppendField append, bool header = true) {
  std::string out;
  // The separator goes between fields and the line end after every line, the last one included.
  // Column names are written as they are, without the escaping that values get.
  auto line = [&](const auto& fields, auto field) {
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out += fieldEnd;
      field(fields[i]);
    }
    out += lineEnd;
  };
  if (header) line(table.columns, [&](const std::string& name) { out += name; });
  for (const auto& row : table.rows) line(row, [&](const FieldValue& v) { append(out, v); });
  return out;
}

std::string SerialText(uint32_t serial) {
  char text[16];
  // 0x1234ABCD gives 1234-ABCD; the zeros in the format keep both halves four digits long.
  std::snprintf(text, sizeof text, "%04X-%04X", serial >> 16, serial & 0xFFFF);
  return text;
}

}  // namespace

FieldValue DiskNameField(const WholeCatalogue& catalogue, int32_t index) {
  const records::DiskRecord* disk = catalogue.Disk(index);
  // The empty braces make the variant's first alternative, no value, which differs from a disk
  // whose name is an empty text.
  if (disk == nullptr) return {};
  return disk->name;
}

FieldValue StampDate(uint32_t stamp) {
  const unsigned date = stamp >> 16;
  // The upper half of the stamp holds years since 1980 in its top seven bits, then four bits of
  // month and five of day. 0x5862 gives 44, 3 and 2, so 2024-03-02.
  const unsigned year = 1980 + (date >> 9), month = date >> 5 & 15, day = date & 31;
  // A stamp of 0 has month 0 and ends here without a value.
  if (month < 1 || month > 12 || day < 1) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", year, month, day);
  return std::string(text);
}

FieldValue StampDateTime(uint32_t stamp) {
  FieldValue date = StampDate(stamp);
  // Without a date there is no text to extend, and the empty value is returned as it is.
  if (auto* text = std::get_if<std::string>(&date)) {
    char time[8];
    // Hours are bits 11 to 15 and minutes bits 5 to 10; the five bits below are not shown. A lower
    // half of 0x6D20 gives 13:41. The masks allow two digits each, so the text fits the buffer.
    std::snprintf(time, sizeof time, " %02u:%02u", stamp >> 11 & 31, stamp >> 5 & 63);
    *text += time;
  }
  return date;
}

RecordTable ProgramTable(const std::vector<records::ProgramRecord>& programs,
                         const WholeCatalogue& catalogue) {
  // Values are matched to these names by position alone, so a column added or moved here needs the
  // same change in the row below.
  RecordTable table{{"number", "name", "file_name", "extension", "length", "date", "category",
                     "disk_index", "disk_name", "disks", "description", "archive"},
                    {}};
  table.rows.reserve(programs.size());
  for (const records::ProgramRecord& p : programs) {
    std::vector<int64_t> disks;
    // Widened one by one, as the field type holds lists of 64-bit numbers only.
    for (int32_t d : catalogue.DisksOf(p)) disks.push_back(d);
    table.rows.push_back({int64_t{p.number}, p.name, p.fileName, p.extension, int64_t{p.length},
                          StampDate(p.stamp), catalogue.CategoryPath(p.category),
                          int64_t{p.firstDisk}, DiskNameField(catalogue, p.firstDisk),
                          std::move(disks), p.description, int64_t{p.archive}});
  }
  return table;
}

RecordTable DiskTable(const std::vector<records::DiskRecord>& disks,
                      const WholeCatalogue& catalogue) {
  RecordTable table{{"index", "name", "serial", "medium", "capacity", "free", "used", "programs"},
                    {}};
  table.rows.reserve(disks.size());
  for (const records::DiskRecord& d : disks) {
    // In the same order as the columns above. The int64_t braces pick the variant's number
    // alternative and do not compile if the conversion could lose a value.
    table.rows.push_back({int64_t{d.index}, d.name, SerialText(d.serial),
                          text::DiskKindName(d.medium), int64_t{d.totalBytes}, int64_t{d.freeBytes},
                          records::UsedBytes(d), catalogue.ProgramsOn(d.index)});
  }
  return table;
}

void WriteJsonRow(JsonWriter& json, const std::vector<std::string>& columns,
                  const std::vector<FieldValue>& row) {
  json.BeginObject();
  // Stops at the shorter of the two, so neither is read past its end if their lengths differ.
  for (size_t i = 0; i < columns.size() && i < row.size(); ++i) {
    json.Key(columns[i]);
    WriteJsonValue(json, row[i]);
  }
  json.EndObject();
}

std::string PlainRows(const RecordTable& table) {
  // No header line: the rows are meant to be searched, and column names would turn up as matches.
  return Lines(table, "\t", "\n", AppendPlainField, false);
}

std::string TableText(const RecordTable& table, RecordFormat format) {
  switch (format) {
    case RecordFormat::kTsv:
      return Lines(table, "\t", "\n", AppendTsvField);
    case RecordFormat::kCsv:
      return Lines(table, ",", "\r\n", AppendCsvField);
    // Leaves the switch for the code below, because JSON needs a writer with nesting where the
    // other two need just separators.
    case RecordFormat::kJson:
      break;
  }
  JsonWriter json;
  json.BeginArray(true);
  for (const auto& row : table.rows) WriteJsonRow(json, table.columns, row);
  json.EndArray();
  return json.Text();
}

}  // namespace lister

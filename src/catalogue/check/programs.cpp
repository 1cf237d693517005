// The program file: texts, the first disk, the disk count, the category, the date, the
// length, unique numbers in ascending order, and the archive a program lies in.
#include <set>

#include "catalogue/check/analysis.h"
#include "catalogue/records/store.h"
#include "catalogue/session/recordbytes.h"
#include "text/text.h"

namespace check {
namespace {

constexpr const char* kExtension = ".CSP";

std::string Hex(uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Filled from the last digit back, so the text has 8 digits whatever the value: 26 gives
  // 0000001A.
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kDigits[value & 15];
  return text;
}

int DaysIn(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12, as it picks from the table. 2000 is a leap year, but 2100, which a
  // DOS date can reach, is not.
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// A packed DOS date and time with each part brought within its range (day within its
// month, seconds at most 58). 0, a program without a date (an empty tree), stays.
uint32_t MendedStamp(uint32_t stamp) {
  if (stamp == 0) return 0;
  const uint32_t date = stamp >> 16, time = stamp & 0xFFFF;
  // The 7 bits of the year, counted from 1980, hold 0 to 127 and all are valid, so the year is not
  // clamped. The month is mended before the day, whose limit depends on it: 30 February 1990
  // becomes the 28th.
  const int year = static_cast<int>(date >> 9);
  const int month = std::clamp(static_cast<int>((date >> 5) & 15), 1, 12);
  const int day = std::clamp(static_cast<int>(date & 31), 1, DaysIn(month, 1980 + year));
  // A time with all its bits set, 31:63 with 31 half seconds, becomes 23:59:58.
  const uint32_t hour = std::min(time >> 11, 23u), minute = std::min((time >> 5) & 63, 59u),
                 halfSeconds = std::min(time & 31, 29u);
  return (static_cast<uint32_t>(year << 9 | month << 5 | day) << 16) |
         (hour << 11 | minute << 5 | halfSeconds);
}

void CheckTexts(const uint8_t* stored, records::ProgramRecord& p, const std::string& place,
                Analysis& a) {
  using namespace records;
  CheckText(stored + kProgramNameAt, kProgramNameCapacity, true, "ime", place, p.name, kExtension,
            a);
  CheckText(stored + kProgramFileNameAt, kProgramFileNameCapacity, true, "ime datoteke", place,
            p.fileName, kExtension, a);
  CheckText(stored + kProgramExtensionAt, kProgramExtensionCapacity, true, "nastavak", place,
            p.extension, kExtension, a);
  CheckText(stored + kProgramDescriptionAt, kProgramDescriptionCapacity, false, "opis", place,
            p.description, kExtension, a);
}

void CheckFields(records::ProgramRecord& p, const std::string& place,
                 const std::set<uint16_t>& categories, Analysis& a) {
  if (p.firstDisk < 0 || p.firstDisk > records::kMaxKey) {
    a.Add(place + ": prvi disk " + text::NumberText(p.firstDisk) + " nije od 0 do 32767",
          "postavljen na 0 (nijedan disk)", kExtension);
    p.firstDisk = 0;
  }
  // Only 0 is mended here; whether the count fits the links is seen in CheckDiskCounts, once the
  // links are mended.
  if (p.diskCount == 0) {
    a.Add(place + ": broj diskova je 0", "postavljen na 1", kExtension);
    p.diskCount = 1;
  }
  // Ids are compared as unsigned 16-bit, the type CheckIds gives them.
  if (!categories.contains(static_cast<uint16_t>(p.category))) {
    a.Add(place + ": vrsta " + text::NumberText(static_cast<uint16_t>(p.category)) + " ne postoji",
          std::string("program premjesten u ") + category_tree::kRootName, kExtension);
    p.category = 0;
  }
  if (const uint32_t stamp = MendedStamp(p.stamp); stamp != p.stamp) {
    a.Add(place + ": datum " + Hex(p.stamp) + "h nije DOS datum",
          "postavljen na " + text::StampText(stamp), kExtension);
    p.stamp = stamp;
  }
  CheckSize(p.length, "duzina", place, kExtension, a);
}

// The numbers that links and archives name: the keys a damaged program may have had.
std::set<int32_t> NamedNumbers(const RawCatalogue& raw) {
  std::set<int32_t> named;
  CollectField(raw.linkIndex, records::kLinkIndexProgramAt, named);
  CollectField(raw.programs, records::kProgramArchiveAt, named);
  // Archive 0 means no archive, so it names no program.
  named.erase(0);
  return named;
}

void CheckArchives(Analysis& a) {
  // The numbers are taken after renewal, so an archive must name a number some program now has; 0
  // stays.
  std::set<int32_t> numbers;
  for (const records::ProgramRecord& p : a.mended.programs) numbers.insert(p.number);
  for (size_t i = 0; i < a.mended.programs.size(); ++i) {
    records::ProgramRecord& p = a.mended.programs[i];
    if (p.archive == 0 || numbers.contains(p.archive)) continue;
    a.Add(a.programPlaces[i] + ": arhiva " + text::NumberText(p.archive) + " nije upisani program",
          "postavljena na 0", kExtension);
    p.archive = 0;
  }
}

}  // namespace

std::vector<std::pair<int32_t, int32_t>> CheckPrograms(const RawCatalogue& raw, Analysis& a) {
  const RawFile& file = raw.programs;
  CheckTail(file, a);
  // 0 is put in by hand, so the root holds good even when there is no category file; programs in
  // other categories are then moved to it.
  std::set<uint16_t> categories{0};
  for (const category_tree::CategoryRecord& c : a.mended.categories) categories.insert(c.id);
  std::vector<int32_t> numbers;
  for (size_t i = 0; i < file.Count(); ++i) {
    records::ProgramRecord p;
    records::Decode(file.At(i), p);
    a.programPlaces.push_back(RecordPlace(kExtension, i) + " (program \"" + Shown(p.name) + "\")");
    CheckTexts(file.At(i), p, a.programPlaces.back(), a);
    CheckFields(p, a.programPlaces.back(), categories, a);
    numbers.push_back(p.number);
    a.mended.programs.push_back(std::move(p));
  }

  const KeySpace space{.max = records::kMaxKey, .named = NamedNumbers(raw), .ordered = true};
  const auto renewed = RenewKeys(numbers, space, "broj", a.programPlaces, kExtension, a);
  std::vector<std::pair<int32_t, int32_t>> shared;
  std::vector<int32_t> kept;
  for (size_t i = 0; i < numbers.size(); ++i) {
    a.mended.programs[i].number = numbers[i];
    if (!renewed[i]) {
      kept.push_back(numbers[i]);
    } else if (*renewed[i] >= 1 && *renewed[i] <= records::kMaxKey) {
      // Only an old number in range is passed on to CheckLinks. A block under a number out of
      // range, say -3, finds no program there and is dropped.
      shared.emplace_back(*renewed[i], numbers[i]);
    }
  }
  CheckArchives(a);
  // Only numbers that were kept show whether the file was out of order; a record out of order
  // because of its new number is sorted below without this finding.
  if (!Ascending(kept)) {
    a.Add(FileName(kExtension) + ": programi nisu poredani po broju", "poredani", kExtension);
  }
  // The places are passed too, because CheckDiskCounts pairs programPlaces[i] with programs[i]
  // after the sort.
  if (SortByKey(a.mended.programs, &a.programPlaces,
                [](const records::ProgramRecord& p) { return p.number; })) {
    a.mended.changed.insert(kExtension);
  }
  return shared;
}

}  // namespace check

#include "platform/dos/iso/records.h"

#include <ctime>

#include "platform/core/utf8.h"
#include "platform/dos/stamp.h"

namespace dos::iso {
namespace {

// Days from 1970-01-01 to the first of a month (1-12) of the proleptic Gregorian calendar;
// arithmetic instead of timegm, which a listing would call for every record.
int64_t DaysToMonth(int64_t year, int month) {
  year -= month <= 2;
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t yearOfEra = year - era * 400;
  int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5;
  return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear - 719468;
}

// The moment the record was made, in the local time of this machine (as Linux lists it):
// the writer's local time less its offset from GMT. Fields out of their range carry over
// into the next, as with timegm.
uint32_t StampOfDate(const uint8_t* d) {
  int64_t months = int64_t{d[1]} - 1;
  int64_t year = 1900 + d[0] + (months >= 0 ? months / 12 : -1);
  int month = static_cast<int>(months >= 0 ? months % 12 : 11) + 1;
  int64_t days = DaysToMonth(year, month) + d[2] - 1;
  int64_t seconds = ((days * 24 + d[3]) * 60 + d[4]) * 60 + d[5];
  int offset = static_cast<int8_t>(d[6]);
  return StampFromTime(static_cast<time_t>(seconds - offset * 15 * 60));
}

// The identifier without a version: the digits after its last ";".
std::string_view WithoutVersion(std::string_view name) {
  size_t semi = name.rfind(';');
  if (semi == std::string_view::npos) return name;
  for (char c : name.substr(semi + 1)) {
    if (c < '0' || c > '9') return name;
  }
  return name.substr(0, semi);
}

std::string WithoutFinalDots(std::string_view name) {
  while (name.size() > 1 && name.back() == '.') name.remove_suffix(1);
  return std::string(name);
}

}  // namespace

bool ReadRecord(const uint8_t* p, size_t avail, Record& r) {
  if (avail <= kRecIdLengthAt || p[kRecLengthAt] == 0) return false;
  r.length = p[kRecLengthAt];
  size_t idLength = p[kRecIdLengthAt];
  size_t used = kRecIdAt + idLength + (idLength % 2 == 0 ? 1 : 0);
  if (r.length > avail || idLength == 0 || kRecIdAt + idLength > r.length) return false;
  r.attrBlocks = p[kRecAttrBlocksAt];
  r.extent = core::GetU32(p + kRecExtentAt);
  r.size = core::GetU32(p + kRecSizeAt);
  r.flags = p[kRecFlagsAt];
  r.stamp = StampOfDate(p + kRecDateAt);
  r.id = std::string_view(reinterpret_cast<const char*>(p + kRecIdAt), idLength);
  r.systemUse = p + (used < r.length ? used : r.length);
  r.systemUseBytes = used < r.length ? r.length - used : 0;
  return true;
}

std::string PlainName(std::string_view id) {
  std::string name = WithoutFinalDots(WithoutVersion(id));
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

std::string JolietName(std::string_view id) {
  std::u16string units;
  for (size_t i = 0; i + 1 < id.size(); i += 2) {
    units +=
        static_cast<char16_t>(static_cast<uint8_t>(id[i]) << 8 | static_cast<uint8_t>(id[i + 1]));
  }
  return WithoutFinalDots(WithoutVersion(core::Utf16ToUtf8(units)));
}

}  // namespace dos::iso

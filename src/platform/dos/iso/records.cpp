#include "platform/dos/iso/records.h"

#include <ctime>

#include "platform/core/utf8.h"
#include "platform/dos/stamp.h"

namespace dos::iso {
namespace {

// The moment the record was made, in the local time of this machine (as Linux lists it):
// the writer's local time less its offset from GMT.
uint32_t StampOfDate(const uint8_t* d) {
  struct tm t {};
  t.tm_year = d[0];
  t.tm_mon = d[1] - 1;
  t.tm_mday = d[2];
  t.tm_hour = d[3];
  t.tm_min = d[4];
  t.tm_sec = d[5];
  int offset = static_cast<int8_t>(d[6]);
  return StampFromTime(timegm(&t) - offset * 15 * 60);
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

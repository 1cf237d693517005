// Volume names and the next-volume test of ARJ and RAR sets.
#include "archive_readers/volumes.h"

#include <algorithm>
#include <cctype>

#include "archive_readers/readers.h"
#include "platform/core/bytes.h"
#include "text/text.h"

namespace archive_readers {
namespace {

bool SameText(std::string_view a, std::string_view b) {
  return text::CompareNoCase(a, b) == 0;
}

std::string TwoDigits(int n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// "NAME.part1.rar" -> volume n of that form; nullopt when the name has another form.
std::optional<std::string> PartVolumeName(std::string_view firstName, int n) {
  size_t rar = firstName.size() >= 4 ? firstName.size() - 4 : 0;
  if (rar == 0 || !SameText(firstName.substr(rar), ".rar")) return std::nullopt;
  size_t digits = rar;
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(firstName[digits - 1]))) --digits;
  if (digits == rar || digits <= 5 || !SameText(firstName.substr(digits - 5, 5), ".part")) {
    return std::nullopt;
  }
  int first = 0;
  for (size_t i = digits; i < rar && first < 100000; ++i) first = first * 10 + (firstName[i] - '0');
  std::string number = std::to_string(first + n);
  if (number.size() < rar - digits) number.insert(0, rar - digits - number.size(), '0');
  return std::string(firstName.substr(0, digits)) + number + std::string(firstName.substr(rar));
}

// ---- RAR 1.5 to 4: blocks of a 7-byte base header -------------------------------------
//   offset size  field
//    0      2    header check
//    2      1    type: 73h main, 74h file, 7Bh end
//    3      2    flags; 8000h: a 4-byte added size follows at 7
//    5      2    header size
//    7      4    file blocks: packed size (the added size); +32 its high half (flag 100h)
constexpr uint8_t kMainBlock = 0x73, kFileBlock = 0x74, kEndBlock = 0x7B;
constexpr uint16_t kVolume = 0x01, kSplitAfter = 0x02, kNextVolume = 0x01;
constexpr uint16_t kLongBlock = 0x8000, kLargeFile = 0x100;

bool Rar15HasNext(ArchiveBytes& bytes) {
  bool volume = false, splitAfter = false;
  for (uint64_t at = 7; at < bytes.Size();) {
    uint8_t h[36];
    if (!bytes.Read(at, h, 7)) break;
    uint16_t flags = core::GetU16(h + 3), size = core::GetU16(h + 5);
    if (size < 7) break;
    uint64_t added = 0;
    if (h[2] == kFileBlock || (flags & kLongBlock)) {
      if (!bytes.Read(at, h, h[2] == kFileBlock && size >= 36 ? 36 : 11)) break;
      added = core::GetU32(h + 7);
      if (h[2] == kFileBlock && (flags & kLargeFile) && size >= 36) {
        added |= static_cast<uint64_t>(core::GetU32(h + 32)) << 32;
      }
    }
    if (h[2] == kMainBlock) volume = flags & kVolume;
    if (!volume) return false;
    if (h[2] == kEndBlock) return flags & kNextVolume;
    if (h[2] == kFileBlock && (flags & kSplitAfter)) splitAfter = true;
    if (added > bytes.Size() - at) break;
    at += size + added;
  }
  return volume && splitAfter;
}

// ---- RAR 1.4: a main header (RE~^, header size at 4, flags at 6), then file headers ----
//   offset size  field
//    0      4    packed size
//   10      2    header size
//   17      1    flags; 02h: continued in the next volume
bool Rar14HasNext(ArchiveBytes& bytes) {
  uint8_t h[21];
  if (!bytes.Read(0, h, 7) || !(h[6] & kVolume)) return false;
  for (uint64_t at = core::GetU16(h + 4); at < bytes.Size();) {
    if (!bytes.Read(at, h, 21)) break;
    uint16_t size = core::GetU16(h + 10);
    if (size < 21) break;
    if (h[17] & kSplitAfter) return true;
    at += size + static_cast<uint64_t>(core::GetU32(h));
  }
  return false;
}

// ---- RAR 5: a 4-byte check, a variable-length header size, then the header ------------
//   type, flags (0001h: an extra area size follows, 0002h: a data size follows), [extra
//   size], [data size], then for the main header (type 1) its archive flags (0001h:
//   volume) and for the end header (type 5) its end flags (0001h: not the last volume).
constexpr uint64_t kRar5Main = 1, kRar5End = 5, kRar5Volume = 1, kRar5NotLast = 1;
constexpr size_t kRar5Lead = 4 + 10 + 4 * 10;  // check, size, four fields read at most

bool Vint(const uint8_t* p, size_t n, size_t& at, uint64_t& value) {
  value = 0;
  for (int shift = 0; shift < 70 && at < n; shift += 7) {
    uint8_t b = p[at++];
    if (shift < 64) value |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

bool Rar5HasNext(ArchiveBytes& bytes) {
  bool volume = false;
  for (uint64_t at = 8; at < bytes.Size();) {
    uint8_t h[kRar5Lead];
    size_t n = static_cast<size_t>(std::min<uint64_t>(kRar5Lead, bytes.Size() - at));
    if (!bytes.Read(at, h, n)) break;
    size_t pos = 4, start;
    uint64_t size, type, flags, extra = 0, data = 0, own;
    if (!Vint(h, n, pos, size)) break;
    start = pos;
    if (!Vint(h, n, pos, type) || !Vint(h, n, pos, flags)) break;
    if ((flags & 1) && !Vint(h, n, pos, extra)) break;
    if ((flags & 2) && !Vint(h, n, pos, data)) break;
    if (type == kRar5Main || type == kRar5End) {
      if (!Vint(h, n, pos, own)) break;
      if (type == kRar5Main) volume = own & kRar5Volume;
      if (!volume) return false;
      if (type == kRar5End) return own & kRar5NotLast;
    }
    uint64_t left = bytes.Size() - at - start;
    if (size > left || data > left - size) break;
    at += start + size + data;
  }
  return false;
}

}  // namespace

std::optional<std::string> VolumeName(std::string_view firstName, int n) {
  if (n < 1) return std::nullopt;
  if (std::optional<std::string> part = PartVolumeName(firstName, n)) return part;
  size_t dot = firstName.rfind('.');
  if (dot == std::string_view::npos || firstName.size() - dot != 4) return std::nullopt;
  std::string_view ext = firstName.substr(dot + 1);
  bool lower = std::islower(static_cast<unsigned char>(ext[0]));
  int letter, number;
  if (SameText(ext, "ARJ")) {
    if (n > 99) return std::nullopt;
    letter = 0, number = n;  // A01 ... A99
  } else if (SameText(ext, "RAR")) {
    letter = 'R' - 'A' + (n - 1) / 100, number = (n - 1) % 100;  // R00 ... R99, S00 ...
    if (letter > 'Z' - 'A') return std::nullopt;
  } else {
    return std::nullopt;
  }
  char first = static_cast<char>((lower ? 'a' : 'A') + letter);
  return std::string(firstName.substr(0, dot + 1)) + first + TwoDigits(number);
}

bool HasNextVolume(ArchiveBytes& unbuffered, ArchiveKind kind) {
  BufferedBytes bytes(unbuffered);
  if (kind == ArchiveKind::kArj) return ArjIsMultiVolume(bytes);
  if (kind != ArchiveKind::kRar) return false;
  char sig[8];
  if (!bytes.Read(0, sig, 4)) return false;
  if (std::string_view(sig, 4) == "RE~^") return Rar14HasNext(bytes);
  if (!bytes.Read(0, sig, 8)) return false;
  if (std::string_view(sig, 8) == std::string_view("Rar!\x1a\x07\x01\x00", 8)) {
    return Rar5HasNext(bytes);
  }
  return std::string_view(sig, 7) == std::string_view("Rar!\x1a\x07\x00", 7) && Rar15HasNext(bytes);
}

bool HasNextVolumeFile(std::string_view path, ArchiveKind kind) {
  FileBytes bytes;
  return bytes.Open(path) && HasNextVolume(bytes, kind);
}

}  // namespace archive_readers

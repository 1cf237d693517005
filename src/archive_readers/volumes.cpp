// Volume names and the next-volume test of ARJ and RAR sets.
#include "archive_readers/volumes.h"

#include <algorithm>
#include <cctype>

#include "archive_readers/rar_layout.h"
#include "archive_readers/readers.h"
#include "platform/core/bytes.h"
#include "text/text.h"

namespace archive_readers {
namespace {

bool SameText(std::string_view a, std::string_view b) {
  return text::CompareNoCase(a, b) == 0;
}

// For 0 to 99 only, which both number ranges in VolumeName keep to; 7 gives "07".
std::string TwoDigits(int n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// "NAME.part1.rar" -> volume n of that form; nullopt when the name has another form.
std::optional<std::string> PartVolumeName(std::string_view firstName, int n) {
  // A name shorter than the extension, or ".rar" alone, gives 0 and is turned down.
  size_t rar = firstName.size() >= 4 ? firstName.size() - 4 : 0;
  if (rar == 0 || !SameText(firstName.substr(rar), ".rar")) return std::nullopt;
  size_t digits = rar;
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(firstName[digits - 1]))) --digits;
  // digits <= 5 also demands at least one character before ".part". In SET.part01.rar, rar is 10,
  // digits is 8 and ".part" stands at 3.
  if (digits == rar || digits <= 5 || !SameText(firstName.substr(digits - 5, 5), ".part")) {
    return std::nullopt;
  }
  int first = 0;
  // Stopping at 100000 keeps first below 1,000,000, so a long row of digits can't overflow the
  // int.
  for (size_t i = digits; i < rar && first < 100000; ++i) first = first * 10 + (firstName[i] - '0');
  std::string number = std::to_string(first + n);
  // Padding restores the width of the first name: part01 with n 1 gives part02. A number that
  // needs more digits grows, part9 becoming part10.
  if (number.size() < rar - digits) number.insert(0, rar - digits - number.size(), '0');
  return std::string(firstName.substr(0, digits)) + number + std::string(firstName.substr(rar));
}

// RAR 1.5 to 4: the main block's volume flag, then the end block's next-volume flag or a
// member split after this volume.
bool Rar15HasNext(ArchiveBytes& bytes) {
  bool volume = false, splitAfter = false;
  for (uint64_t at = kRar15Mark.size(); at < bytes.Size();) {
    uint8_t h[kRar15HighPackedAt + 4];
    if (!bytes.Read(at, h, kRar15Base)) break;
    uint8_t type = h[kRar15TypeAt];
    uint16_t flags = core::GetU16(h + kRar15FlagsAt), size = core::GetU16(h + kRar15SizeAt);
    if (size < kRar15Base) break;
    uint64_t added = 0;
    if (type == kRar15FileBlock || (flags & kRar15LongBlock)) {
      // The high size field is read only from a file block long enough to hold it; otherwise the
      // read stops after the added size, since the header may end there.
      bool reachesHigh = type == kRar15FileBlock && size >= sizeof h;
      if (!bytes.Read(at, h, reachesHigh ? sizeof h : kRar15LongBase)) break;
      added = core::GetU32(h + kRar15AddedAt);
      if (reachesHigh && (flags & kRar15LargeFile)) {
        added |= static_cast<uint64_t>(core::GetU32(h + kRar15HighPackedAt)) << 32;
      }
    }
    if (type == kRar15MainBlock) volume = flags & kRar15Volume;
    // volume starts false and only a main block sets it, so the walk ends here unless the main
    // block comes first and carries the flag.
    if (!volume) return false;
    // An end block settles the answer, whatever splitAfter says.
    if (type == kRar15EndBlock) return flags & kRar15NextVolume;
    if (type == kRar15FileBlock && (flags & kRar15SplitAfter)) splitAfter = true;
    // The split flag is noted before this test, so a last member whose data is cut off still
    // counts.
    if (added > bytes.Size() - at) break;
    at += size + added;
  }
  return volume && splitAfter;
}

// RAR 1.4: the main header's volume flag, then a member split after this volume.
bool Rar14HasNext(ArchiveBytes& bytes) {
  uint8_t h[kRar14FileHeader];
  if (!bytes.Read(0, h, kRar14MainFlagsAt + 1) || !(h[kRar14MainFlagsAt] & kRar14Volume)) {
    return false;
  }
  for (uint64_t at = core::GetU16(h + kRar14MainSizeAt); at < bytes.Size();) {
    if (!bytes.Read(at, h, kRar14FileHeader)) break;
    uint16_t size = core::GetU16(h + kRar14HeaderSizeAt);
    if (size < kRar14FileHeader) break;
    if (h[kRar14FlagsAt] & kRar14SplitAfter) return true;
    // Without the cast the sum would be made in 32 bits, and a packed size near 4 GB could wrap
    // and land the walk in the wrong place.
    at += size + static_cast<uint64_t>(core::GetU32(h + kRar14PackedAt));
  }
  return false;
}

// RAR 5: the main header's volume flag, then the end header's not-last flag.
constexpr size_t kRar5Lead = kRar5CheckSize + 10 + 4 * 10;  // check, size, four fields at most

bool Rar5HasNext(ArchiveBytes& bytes) {
  bool volume = false;
  for (uint64_t at = kRar5Mark.size(); at < bytes.Size();) {
    char lead[kRar5Lead];
    size_t n = static_cast<size_t>(std::min<uint64_t>(kRar5Lead, bytes.Size() - at));
    if (!bytes.Read(at, lead, n)) break;
    std::string_view h(lead, n);
    size_t pos = kRar5CheckSize, start;
    uint64_t size, type, flags, extra = 0, data = 0, own;
    if (!ReadVint(h, pos, size)) break;
    // size counts from the byte after its own field, so this position is the base for the step to
    // the next header.
    start = pos;
    if (!ReadVint(h, pos, type) || !ReadVint(h, pos, flags)) break;
    // extra isn't used later, but the field has to be read to bring pos to the next one.
    if ((flags & kRar5ExtraArea) && !ReadVint(h, pos, extra)) break;
    if ((flags & kRar5DataArea) && !ReadVint(h, pos, data)) break;
    if (type == kRar5MainBlock || type == kRar5EndBlock) {
      if (!ReadVint(h, pos, own)) break;
      if (type == kRar5MainBlock) volume = own & kRar5Volume;
      if (!volume) return false;
      if (type == kRar5EndBlock) return own & kRar5NotLast;
    }
    uint64_t left = bytes.Size() - at - start;
    // Subtracting in steps avoids the sum size + data, which could wrap, as both are 64-bit
    // numbers from the file.
    if (size > left || data > left - size) break;
    at += start + size + data;
  }
  // Unlike Rar15HasNext, a volume without a readable end header gives false.
  return false;
}

}  // namespace

std::optional<std::string> VolumeName(std::string_view firstName, int n) {
  if (n < 1) return std::nullopt;
  // Tried first, because SET.part1.rar also ends in RAR and would otherwise lead to SET.part1.r00.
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
    // n 1 gives R00, n 101 gives S00 and n 900 gives Z99; at 901 the letter would pass Z.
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
  if (std::string_view(sig, 4) == kRar14Mark) return Rar14HasNext(bytes);
  if (!bytes.Read(0, sig, 8)) return false;
  if (std::string_view(sig, 8) == kRar5Mark) return Rar5HasNext(bytes);
  return std::string_view(sig, 7) == kRar15Mark && Rar15HasNext(bytes);
}

// A file that can't be opened counts as having no next volume.
bool HasNextVolumeFile(std::string_view path, ArchiveKind kind) {
  FileBytes bytes;
  return bytes.Open(path) && HasNextVolume(bytes, kind);
}

}  // namespace archive_readers

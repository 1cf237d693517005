// RAR 1.4 (RE~^) and RAR 1.5 to 4 (Rar! 1Ah 07h 00h): blocks of a 7-byte base header;
// file blocks (74h) are listed, every other block skipped by its header size plus, with
// flag 8000h, its added size; the end block (7Bh) stops the walk.
#include <algorithm>
#include <string>

#include "archive_readers/entries.h"
#include "archive_readers/rar_layout.h"
#include "archive_readers/readers.h"
#include "platform/core/bytes.h"
#include "platform/core/cp437.h"
#include "platform/core/utf8.h"
#include "platform/dos/host_text.h"
#include "text/text.h"

namespace archive_readers {
namespace {

struct Block {
  uint8_t type = 0;
  uint16_t flags = 0;
  uint16_t headerSize = 0;
  uint64_t next = 0;
  std::string header;  // the whole header (file blocks only)
};

// Decodes the block at offset at, and returns false when it can't be read or its sizes can't be
// right. On success next lies at least 7 bytes beyond at, so the walks in ListRar and
// RarIsMultiVolume come to an end.
bool ReadBlock(ArchiveBytes& bytes, uint64_t at, Block& block) {
  uint8_t h[kRar15LongBase];
  if (!bytes.Read(at, h, kRar15Base)) return false;
  block.type = h[kRar15TypeAt];
  block.flags = core::GetU16(h + kRar15FlagsAt);
  block.headerSize = core::GetU16(h + kRar15SizeAt);
  // The size counts the base header itself. A size of 0 with no added data would leave next equal
  // to at, and the walk would never move on.
  if (block.headerSize < kRar15Base) return false;
  uint64_t added = 0;
  if (block.type == kRar15FileBlock) {
    // Callers read the fixed fields straight out of block.header, so a file block too short to
    // hold them is refused here.
    if (block.headerSize < kRar15FileHeader) return false;
    block.header.resize(block.headerSize);
    if (!bytes.Read(at, block.header.data(), block.headerSize)) return false;
    auto p = reinterpret_cast<const uint8_t*>(block.header.data());
    added = core::GetU32(p + kRar15PackedAt);
    if ((block.flags & kRar15LargeFile) && block.headerSize >= kRar15LargeFileHeader) {
      added |= static_cast<uint64_t>(core::GetU32(p + kRar15HighPackedAt)) << 32;
    }
  } else if (block.flags & kRar15LongBlock) {
    if (!bytes.Read(at, h, kRar15LongBase)) return false;
    added = core::GetU32(h + kRar15AddedAt);
  }
  // Checked before the sum below: with added no larger than the archive, the sum can't wrap round
  // 64 bits.
  if (added > bytes.Size()) return false;
  block.next = at + block.headerSize + added;
  // A file block whose data is cut off is still accepted, so its entry can be listed. In an
  // archive of 1,000 bytes, a file block at 900 with a 50-byte header and 200 bytes of data gives
  // next 1,150, which ends the caller's loop; another kind of block fails there.
  return block.next <= bytes.Size() || block.type == kRar15FileBlock;
}

// The Unicode form of a name stored after the zero byte of its ANSI form, as the
// archiver packs it: a high byte, then two flag bits per character choose among a low
// byte alone, a low byte with the high byte, a full 16-bit value, or a run copied from the
// ANSI name with a correction.
std::string UnicodeName(std::string_view stored) {
  size_t zero = stored.find('\0');
  if (zero == std::string_view::npos) return FromUtf8Name(stored);
  std::string_view ansi = stored.substr(0, zero);
  auto enc = reinterpret_cast<const uint8_t*>(stored.data() + zero + 1);
  size_t encSize = stored.size() - zero - 1, pos = 0;
  std::u32string out;
  // With nothing after the zero the ANSI form is the name, and the high byte below must not be
  // read.
  if (encSize == 0) return std::string(ansi);
  uint8_t high = enc[pos++];
  unsigned flags = 0, flagBits = 0;
  while (pos < encSize && out.size() < kNameCap) {
    // One flag byte serves four characters, from its top two bits down: 1Bh is 00 01 10 11, so it
    // selects cases 0, 1, 2 and 3 in turn.
    if (flagBits == 0) {
      flags = enc[pos++];
      flagBits = 8;
    }
    flagBits -= 2;
    switch ((flags >> flagBits) & 3) {
      case 0:
        if (pos < encSize) out += enc[pos++];
        break;
      case 1:
        if (pos < encSize) out += static_cast<char32_t>(enc[pos++] | (high << 8));
        break;
      case 2:
        // pos moves by 2 even when a single byte is left, which takes it past encSize and ends the
        // loop.
        if (pos + 1 < encSize) out += static_cast<char32_t>(core::GetU16(enc + pos));
        pos += 2;
        break;
      default: {
        if (pos >= encSize) break;
        unsigned length = enc[pos++];
        // The top bit asks for a correction byte, and the low seven bits hold the run length less
        // 2: 83h copies 5 characters.
        if (length & 0x80) {
          if (pos >= encSize) break;
          uint8_t correction = enc[pos++];
          // The source index is out.size(), so a run copies the ANSI characters at the same
          // positions as the output and stops where the ANSI name ends. With correction 01h and
          // high 04h, 'a' (61h) becomes 0462h.
          for (length = (length & 0x7F) + 2; length > 0 && out.size() < ansi.size(); --length) {
            out += static_cast<char32_t>(((ansi[out.size()] + correction) & 0xFF) | (high << 8));
          }
        } else {
          for (length += 2; length > 0 && out.size() < ansi.size(); --length) {
            // The cast keeps a byte of 80h or more from being sign-extended where char is signed.
            out += static_cast<uint8_t>(ansi[out.size()]);
          }
        }
      }
    }
  }
  std::string utf8;
  for (char32_t c : out) core::AppendUtf8(utf8, c);
  return FromUtf8Name(utf8);
}

// RAR 1.5 to 2 keep a file's comment inside its header, after the name, as a block of its
// own. Only a stored text is shown (a packed one would need decompressing).
std::string FileComment(std::string_view header, size_t at) {
  // at is compared first, since the subtraction would wrap if at lay beyond the header.
  if (at > header.size() || header.size() - at < kRar15CommentHead) return {};
  auto p = reinterpret_cast<const uint8_t*>(header.data() + at);
  if (p[kRar15TypeAt] != kRar15CommentBlock || p[kRar15CommentMethodAt] != kRar15Stored) {
    return {};
  }
  // The smallest of the stated size, what the header still holds and the cap: 500 stated with 120
  // left gives at most 120.
  size_t size = std::min<size_t>(
      {core::GetU16(p + kRar15CommentSizeAt), header.size() - at - kRar15CommentHead, kCommentCap});
  return std::string(header.substr(at + kRar15CommentHead, size));
}

std::string Cleaned(std::string text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  return text;
}

// Walks the file headers from the end of the main header. When the list hands on members, each
// goes to list.Add; otherwise the display lines are built here and kept sorted, in vectors that
// match index for index and are appended after Finish.
Listing ListRar14(ArchiveBytes& bytes, EntryList& list) {
  std::vector<std::string> sorted, sortedNames, sortedMembers, sortedComments;
  std::vector<uint64_t> sortedSizes;
  std::vector<uint32_t> sortedStamps;
  uint8_t h[kRar14FileHeader];
  if (!bytes.Read(0, h, kRar14MainSizeAt + 2)) return list.Stop(kNotRar);
  int64_t total = 0;
  for (uint64_t at = core::GetU16(h + kRar14MainSizeAt); at < bytes.Size();) {
    if (!bytes.Read(at, h, kRar14FileHeader)) break;
    uint32_t packed = core::GetU32(h + kRar14PackedAt);
    uint32_t unpacked = core::GetU32(h + kRar14UnpackedAt);
    uint16_t headerSize = core::GetU16(h + kRar14HeaderSizeAt);
    uint32_t stamp = core::GetU32(h + kRar14StampAt);
    std::string name(std::min<size_t>(h[kRar14NameSizeAt], kNameCap), '\0'), comment;
    uint64_t nameAt = at + kRar14FileHeader;
    if (headerSize < kRar14FileHeader || !bytes.Read(nameAt, name.data(), name.size())) break;
    if (h[kRar14FlagsAt] & kRar14Comment) {
      uint8_t c[2];
      // The comment follows the name as a two-byte length and the text. If the text can't be read
      // in full it is dropped, and the file is still listed.
      if (bytes.Read(nameAt + name.size(), c, 2)) {
        comment.resize(std::min<size_t>(core::GetU16(c), kCommentCap));
        if (!bytes.Read(nameAt + name.size() + 2, comment.data(), comment.size())) comment.clear();
      }
    }
    name = Cleaned(name);
    std::string member = name;
    // Without a separator find_last_of gives npos, and npos + 1 is 0, so the whole name stays.
    // DIR\A.TXT becomes A.TXT, while member keeps the path.
    name = name.substr(name.find_last_of("\\/") + 1);
    if (list.HandsMembers()) {
      list.Add(name, 0, unpacked, stamp, comment, member);  // one flat level, as it is shown
    } else {
      list.Progress(name);
      std::string size = text::GroupedNumberText(unpacked);
      // The size is set to end at column 25: a name of 8 characters and a size of 5 get 12 spaces
      // between them.
      std::string line = name;
      while (line.size() + size.size() <= 24) line += ' ';
      line += size + "  " + text::StampText(stamp);
      while (line.size() <= 40) line += ' ';
      line = text::SpacePaddedRight(("  " + line + dos::DosText(comment)).substr(0, 90), 90) +
             std::to_string(static_cast<int32_t>(stamp));
      // The whole line is the sort key, stamp included. A line equal to one already there is left
      // out, while entries that differ only in their stamp both stay.
      auto it = std::lower_bound(sorted.begin(), sorted.end(), line);
      if (it == sorted.end() || *it != line) {
        // The index comes from it, which inserting into sorted invalidates, so sorted has to be
        // last.
        sortedNames.insert(sortedNames.begin() + (it - sorted.begin()), name);
        sortedMembers.insert(sortedMembers.begin() + (it - sorted.begin()), member);
        sortedComments.insert(sortedComments.begin() + (it - sorted.begin()), comment);
        sortedSizes.insert(sortedSizes.begin() + (it - sorted.begin()), unpacked);
        sortedStamps.insert(sortedStamps.begin() + (it - sorted.begin()), stamp);
        sorted.insert(it, line);
      }
    }
    total += unpacked;
    uint64_t next = at + headerSize + packed;
    if (next <= at) break;
    at = next;
  }
  Listing out = list.Finish();  // ".." first
  out.lines.insert(out.lines.end(), sorted.begin(), sorted.end());
  out.names.insert(out.names.end(), sortedNames.begin(), sortedNames.end());
  out.members.insert(out.members.end(), sortedMembers.begin(), sortedMembers.end());
  out.comments.insert(out.comments.end(), sortedComments.begin(), sortedComments.end());
  out.sizes.insert(out.sizes.end(), sortedSizes.begin(), sortedSizes.end());
  out.stamps.insert(out.stamps.end(), sortedStamps.begin(), sortedStamps.end());
  out.total = total;
  return out;
}

}  // namespace

Listing ListRar(ArchiveBytes& bytes, EntryList& list) {
  char sig[8] = {};
  if (!bytes.Read(0, sig, 4)) return list.Stop(kNotRar);
  if (std::string_view(sig, 4) == kRar14Mark) return ListRar14(bytes, list);
  if (std::string_view(sig, 4) != kRarMarkHead || !bytes.Read(0, sig, 8)) {
    return list.Stop(kNotRar);
  }
  if (std::string_view(sig, 8) == kRar5Mark) return ListRar5(bytes, list);
  list.totalsLine = true;
  // Seven bytes make the mark; the eighth already belongs to the first block.
  if (std::string_view(sig, 7) != kRar15Mark) return list.Stop("");
  for (uint64_t at = kRar15Mark.size(); at < bytes.Size();) {
    Block block;
    if (!ReadBlock(bytes, at, block) || block.type == kRar15EndBlock) break;
    if (block.type == kRar15MainBlock && (block.flags & kRar15EncryptedHeaders)) {
      return list.Stop(kEncrypted);
    }
    if (block.type == kRar15FileBlock) {
      auto p = reinterpret_cast<const uint8_t*>(block.header.data());
      bool large = block.flags & kRar15LargeFile;
      size_t nameAt = large ? kRar15LargeFileHeader : kRar15FileHeader;
      // The large-file flag can stand on a header shorter than nameAt. The inner min makes the
      // difference 0 there instead of letting it wrap.
      size_t nameSize =
          std::min<size_t>(core::GetU16(p + kRar15NameSizeAt),
                           block.headerSize - std::min<size_t>(nameAt, block.headerSize));
      std::string stored =
          block.header.substr(std::min<size_t>(nameAt, block.header.size()), nameSize);
      uint64_t unpacked = core::GetU32(p + kRar15UnpackedAt);
      if (large && block.headerSize >= kRar15LargeFileHeader) {
        unpacked |= static_cast<uint64_t>(core::GetU32(p + kRar15HighUnpackedAt)) << 32;
      }
      bool unicode = block.flags & kRar15UnicodeName;
      std::string name = unicode ? UnicodeName(stored) : StoredName(Cleaned(stored));
      // The member is handed on in its ANSI form, without the packed data after the zero, so name
      // must be decoded before this cut.
      if (unicode) stored = stored.substr(0, stored.find('\0'));
      std::string comment = (block.flags & kRar15FileComment)
                                ? FileComment(block.header, nameAt + nameSize)
                                : std::string();
      list.AddMember(name, (block.flags & kRar15DirectoryMask) == kRar15DirectoryMask, unpacked,
                     core::GetU32(p + kRar15StampAt), comment, stored);
    }
    at = block.next;
  }
  // An unreadable block also leads here, so the entries before it are still listed.
  return list.Finish();
}

// Looks for a file block that continues after this volume, without consulting the main block's
// volume flag. RAR 1.4 and RAR 5 archives give false.
bool RarIsMultiVolume(ArchiveBytes& bytes) {
  char sig[kRar15Mark.size()];
  if (!bytes.Read(0, sig, sizeof sig) || std::string_view(sig, sizeof sig) != kRar15Mark) {
    return false;
  }
  for (uint64_t at = kRar15Mark.size(); at < bytes.Size();) {
    Block block;
    if (!ReadBlock(bytes, at, block) || block.type == kRar15EndBlock) return false;
    if (block.type == kRar15FileBlock && (block.flags & kRar15SplitAfter)) return true;
    at = block.next;
  }
  return false;
}

}  // namespace archive_readers

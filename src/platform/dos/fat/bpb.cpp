/*
 * Reads a FAT boot sector into a Bpb and refuses one whose numbers contradict each other. The
 * order matters: raw fields are checked before they are used as divisors, the layout gives the
 * cluster count, the count gives the FAT kind, and the kind tells where the root cluster, serial
 * and label are read. After a refusal the Bpb may be partly filled and must not be used.
 */
#include "platform/dos/fat/bpb.h"

#include "platform/core/bytes.h"

namespace dos::fat {
namespace {

// v & (v - 1) clears the lowest set bit: 8 & 7 is 0, but 12 & 11 leaves 8. Zero is refused on its
// own.
bool PowerOfTwo(uint32_t v) {
  return v != 0 && (v & (v - 1)) == 0;
}

// FAT32 is told by its layout (no 16-bit FAT size), FAT12 from FAT16 by the cluster
// count, as the Linux driver and mtools tell them.
int FatBitsFor(bool fat32Layout, uint32_t clusters) {
  // The layout wins over the count, so a small FAT32 volume stays FAT32. The 0 below means too
  // many clusters for FAT16, and the caller rejects it.
  if (fat32Layout) return 32;
  if (clusters < 4085) return 12;
  return clusters < 65525 ? 16 : 0;
}

}  // namespace

size_t LabelFieldOffset(const Bpb& bpb) {
  return bpb.fatBits == 32 ? kLabel32At : kLabel16At;
}

bool ParseBootSector(const uint8_t* s, uint64_t mediumBytes, Bpb& b) {
  b = Bpb{};
  if (core::GetU16(s + kBootMarkAt) != kBootMark) return false;
  b.bytesPerSector = core::GetU16(s + kBytesPerSectorAt);
  b.sectorsPerCluster = s[kSectorsPerClusterAt];
  b.reservedSectors = core::GetU16(s + kReservedAt);
  b.fatCount = s[kFatCountAt];
  b.rootEntries = core::GetU16(s + kRootEntriesAt);
  b.totalSectors = core::GetU16(s + kTotal16At);
  if (b.totalSectors == 0) b.totalSectors = core::GetU32(s + kTotal32At);
  b.media = s[kMediaAt];
  b.sectorsPerTrack = core::GetU16(s + kSectorsPerTrackAt);
  b.heads = core::GetU16(s + kHeadsAt);
  bool fat32Layout = core::GetU16(s + kFatSectors16At) == 0;
  b.sectorsPerFat =
      fat32Layout ? core::GetU32(s + kFatSectors32At) : core::GetU16(s + kFatSectors16At);
  if (b.bytesPerSector < 512 || b.bytesPerSector > 4096 || !PowerOfTwo(b.bytesPerSector) ||
      !PowerOfTwo(b.sectorsPerCluster) || b.reservedSectors == 0 || b.fatCount == 0 ||
      b.fatCount > 4 || b.sectorsPerFat == 0 || b.totalSectors == 0) {
    return false;
  }
  b.clusterBytes = b.bytesPerSector * b.sectorsPerCluster;
  if (b.clusterBytes > 65536) return false;
  b.fatStart = b.reservedSectors;
  b.rootStart = b.fatStart + static_cast<uint64_t>(b.fatCount) * b.sectorsPerFat;
  // Rounded up to whole sectors: 224 entries take 7168 bytes, 14 sectors of 512.
  b.rootSectors = (b.rootEntries * 32 + b.bytesPerSector - 1) / b.bytesPerSector;
  b.dataStart = b.rootStart + b.rootSectors;
  // Also keeps the unsigned subtraction below from wrapping.
  if (b.dataStart >= b.totalSectors) return false;
  // With 2880 sectors, 1 reserved, two FATs of 9 and 14 root sectors, data starts at 33, leaving
  // 2847 clusters of one sector: FAT12.
  uint64_t clusters = (b.totalSectors - b.dataStart) / b.sectorsPerCluster;
  if (clusters == 0 || clusters > 0x0FFFFFF5) return false;
  b.clusterCount = static_cast<uint32_t>(clusters);
  b.fatBits = FatBitsFor(fat32Layout, b.clusterCount);
  if (b.fatBits == 0 || (b.fatBits == 32) != (b.rootEntries == 0)) return false;
  // The FAT must hold an entry for every cluster, and FAT32 has no fixed root.
  uint64_t fatBytes = static_cast<uint64_t>(b.sectorsPerFat) * b.bytesPerSector;
  // Counted in bits because a FAT12 entry is one and a half bytes; the 2 added are the entries
  // before cluster 2.
  if ((static_cast<uint64_t>(b.clusterCount) + 2) * b.fatBits > fatBytes * 8) return false;
  if (b.fatBits == 32) {
    b.rootCluster = core::GetU32(s + kRootClusterAt);
    if (b.rootCluster < 2 || b.rootCluster >= b.clusterCount + 2) return false;
    b.fsInfoSector = core::GetU16(s + kFsInfoAt);
    // A bad FSInfo sector does not refuse the volume; it is treated as absent.
    if (b.fsInfoSector == 0 || b.fsInfoSector >= b.reservedSectors) b.fsInfoSector = 0;
  }
  // Only the start of the data area must lie within the medium, so a shortened image still passes.
  if (b.bytesPerSector * b.dataStart > mediumBytes) return false;
  size_t signature = b.fatBits == 32 ? kSignature32At : kSignature16At;
  if (s[signature] == kSerialSignature || s[signature] == kLabelSignature) {
    b.hasSerial = true;
    b.serial = core::GetU32(s + signature + 1);
    if (s[signature] == kLabelSignature) {
      b.label11.assign(reinterpret_cast<const char*>(s + LabelFieldOffset(b)), 11);
    }
  }
  return true;
}

int DisketteSectorsPerTrack(const Bpb& bpb) {
  bool diskette = bpb.media != 0xF8 && bpb.heads >= 1 && bpb.heads <= 2 &&
                  bpb.sectorsPerTrack >= 8 && bpb.sectorsPerTrack <= 36;
  return diskette ? static_cast<int>(bpb.sectorsPerTrack) : 0;
}

}  // namespace dos::fat

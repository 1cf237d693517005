/*
 * Turns each kind of record into its fixed bytes and back, and keeps sizes within their 32-bit
 * fields. One template per kind lists the fields with their offsets; Encode runs it with a Writer
 * and Decode with a Reader, so both directions share one layout and cannot drift apart.
 */
#include "catalogue/records/records.h"

#include <algorithm>

#include "catalogue/session/recordbytes.h"
#include "text/text.h"

namespace records {

namespace {

// R is deduced as const for Encode and as plain DiskRecord for Decode, so one list serves both.
template <class Io, class R>
void DiskFields(const Io& io, R& r) {
  io.Str(kDiskNameAt, kDiskNameCapacity, r.name);
  io.I32(kDiskIndexAt, r.index);
  io.I32(kDiskTotalBytesAt, r.totalBytes);
  io.I32(kDiskFreeBytesAt, r.freeBytes);
  io.U8(kDiskMediumAt, r.medium);
  io.U32(kDiskSerialAt, r.serial);
}

// Every field must be listed: InsertNewProgram encodes into an uninitialised buffer, and bytes
// left out here would reach the file as they were.
template <class Io, class R>
void ProgramFields(const Io& io, R& r) {
  io.Str(kProgramNameAt, kProgramNameCapacity, r.name);
  io.Str(kProgramFileNameAt, kProgramFileNameCapacity, r.fileName);
  io.Str(kProgramExtensionAt, kProgramExtensionCapacity, r.extension);
  io.I32(kProgramFirstDiskAt, r.firstDisk);
  io.U8(kProgramDiskCountAt, r.diskCount);
  io.Str(kProgramDescriptionAt, kProgramDescriptionCapacity, r.description);
  io.I16(kProgramCategoryAt, r.category);
  io.U32(kProgramStampAt, r.stamp);
  io.I32(kProgramLengthAt, r.length);
  io.I32(kProgramNumberAt, r.number);
  io.I32(kProgramArchiveAt, r.archive);
}

template <class Io, class R>
void DiskLinkFields(const Io& io, R& r) {
  io.I32(kDiskLinkDiskIndexAt, r.diskIndex);
}

template <class Io, class R>
void LinkIndexFields(const Io& io, R& r) {
  io.I32(kLinkIndexProgramAt, r.program);
  io.I32(kLinkIndexFirstLinkAt, r.firstLink);
  io.U8(kLinkIndexLinkCountAt, r.linkCount);
}

template <class Io, class R>
void WaitingDiskFields(const Io& io, R& r) {
  // The same kind of Io, moved to where the disk starts, so the nested record is read or written
  // by the disk's own list.
  DiskFields(Io{io.p + kWaitingDiskAt}, r.disk);
  io.Str(kWaitingLabelAt, kWaitingLabelCapacity, r.label);
}

}  // namespace

void Encode(const DiskRecord& record, uint8_t* out) {
  DiskFields(session::Writer{out}, record);
}
void Decode(const uint8_t* in, DiskRecord& record) {
  DiskFields(session::Reader{in}, record);
}

// out must have room for kProgramRecordSize bytes; no size is passed or checked.
void Encode(const ProgramRecord& record, uint8_t* out) {
  ProgramFields(session::Writer{out}, record);
}
void Decode(const uint8_t* in, ProgramRecord& record) {
  ProgramFields(session::Reader{in}, record);
}

void Encode(const DiskLinkRecord& record, uint8_t* out) {
  DiskLinkFields(session::Writer{out}, record);
}
void Decode(const uint8_t* in, DiskLinkRecord& record) {
  DiskLinkFields(session::Reader{in}, record);
}

void Encode(const LinkIndexRecord& record, uint8_t* out) {
  LinkIndexFields(session::Writer{out}, record);
}
void Decode(const uint8_t* in, LinkIndexRecord& record) {
  LinkIndexFields(session::Reader{in}, record);
}

void Encode(const WaitingDiskRecord& record, uint8_t* out) {
  WaitingDiskFields(session::Writer{out}, record);
}
void Decode(const uint8_t* in, WaitingDiskRecord& record) {
  WaitingDiskFields(session::Reader{in}, record);
}

void SetDiskFigures(DiskRecord& disk, int64_t totalBytes, int64_t freeBytes) {
  // A 4 GiB total, 4294967296, is kept as 2147483647.
  disk.totalBytes = session::ClampedI32(totalBytes);
  disk.freeBytes = session::ClampedI32(freeBytes);
}

int64_t UsedBytes(const DiskRecord& disk) {
  // Each figure is raised to 0 before the subtraction, so a negative free size does not add to the
  // used bytes. A total of 100 with 300 free gives -200, and so 0.
  return std::max<int64_t>(ShownSize(disk.totalBytes) - ShownSize(disk.freeBytes), 0);
}

void AddToLength(ProgramRecord& program, int64_t bytes) {
  // Added in 64 bits and then limited: 2147483000 + 1000 becomes 2147483647, where a 32-bit sum
  // would overflow.
  program.length = session::ClampedI32(int64_t{program.length} + bytes);
}

std::string IndexFileName(int32_t index) {
  return text::ZeroPaddedNumber(index, 6) + ".CAT";
}

}  // namespace records

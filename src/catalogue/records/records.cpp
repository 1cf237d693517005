#include "catalogue/records/records.h"

#include "categories/recordbytes.h"
#include "screen/toolkit/text.h"

namespace cat {

void Encode(const DiskRecord& record, uint8_t* out) {
  rec::PutString(out + 0, 30, record.name);
  rec::PutI32(out + 31, record.index);
  rec::PutI32(out + 35, record.totalBytes);
  rec::PutI32(out + 39, record.freeBytes);
  rec::PutU8(out + 43, record.medium);
  rec::PutU32(out + 44, record.serial);
}

void Decode(const uint8_t* in, DiskRecord& record) {
  record.name = rec::GetString(in + 0, 30);
  record.index = rec::GetI32(in + 31);
  record.totalBytes = rec::GetI32(in + 35);
  record.freeBytes = rec::GetI32(in + 39);
  record.medium = rec::GetU8(in + 43);
  record.serial = rec::GetU32(in + 44);
}

void Encode(const ProgramRecord& record, uint8_t* out) {
  rec::PutString(out + 0, 30, record.name);
  rec::PutString(out + 31, 8, record.fileName);
  rec::PutString(out + 40, 3, record.extension);
  rec::PutI32(out + 44, record.firstDisk);
  rec::PutU8(out + 48, record.diskCount);
  rec::PutString(out + 49, 40, record.description);
  rec::PutI16(out + 90, record.category);
  rec::PutU32(out + 92, record.stamp);
  rec::PutI32(out + 96, record.length);
  rec::PutI32(out + 100, record.number);
  rec::PutI32(out + 104, record.archive);
}

void Decode(const uint8_t* in, ProgramRecord& record) {
  record.name = rec::GetString(in + 0, 30);
  record.fileName = rec::GetString(in + 31, 8);
  record.extension = rec::GetString(in + 40, 3);
  record.firstDisk = rec::GetI32(in + 44);
  record.diskCount = rec::GetU8(in + 48);
  record.description = rec::GetString(in + 49, 40);
  record.category = rec::GetI16(in + 90);
  record.stamp = rec::GetU32(in + 92);
  record.length = rec::GetI32(in + 96);
  record.number = rec::GetI32(in + 100);
  record.archive = rec::GetI32(in + 104);
}

void Encode(const DiskLinkRecord& record, uint8_t* out) {
  rec::PutI32(out, record.diskIndex);
}

void Decode(const uint8_t* in, DiskLinkRecord& record) {
  record.diskIndex = rec::GetI32(in);
}

void Encode(const LinkIndexRecord& record, uint8_t* out) {
  rec::PutI32(out + 0, record.program);
  rec::PutI32(out + 4, record.firstLink);
  rec::PutU8(out + 8, record.linkCount);
}

void Decode(const uint8_t* in, LinkIndexRecord& record) {
  record.program = rec::GetI32(in + 0);
  record.firstLink = rec::GetI32(in + 4);
  record.linkCount = rec::GetU8(in + 8);
}

std::string IndexFileName(int32_t index) {
  return tk::ZeroPaddedNumber(index, 6) + ".CAT";
}

}  // namespace cat

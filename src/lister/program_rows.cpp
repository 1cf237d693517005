/*
 * Turns program and disk records into the list's fixed-width text lines. Each row is built from
 * padded fields that have to stay in step with the header of the same layout. Rows draw on the
 * record alone, while the details box also looks up category, disk and archive names.
 */
#include "lister/program_rows.h"

#include "catalogue/forms/record_texts.h"
#include "catalogue/records/store.h"
#include "text/text.h"

namespace lst {
namespace {

constexpr char kBar = '\xB3';

std::string Grouped(int64_t n, size_t width) {
  return txt::SpacePaddedLeft(txt::GroupedNumberText(n), width);
}

}  // namespace

// Any number other than 1 or 2 gets the third layout, here and in ProgramRow alike. In layout 2
// the length fills columns 14-24, so "Duzina" ends at column 24.
std::string ProgramHeader(int layout) {
  switch (layout) {
    case 1:
      return "Ime programa                       Duzina       Datum     BRD";
    case 2:
      return "Ime datoteke      Duzina BRD Datum    Opis           ";
    default:
      return "Ime programa                        Opis             ";
  }
}

std::string ProgramRow(const cat::ProgramRecord& p, int layout) {
  using txt::SpacePaddedLeft;
  using txt::SpacePaddedRight;
  switch (layout) {
    case 1:
      return SpacePaddedRight(p.name, 31) + kBar + Grouped(p.length, 11) + " " + kBar + " " +
             txt::DateOnlyText(p.stamp) + " " + kBar +
             SpacePaddedLeft(txt::NumberText(p.diskCount), 3);
    case 2:
      // Base name and extension are padded separately and shown without a dot, so the extension
      // starts at column 10 even after a short name.
      return SpacePaddedRight(p.fileName, 9) + SpacePaddedRight(p.extension, 3) + kBar +
             Grouped(p.length, 11) + kBar + SpacePaddedLeft(txt::NumberText(p.diskCount), 2) +
             kBar + txt::DateOnlyText(p.stamp) + kBar + p.description;
    default:
      return SpacePaddedRight(p.name, 31) + kBar + " " + p.description;
  }
}

std::vector<std::string> ProgramDetails(const cat::ProgramRecord& p) {
  using txt::SpacePaddedRight;
  // Each label is 16 characters long, which starts every value at column 17.
  return {
      " IME..........: " + SpacePaddedRight(p.name, 30),
      " IME FAJLA....: " + SpacePaddedRight(p.fileName + "." + p.extension, 13),
      " DUZINA.......: " + SpacePaddedRight(txt::GroupedNumberText(p.length), 11) + " By",
      " VRSTA........: " + SpacePaddedRight(cat::CategoryNameOf(p.category), 30),
      " OPIS.........: " + SpacePaddedRight(p.description, 40),
      " OPIS 1. DISKA: " + SpacePaddedRight(cat::DiskNameOf(p.firstDisk, "<Nije upisana>"), 20),
      " BROJ DISKOVA.: " + SpacePaddedRight(txt::NumberText(p.diskCount), 3),
      " DATUM........: " + txt::StampText(p.stamp),
      " ARHIVA.......: " + cat::ArchiveNameOf(p.archive),
  };
}

std::string DiskBoxHeader() {
  return txt::SpacePaddedRight("OPIS DISKA", 31) + txt::SpacePaddedLeft("FORMAT", 11) +
         txt::SpacePaddedLeft("SLOBODNO", 11) + "  VRSTA";
}

// Uses the header's widths 31, 11 and 11 plus two blanks, so the kind starts at column 56.
std::string DiskRow(const cat::DiskRecord& d) {
  return txt::SpacePaddedRight(d.name, 31) + Grouped(d.totalBytes, 11) + Grouped(d.freeBytes, 11) +
         "  " + txt::DiskKindName(d.medium);
}

}  // namespace lst

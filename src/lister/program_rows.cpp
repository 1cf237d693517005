#include "lister/program_rows.h"

#include "catalogue/records/store.h"
#include "entry_forms/record_texts.h"
#include "text/text.h"

namespace lister {
namespace {

constexpr char kBar = '\xB3';

std::string Grouped(int64_t n, size_t width) {
  return text::SpacePaddedLeft(text::GroupedNumberText(n), width);
}

std::string Length(const records::ProgramRecord& p, size_t width) {
  return Grouped(records::ShownSize(p.length), width);
}

}  // namespace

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

std::string ProgramRow(const records::ProgramRecord& p, int layout) {
  using text::SpacePaddedLeft;
  using text::SpacePaddedRight;
  switch (layout) {
    case 1:
      return SpacePaddedRight(p.name, 31) + kBar + Length(p, 11) + " " + kBar + " " +
             text::DateOnlyText(p.stamp) + " " + kBar +
             SpacePaddedLeft(text::NumberText(p.diskCount), 3);
    case 2:
      return SpacePaddedRight(p.fileName, 9) + SpacePaddedRight(p.extension, 3) + kBar +
             Length(p, 11) + kBar + SpacePaddedLeft(text::NumberText(p.diskCount), 2) + kBar +
             text::DateOnlyText(p.stamp) + kBar + p.description;
    default:
      return SpacePaddedRight(p.name, 31) + kBar + " " + p.description;
  }
}

std::vector<std::string> ProgramDetails(const records::ProgramRecord& p) {
  using text::SpacePaddedRight;
  return {
      " IME..........: " + SpacePaddedRight(p.name, 30),
      " IME FAJLA....: " + SpacePaddedRight(p.fileName + "." + p.extension, 13),
      " DUZINA.......: " + SpacePaddedRight(Length(p, 0), 11) + " By",
      " VRSTA........: " + SpacePaddedRight(entry_forms::CategoryNameOf(p.category), 30),
      " OPIS.........: " + SpacePaddedRight(p.description, 40),
      " OPIS 1. DISKA: " + SpacePaddedRight(records::DiskNameOf(p.firstDisk, "<Nije upisana>"), 20),
      " BROJ DISKOVA.: " + SpacePaddedRight(text::NumberText(p.diskCount), 3),
      " DATUM........: " + text::StampText(p.stamp),
      " ARHIVA.......: " + entry_forms::ArchiveNameOf(p.archive),
  };
}

std::string DiskBoxHeader() {
  return text::SpacePaddedRight("OPIS DISKA", 31) + text::SpacePaddedLeft("FORMAT", 11) +
         text::SpacePaddedLeft("SLOBODNO", 11) + "  VRSTA";
}

std::string DiskRow(const records::DiskRecord& d) {
  return text::SpacePaddedRight(d.name, 31) + Grouped(records::ShownSize(d.totalBytes), 11) +
         Grouped(records::ShownSize(d.freeBytes), 11) + "  " + text::DiskKindName(d.medium);
}

}  // namespace lister

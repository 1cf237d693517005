/*
 * Turns program and disk records into fixed-column lines of text for the list, its boxes and its
 * printout. ProgramRow lays out one program, and ProgramPrintout calls it for every program, then
 * appends the first disk's index and name. LayoutWidth measures the same ProgramRow on a
 * filled-out record, so the printed columns follow a change of layout by themselves. Nothing is
 * kept between calls except one constant text for a disk that is not found.
 */
#include "lister/program_rows.h"

#include <algorithm>

#include "catalogue/records/store.h"
#include "entry_forms/record_texts.h"
#include "text/text.h"

namespace lister {
namespace {

std::string Grouped(int64_t n, size_t width) {
  return text::SpacePaddedLeft(text::GroupedNumberText(n), width);
}

// How wide the layout's row is when its texts fill their fields: where the printout's
// disk columns begin.
size_t LayoutWidth(int layout) {
  records::ProgramRecord widest;
  widest.name = std::string(30, 'N');
  widest.fileName = std::string(8, 'F');
  widest.extension = "EXT";
  widest.description = std::string(40, 'D');
  // Layout 3, for example, gives 31 for the padded name, 2 for the bar and its blank and 40 for
  // the description: 73.
  return ProgramRow(widest, layout, kPrintBar).size();
}

// The result refers into disks or to the static text, so disks must outlive its use.
const std::string& FirstDiskName(const std::vector<records::DiskRecord>& disks, int32_t index) {
  // Static because a reference to it is returned.
  static const std::string notEntered = kDiskNotEntered;
  // A binary search, so disks must be in ascending index; in another order, names would be missed.
  auto found =
      std::lower_bound(disks.begin(), disks.end(), index,
                       [](const records::DiskRecord& d, int32_t i) { return d.index < i; });
  // lower_bound stops at the first index not below the wanted one, which may be a higher one: with
  // disks 2 and 5, asking for 4 finds 5, hence the comparison.
  return found != disks.end() && found->index == index ? found->name : notEntered;
}

std::string Length(const records::ProgramRecord& p, size_t width) {
  return Grouped(records::ShownSize(p.length), width);
}

}  // namespace

std::string ProgramTotalText(int64_t count, int64_t length) {
  return "BROJ PROGRAMA: " + std::to_string(count) +
         ", DUZINA: " + text::GroupedNumberText(length) + " By";
}

PrintedList ProgramPrintout(const std::vector<records::ProgramRecord>& entries, int layout,
                            const std::vector<records::DiskRecord>& disks,
                            const std::string& catalogue, const std::string& date) {
  // The return type is spelled out so that the lambda hands on a reference into entries; left to
  // deduction it would return a copy that is gone before the row is made.
  return ProgramPrintout(
      entries.size(), [&entries](size_t i) -> const records::ProgramRecord& { return entries[i]; },
      layout, disks, catalogue, date);
}

PrintedList ProgramPrintout(size_t count,
                            const std::function<const records::ProgramRecord&(size_t)>& program,
                            int layout, const std::vector<records::DiskRecord>& disks,
                            const std::string& catalogue, const std::string& date) {
  const size_t width = LayoutWidth(layout);
  // The heading is padded to the same width as the rows, so the disk heading stands above the disk
  // columns. The two empty members are the rows and the total, filled in below.
  PrintedList list{
      catalogue,
      "Lista programa",
      date,
      text::SpacePaddedRight(ProgramHeader(layout), width) + kPrintBar + "Indeks Ime diska",
      {},
      {}};
  list.rows.reserve(count);
  int64_t length = 0;
  for (size_t i = 0; i < count; ++i) {
    // This reference may go stale at the next call of program, so the row takes all it needs from
    // it within this pass.
    const records::ProgramRecord& p = program(i);
    std::string row = ProgramRow(p, layout, kPrintBar);
    const std::string& diskName = FirstDiskName(disks, p.firstDisk);
    // The 8 is the bar, six places for the index and the blank before the name.
    row.reserve(width + 8 + diskName.size());
    // Rows end in an unpadded text in layouts 2 and 3. In layout 3 a description of 10 characters
    // makes a row of 43, which gets 30 blanks to reach 73.
    if (row.size() < width) row.append(width - row.size(), ' ');
    row += kPrintBar;
    row += text::SpacePaddedLeft(text::NumberText(p.firstDisk), 6);
    row += ' ';
    row += diskName;
    list.rows.push_back(std::move(row));
    length += p.length;
  }
  list.total = ProgramTotalText(static_cast<int64_t>(count), length);
  return list;
}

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

std::string ProgramRow(const records::ProgramRecord& p, int layout, char bar) {
  // Built by appending: a printout of the whole catalogue makes 32,767 of them.
  std::string row;
  row.reserve(96);
  // Fills up to the width but never cuts: a longer text pushes the columns after it to the right.
  auto padded = [&row](std::string_view text, size_t width) {
    row += text;
    if (text.size() < width) row.append(width - text.size(), ' ');
  };
  auto right = [&row](const std::string& text, size_t width) {
    if (text.size() < width) row.append(width - text.size(), ' ');
    row += text;
  };
  switch (layout) {
    case 1:
      padded(p.name, 31);
      row += bar;
      right(text::GroupedNumberText(records::ShownSize(p.length)), 11);
      // The braces append three characters; joined with + they would be summed as numbers into
      // one.
      row += {' ', bar, ' '};
      row += text::DateOnlyText(p.stamp);
      row += {' ', bar};
      right(text::NumberText(p.diskCount), 3);
      break;
    case 2:
      // One place more than a name of 8 characters, which leaves a blank before the extension.
      padded(p.fileName, 9);
      padded(p.extension, 3);
      row += bar;
      right(text::GroupedNumberText(records::ShownSize(p.length)), 11);
      row += bar;
      right(text::NumberText(p.diskCount), 2);
      row += bar;
      row += text::DateOnlyText(p.stamp);
      row += bar;
      row += p.description;
      break;
    // Layout 3, and also any number outside 1 to 3, as in ProgramHeader.
    default:
      padded(p.name, 31);
      row += {bar, ' '};
      row += p.description;
  }
  return row;
}

std::vector<std::string> ProgramDetails(const records::ProgramRecord& p) {
  using text::SpacePaddedRight;
  // The dot after the file name is written even when the extension is empty. The category, disk
  // and archive are stored as numbers, and their names are looked up here for each call.
  return {
      " IME..........: " + SpacePaddedRight(p.name, 30),
      " IME FAJLA....: " + SpacePaddedRight(p.fileName + "." + p.extension, 13),
      " DUZINA.......: " + SpacePaddedRight(Length(p, 0), 11) + " By",
      " VRSTA........: " + SpacePaddedRight(entry_forms::CategoryNameOf(p.category), 30),
      " OPIS.........: " + SpacePaddedRight(p.description, 40),
      " OPIS 1. DISKA: " + SpacePaddedRight(records::DiskNameOf(p.firstDisk, kDiskNotEntered), 20),
      " BROJ DISKOVA.: " + SpacePaddedRight(text::NumberText(p.diskCount), 3),
      " DATUM........: " + text::StampText(p.stamp),
      " ARHIVA.......: " + entry_forms::ArchiveNameOf(p.archive),
  };
}

std::string DiskBoxHeader() {
  return text::SpacePaddedRight("OPIS DISKA", 31) + text::SpacePaddedLeft("FORMAT", 11) +
         text::SpacePaddedLeft("SLOBODNO", 11) + "  VRSTA";
}

// The widths 31, 11 and 11 and the two blanks must match DiskBoxHeader, or the headings no longer
// stand over their columns.
std::string DiskRow(const records::DiskRecord& d) {
  return text::SpacePaddedRight(d.name, 31) + Grouped(records::ShownSize(d.totalBytes), 11) +
         Grouped(records::ShownSize(d.freeBytes), 11) + "  " + text::DiskKindName(d.medium);
}

}  // namespace lister

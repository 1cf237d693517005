// The disk links of programs on several disks (".CSI" pointing at blocks of ".CSL"), the
// disk counts they make, and the disks that programs name and the catalogue does not hold.
#include <map>

#include "catalogue/check/analysis.h"
#include "catalogue/records/store.h"
#include "text/text.h"

namespace check {
namespace {

constexpr const char* kIndexExtension = ".CSI";
constexpr const char* kLinkExtension = ".CSL";

// A block carries its place with it, so a finding still names the record's position in the file
// after other blocks were dropped or the list was sorted.
struct Block {
  records::LinkIndexRecord record;
  std::string place;
  int32_t storedFirst = 0;  // where its links lie in the file as read
};

std::string NumberText(size_t n) {
  return text::NumberText(static_cast<int32_t>(n));
}

// A link to no disk index at all is kept as 0, a disk the catalogue never held.
void CheckLinkIndexes(const RawFile& file, Analysis& a) {
  // A damaged link is mended in place, not dropped: the blocks find their links by position, so
  // mended.links must keep the file's order and count until Rewrite.
  for (size_t i = 0; i < file.Count(); ++i) {
    records::DiskLinkRecord link;
    records::Decode(file.At(i), link);
    if (link.diskIndex < 0 || link.diskIndex > records::kMaxKey) {
      a.Add(RecordPlace(kLinkExtension, i) + ": indeks diska " + text::NumberText(link.diskIndex) +
                " nije od 0 do 32767",
            "postavljen na 0 (nijedan disk)", kLinkExtension);
      link.diskIndex = 0;
    }
    a.mended.links.push_back(link);
  }
}

// Each block to a program: the first block of a number to the program that has it, the
// later ones to the programs renewed from it (in order); a block without one goes.
std::vector<Block> OwnedBlocks(const RawFile& file,
                               const std::vector<std::pair<int32_t, int32_t>>& renewed,
                               Analysis& a) {
  std::set<int32_t> numbers;
  for (const records::ProgramRecord& p : a.mended.programs) numbers.insert(p.number);
  // New numbers by old number, in the order CheckPrograms met them in the file. If number 7 was
  // renewed to 12 and then 13, the second block of 7 goes to 12, the third to 13, and a fourth is
  // dropped.
  std::map<int32_t, std::vector<int32_t>> renewedFrom;
  for (const auto& [from, to] : renewed) renewedFrom[from].push_back(to);
  std::map<int32_t, size_t> seen;
  std::vector<Block> blocks;
  for (size_t i = 0; i < file.Count(); ++i) {
    Block b;
    records::Decode(file.At(i), b.record);
    b.storedFirst = b.record.firstLink;
    const int32_t program = b.record.program;
    b.place =
        RecordPlace(kIndexExtension, i) + " (veze programa " + text::NumberText(program) + ")";
    const size_t later = seen[program]++;
    if (later == 0 && !numbers.contains(program)) {
      a.Add(b.place + ": nema programa " + text::NumberText(program), "veze obrisane",
            kIndexExtension);
      continue;
    }
    if (later > 0) {
      const std::vector<int32_t>& to = renewedFrom[program];
      if (later > to.size()) {
        a.Add(b.place + ": program ima vec zapis veza", "obrisan", kIndexExtension);
        continue;
      }
      b.record.program = to[later - 1];
      // No finding goes with this change, so the extension is marked here for Write to store the
      // file.
      a.mended.changed.insert(kIndexExtension);
    }
    blocks.push_back(std::move(b));
  }
  return blocks;
}

// A block must lie inside ".CSL": one that starts outside goes, one that runs past its end
// is cut there. Gives whether a block went or was cut.
bool CheckRanges(std::vector<Block>& blocks, size_t links, Analysis& a) {
  bool mended = false;
  for (size_t i = 0; i < blocks.size();) {
    records::LinkIndexRecord& r = blocks[i].record;
    // 64-bit, because a damaged firstLink near the 32-bit limit would overflow when the count is
    // added.
    const int64_t first = r.firstLink, end = int64_t{r.firstLink} + r.linkCount;
    // A block without links covers nothing, so its firstLink may be anything.
    if (r.linkCount == 0 || (first >= 0 && end <= static_cast<int64_t>(links))) {
      ++i;
      continue;
    }
    const std::string range = "veze " + text::NumberText(r.firstLink + 1) + " do " +
                              text::GroupedNumberText(end) + " nisu u " + FileName(kLinkExtension) +
                              " (" + NumberText(links) + " zapisa)";
    mended = true;
    // With 10 links, a block of 5 from 8 ends at 13 and is cut to 2, while one from 10 has nothing
    // left and goes. The index stays after an erase, as the next block moves into its place.
    if (first < 0 || first >= static_cast<int64_t>(links)) {
      a.Add(blocks[i].place + ": " + range, "obrisane", kIndexExtension);
      blocks.erase(blocks.begin() + static_cast<ptrdiff_t>(i));
      continue;
    }
    // The rest is smaller than the old count here, so it fits the byte.
    r.linkCount = static_cast<uint8_t>(links - static_cast<size_t>(first));
    a.Add(blocks[i].place + ": " + range, "skracene na " + NumberText(r.linkCount),
          kIndexExtension);
    ++i;
  }
  return mended;
}

// Links no block covers, and links two blocks share: both are mended by writing each
// block's links anew, in the order the blocks had. Gives whether that is needed.
bool CheckCoverage(const std::vector<Block>& blocks, size_t links, Analysis& a) {
  // The block that claims each link first, or -1 for none. CheckRanges must have run before, since
  // each position of a block is used as a subscript.
  std::vector<int> owner(links, -1);
  bool shared = false;
  for (size_t b = 0; b < blocks.size(); ++b) {
    const records::LinkIndexRecord& r = blocks[b].record;
    int other = -1;
    for (int32_t i = r.firstLink; i < r.firstLink + r.linkCount; ++i) {
      int& o = owner[static_cast<size_t>(i)];
      // Only the first other owner is kept, so a block gets one finding however many links it
      // shares; links nobody claimed yet become its own.
      if (o >= 0 && other < 0) other = o;
      if (o < 0) o = static_cast<int>(b);
    }
    if (other < 0) continue;
    shared = true;
    a.Add(blocks[b].place + ": dijeli veze s programom " +
              text::NumberText(blocks[static_cast<size_t>(other)].record.program),
          "dobio svoje veze", kIndexExtension);
  }
  bool loose = false;
  for (size_t i = 0; i < links;) {
    if (owner[i] >= 0) {
      ++i;
      continue;
    }
    // A run of unclaimed links makes one finding, with positions counted from 1: links 4 to 6 stop
    // at end 7 and are shown as 5 to 7.
    size_t end = i;
    while (end < links && owner[end] < 0) ++end;
    a.Add(FileName(kLinkExtension) + ", zapisi " + NumberText(i + 1) + " do " + NumberText(end) +
              ": ne pripadaju nijednom programu",
          "obrisani", kLinkExtension);
    loose = true;
    i = end;
  }
  return shared || loose;
}

void Rewrite(std::vector<Block>& blocks, Analysis& a) {
  std::vector<records::DiskLinkRecord> links;
  // Blocks starting at 0 with 3 links and at 2 with 2 end up at 0 and 3 in a list of 5: the shared
  // link is copied to both. Links without a block are not copied and so disappear.
  std::stable_sort(blocks.begin(), blocks.end(),
                   [](const Block& x, const Block& y) { return x.storedFirst < y.storedFirst; });
  for (Block& b : blocks) {
    // The old start is taken before it is overwritten, and still counts in a.mended.links, which
    // is replaced only after the loop.
    const int32_t from = b.record.firstLink;
    b.record.firstLink = static_cast<int32_t>(links.size());
    for (int32_t i = from; i < from + b.record.linkCount; ++i) {
      links.push_back(a.mended.links[static_cast<size_t>(i)]);
    }
  }
  a.mended.links = std::move(links);
  a.mended.changed.insert(kIndexExtension);
  a.mended.changed.insert(kLinkExtension);
}

// The disks of each program: its first and those of its block.
std::map<int32_t, std::vector<int32_t>> DisksOfPrograms(const Analysis& a) {
  std::map<int32_t, std::vector<int32_t>> disks;
  for (const records::ProgramRecord& p : a.mended.programs) disks[p.number].push_back(p.firstDisk);
  for (const records::LinkIndexRecord& r : a.mended.linkIndex) {
    // The ranges lie inside mended.links because CheckLinks has cut or dropped the others.
    for (int32_t i = r.firstLink; i < r.firstLink + r.linkCount; ++i) {
      disks[r.program].push_back(a.mended.links[static_cast<size_t>(i)].diskIndex);
    }
  }
  return disks;
}

}  // namespace

void CheckLinks(const RawCatalogue& raw, const std::vector<std::pair<int32_t, int32_t>>& renewed,
                Analysis& a) {
  CheckTail(raw.links, a);
  CheckTail(raw.linkIndex, a);
  CheckLinkIndexes(raw.links, a);
  std::vector<Block> blocks = OwnedBlocks(raw.linkIndex, renewed, a);
  const size_t links = a.mended.links.size();
  const bool cut = CheckRanges(blocks, links, a);
  // CheckCoverage stands first so that its findings are added even when a rewrite is already
  // certain. The count differs when OwnedBlocks dropped a block.
  if (CheckCoverage(blocks, links, a) || cut || blocks.size() != raw.linkIndex.Count()) {
    Rewrite(blocks, a);
  }
  std::vector<int32_t> programs;
  for (const Block& b : blocks) programs.push_back(b.record.program);
  if (!Ascending(programs)) {
    a.Add(FileName(kIndexExtension) + ": veze nisu poredane po broju programa", "poredane",
          kIndexExtension);
  }
  for (Block& b : blocks) a.mended.linkIndex.push_back(b.record);
  if (SortByKey(a.mended.linkIndex, nullptr,
                [](const records::LinkIndexRecord& r) { return r.program; })) {
    a.mended.changed.insert(kIndexExtension);
  }
}

void CheckDiskCounts(Analysis& a) {
  std::map<int32_t, uint8_t> linkCount;
  for (const records::LinkIndexRecord& r : a.mended.linkIndex) {
    linkCount.try_emplace(r.program, r.linkCount);
  }
  for (size_t i = 0; i < a.mended.programs.size(); ++i) {
    records::ProgramRecord& p = a.mended.programs[i];
    auto found = linkCount.find(p.number);
    // A program has its first disk outside the links, so 3 links make 4 disks and a program
    // without a block has 1.
    const int links = found == linkCount.end() ? 0 : found->second;
    if (p.diskCount == links + 1) continue;
    a.Add(a.programPlaces[i] + ": broj diskova je " + text::NumberText(p.diskCount) + ", a veza " +
              text::NumberText(links),
          "broj diskova postavljen na " + text::NumberText(links + 1), ".CSP");
    p.diskCount = static_cast<uint8_t>(links + 1);
  }
}

void CheckMissingDisks(const RawFile& waiting, Analysis& a) {
  CheckTail(waiting, a);
  std::set<int32_t> known;
  for (const records::DiskRecord& d : a.mended.disks) known.insert(d.index);
  // A disk already waiting counts as known, so a second repair does not note it again.
  for (size_t i = 0; i < waiting.Count(); ++i) {
    records::WaitingDiskRecord w;
    records::Decode(waiting.At(i), w);
    known.insert(w.disk.index);
    a.mended.waiting.push_back(std::move(w));
  }
  struct Missing {
    int32_t programs = 0;
    std::string first;
  };
  std::map<int32_t, std::string> names;
  for (const records::ProgramRecord& p : a.mended.programs) names.try_emplace(p.number, p.name);
  std::map<int32_t, Missing> missing;
  for (const auto& [number, disks] : DisksOfPrograms(a)) {
    // A set, as a program may name a disk in several links and must count once for it. Disk 0
    // means no disk and is passed over.
    std::set<int32_t> once(disks.begin(), disks.end());
    for (int32_t d : once) {
      if (d == 0 || known.contains(d)) continue;
      Missing& m = missing[d];
      // The programs come in ascending number, so the name kept is that of the lowest number.
      if (m.programs++ == 0) m.first = names[number];
    }
  }
  for (const auto& [index, m] : missing) {
    a.Add("Disk " + text::NumberText(index) + " nije u katalogu, a na njemu je programa: " +
              text::NumberText(m.programs) + " (prvi \"" + m.first + "\")",
          "programi cekaju da ga ponovo upises (F2 u obrascu diska)", ".CSW");
    // Only the index is set, the one thing known of the disk.
    records::WaitingDiskRecord w;
    w.disk.index = index;
    a.mended.waiting.push_back(std::move(w));
  }
}

}  // namespace check

// The file index beside the catalogue: which disks lack their file list.
#include "catalogue/check/analysis.h"
#include "file_index/file_index.h"
#include "text/text.h"

namespace check {

std::vector<Finding> CheckFileIndex() {
  const file_index::Census census = file_index::IndexStates();
  std::vector<Finding> notes;
  const std::string file = FileName(".CSX") + ": ";
  // A fault of the census becomes the first note, and the disks it did list still get theirs
  // below.
  if (census.fault) notes.push_back({census.fault.text, ""});
  for (const file_index::DiskState& d : census.disks) {
    const std::string disk = text::NumberText(d.disk.index) + " \"" + Shown(d.disk.name) + "\"";
    // A disk in another state gets no note. The repair text stays empty in both cases, since
    // nothing is mended here and the note itself names the key.
    if (d.state == file_index::State::kMissing) {
      notes.push_back({file + "disk " + disk + " nema popis datoteka (Alt+D u ZAVI-ju)", ""});
    } else if (d.state == file_index::State::kIncomplete) {
      notes.push_back(
          {file + "popis datoteka diska " + disk + " nije potpun (Alt+D u ZAVI-ju)", ""});
    }
  }
  return notes;
}

}  // namespace check

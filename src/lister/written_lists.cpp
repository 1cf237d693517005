/*
 * Turns a parsed command line into finished text, choosing between printed pages and formatted
 * records. Program pages take a short way that reads only programs and disks; everything else
 * loads the whole catalogue first.
 */
#include "lister/written_lists.h"

#include "catalogue/records/store.h"
#include "catalogue/session/session.h"
#include "config/config.h"
#include "lister/catalogue_export.h"
#include "lister/disk_entries.h"
#include "lister/duplicates.h"
#include "lister/print_pages.h"
#include "lister/program_rows.h"
#include "lister/record_tables.h"
#include "lister/whole_catalogue.h"

namespace lister {

std::string WrittenList(const CommandLine& line) {
  const std::string& name = config::Config().IME_KATALOGA;
  const bool programs = line.action == Action::kAllPrograms || line.action == Action::kPrograms;
  if (programs && !line.format) {
    // The pages name each program's first disk, and need nothing else of the catalogue.
    // Each program is decoded as its row is written.
    SelectedPrograms selected;
    std::vector<records::DiskRecord> disks;
    // One hold spans both reads, so the disks belong to the same state of the catalogue as the
    // selected programs.
    session::Reading([&] {
      selected = SelectStoredPrograms(line.programs);
      disks = records::ReadDiskRecords();
    });
    records::ProgramRecord program;
    // Every call refills the same record, so a returned reference holds its program only until the
    // next call.
    auto decoded = [&](size_t i) -> const records::ProgramRecord& {
      selected.Decode(i, program);
      return program;
    };
    return PlainPages(
        ProgramPrintout(selected.Count(), decoded, kStartLayout, disks, name, PrintDate()));
  }
  WholeCatalogue catalogue = ReadWholeCatalogue();
  switch (line.action) {
    case Action::kAllPrograms:
    case Action::kPrograms: {
      // The look-ups the records need are built; the programs themselves move on.
      const LoadedPrograms loaded =
          SelectPrograms(line.programs, std::move(catalogue.programs), catalogue.links);
      // The format is set here, because these two actions without one have already returned above.
      // ProgramTable must not use catalogue.programs, which was given away.
      return TableText(ProgramTable(loaded.entries, catalogue), *line.format);
    }
    case Action::kAllDisks:
    case Action::kDisks: {
      const std::vector<records::DiskRecord> disks = SelectDisks(line.disks, catalogue.disks);
      if (line.format) return TableText(DiskTable(disks, catalogue), *line.format);
      return PlainPages(DiskPrintout(disks, name, PrintDate()));
    }
    // Any action not named above ends up here as duplicates, so a new list action needs its own
    // case.
    default: {
      const std::vector<DuplicateGroup> groups = FindDuplicates(ProgramCopies(catalogue));
      if (line.format) return DuplicateRecords(groups, catalogue, *line.format);
      return PlainPages(DuplicatePrintout(groups, catalogue, name, PrintDate()));
    }
  }
}

std::string WrittenExport() {
  // The file list lives in this function, and the export gets only its address for the length of
  // the call.
  const file_index::Found files = file_index::Everything();
  return CatalogueExport(ReadWholeCatalogue(), config::Config().IME_KATALOGA, &files);
}

}  // namespace lister

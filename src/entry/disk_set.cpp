/*
 * Builds one program record out of a series of disks put into the same drive. The first disk
 * supplies the stamp and firstDisk, each further one a link, and all add their used bytes to the
 * length. Record and links are local until the form receives them, so an early return needs no
 * undoing.
 */
#include "entry/disk_set.h"

#include <cctype>

#include "catalogue/categories/categories.h"
#include "catalogue/records/store.h"
#include "entry/program_entry.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace ent {

void EnterDiskSet(const std::string& directory, const SetForm& form) {
  std::string typed;
  if (directory.empty() || !tk::PromptLine("Unesi broj disketa (CD-ova): ", 2, typed)) return;
  // The count is kept to one byte, as diskCount gets it; empty input or zero ends the command.
  uint8_t count = static_cast<uint8_t>(txt::TextNumber(typed) & 0xFF);
  if (count == 0) return;
  char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(directory[0])));

  cat::ProgramRecord program;
  dos::SearchRec first;
  if (dos::FindFirst(txt::WithBackslash(directory) + "*.*", dos::kAnyFile, first) == dos::kOk) {
    program.stamp = first.stamp;
  }
  cat::DiskRecord disk;
  if (!MakeSureCatalogued(drive, disk, true)) return;
  cat::AddToLength(program, cat::UsedBytes(disk));
  program.number = cat::NextProgramNumber();
  program.category = ctg::CurrentCategory();
  program.diskCount = count;
  program.firstDisk = disk.index;

  std::vector<cat::DiskLinkRecord> links;
  // Disk 1 is done above, so a count of 3 asks for disks 2 and 3 and yields two links.
  for (int i = 2; i <= count; ++i) {
    tk::ShowMessage("Ubaci " + std::to_string(i) + ". disketu (CD) u drajv " + drive + ".");
    dos::NoteOutsideChanges();  // another disk is in the drive: nothing of the last one holds
    if (!MakeSureCatalogued(drive, disk, true)) return;
    cat::AddToLength(program, cat::UsedBytes(disk));
    links.push_back({disk.index});
  }
  form(program, count > 1 ? &links : nullptr);
  // The form gets the record by reference, so a category changed there becomes the current one for
  // the next entry.
  ctg::CurrentCategory() = program.category;
}

}  // namespace ent

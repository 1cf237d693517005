/*
 * Builds one program record from several disks put into the same drive in turn. The first disk
 * gives the stamp and firstDisk, each later one a link, and all add their used bytes to the
 * length. The form gets the result only after the last disk passes its check.
 */
#include "entry/disk_set.h"

#include <cctype>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "entry/program_entry.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace entry {

void EnterDiskSet(const std::string& directory, const SetForm& form) {
  std::string typed;
  if (directory.empty() || !toolkit::PromptLine("Unesi broj disketa (CD-ova): ", 2, typed)) return;
  uint8_t count = static_cast<uint8_t>(text::TextNumber(typed) & 0xFF);
  if (count == 0) return;
  // The path must begin with its drive letter, since the first character is taken as the drive.
  char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(directory[0])));

  records::ProgramRecord program;
  dos::SearchRec first;
  if (dos::FindFirst(text::WithBackslash(directory) + "*.*", dos::kAnyFile, first) == dos::kOk) {
    program.stamp = first.stamp;
  }
  // Refilled by each check, so its index and sizes must be used before the next disk is probed.
  records::DiskRecord disk;
  if (!MakeSureCatalogued(drive, disk, true)) return;
  records::AddToLength(program, records::UsedBytes(disk));
  program.number = records::NextProgramNumber();
  program.category = category_tree::CurrentCategory();
  program.diskCount = count;
  program.firstDisk = disk.index;

  // A count of 3 leaves two links, for disks 2 and 3; a count of 1 skips the loop.
  std::vector<records::DiskLinkRecord> links;
  for (int i = 2; i <= count; ++i) {
    toolkit::ShowMessage("Ubaci " + std::to_string(i) + ". disketu (CD) u drajv " + drive + ".");
    dos::NoteOutsideChanges();  // another disk is in the drive: nothing of the last one holds
    if (!MakeSureCatalogued(drive, disk, true)) return;
    records::AddToLength(program, records::UsedBytes(disk));
    links.push_back({disk.index});
  }
  form(program, count > 1 ? &links : nullptr);
  category_tree::CurrentCategory() = program.category;
}

}  // namespace entry

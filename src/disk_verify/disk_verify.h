// ZAVI's check of the disk in a drive against its file list in the catalogue's index (old
// diskettes rot): what went, what came and what changed in size or date since the disk
// was entered, and on request the files whose bytes can no longer be read.
#pragma once

namespace disk_verify {

// The disk is known as disk entry knows it (its index file, a CD-ROM by its checksum); a
// disk the catalogue does not hold, or whose list it lacks, gets a message. A question
// chooses the list alone or every byte read too; a box shows the walk (Esc stops it) and a
// page the differences.
void VerifyDiskCommand(char drive);

}  // namespace disk_verify

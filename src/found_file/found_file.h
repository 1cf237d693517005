// ZAVI's way from a file found in the file index to the file: the disk asked for in its
// drive and checked to be that disk, then the panel in the directory that holds the file
// with the cursor on it (inside an archive, the archive's level that holds the member).
#pragma once

#include "browser/browser.h"
#include "catalogue/records/records.h"
#include "file_index/file_index.h"

namespace found_file {

// Asks for the disk in the drive until the drive holds it: after each key the drive reads
// its medium afresh, and a wrong disk (another index or serial) or an empty drive is said
// and asked again. False when the user gives up (Esc).
bool AskForDisk(const records::DiskRecord& disk, char drive);

// The disk of the match asked for in the drive it was read from (the panel's drive when the
// index does not know it), then the panel on the file. False when the user gave up.
bool GoToFile(browser::Browser& browser, const file_index::Match& match);

// Alt+T: the search screen, whose Enter goes to the file.
void FindFiles(browser::Browser& browser);

}  // namespace found_file

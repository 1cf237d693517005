// The disk information box (Alt+F1) and the new volume label (Alt+L) of the browser.
// Neither changes the catalogue.
#pragma once

#include <string>

namespace fileops {

// "GRESKA!!! - A: drajv nije spreman... ": a drive without a readable medium.
std::string DriveNotReadyText(char drive);

// The disk's live figures, and beside them what the catalogue holds when it holds the
// disk; returns after one key (F1 shows the help first).
void ShowDiskInfo(char drive);
// Asks for a new label, starting from the present one, and writes it; a label that cannot
// be written is reported.
void NewDiskLabel(char drive);

}  // namespace fileops

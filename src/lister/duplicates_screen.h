// The duplicates screen of the lister: what is stored on more than one disk, each group's
// line (name, length, copies) above the lines of its copies (disk, program), with printing.
// Opened from the start menu (Alt+D) and by --duplicates on a terminal.
#pragma once

namespace lister {

// Runs until Esc; leaves normal colours and the whole screen as the text window.
void DuplicatesScreen();

}  // namespace lister

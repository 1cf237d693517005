// Del on marked entries: a dialog with the subdirectory checkbox, then every marked file
// deleted with its description and, when the box is ticked, every marked directory with
// its whole tree, a progress box counting the entries.
#pragma once

#include <cstdint>
#include <string>

#include "panel/panel.h"

namespace fop {

// The dialog; false after Esc. withSubdirectories starts as PODDIREKTORIJI and F1 flips
// it for this operation only.
bool AskDeleteMarked(bool& withSubdirectories);

// Deletes the marked entries of the panel's directory (its description file rewritten
// once, DESCRIPT.ION itself deleted last); directories only with withSubdirectories.
void DeleteMarked(const pnl::DirectoryPanel& panel, bool withSubdirectories);

// Deletes directory\name with everything below it. Links and special files inside are
// neither followed nor deleted (a message names them), so their directory stays.
void DeleteTree(const std::string& directory);

}  // namespace fop

// The extension table's screens: its editor (F9 in the browser) and the file action that
// hands a file to the command of its extension or function key; and the copies through
// which a command reaches a file of an image or CD drive.
#pragma once

#include <string>

#include "platform/swap/swap.h"

namespace hotkeys {

// Loads DORVEX.EXT, edits it full screen until Esc, and saves it when the user agrees.
void EditExtensionTable();

// Runs the command the table holds for keyName (F3..F8, AF3..AF8, or an extension) on the
// file name in directory (DOS paths; an empty name runs it with an empty argument); a
// file of an image or CD drive is handed over as a copy. No entry, or a command that does
// not start, gives a message. What a failing command wrote stays until a key.
void FileAction(const std::string& keyName, const std::string& name, const std::string& directory);

// Below what a child wrote on its screen: the prompt, then the wait for a key.
void HoldChildScreen();

// A file that a command cannot be given itself (it lies on an image or CD drive), copied
// out into a private directory below TMP_PATH.
struct OutsideCopy {
  swap::ChildCopy file;
  std::string directory;
  int exitHook = -1;  // removes the directory on every way out until FinishCopy
};
// Copies the file out; false after a message that names it and the reason.
bool CopyOut(const std::string& file, OutsideCopy& copy);
// After the command: when it changed the copy and the file can be written, the question,
// and on yes the copy written back through the drive (a message when that fails); then the
// copy and its directory go.
void FinishCopy(OutsideCopy& copy);

}  // namespace hotkeys

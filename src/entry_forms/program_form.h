// The program form of both programs: ZAVI enters a new program through it, RARAD changes a
// stored one. Around it the storing of a new program with the comparison screen that shows
// a program catalogued already beside the one being entered.
#pragma once

#include <vector>

#include "catalogue/records/records.h"
#include "entry_forms/disk_form.h"

namespace entry_forms {

struct ProgramFormOptions {
  bool save = false;       // the form stores a new program itself
  bool nameGiven = false;  // the record's name stands; else it starts as the file name
  // F2 chooses the first disk among the stored ones (RARAD's change of a program, whose
  // disk may have been entered again under another index).
  bool chooseFirstDisk = false;
};

// With nameGiven and save set and the setting ZAVI = 1 the program is stored at once
// without the form, and the result is false. With save set, Enter on " ZAVI PROGRAMA U
// KATALOG " stores the program and the result says whether it was stored; with save clear
// that item only ends the form with true and the caller stores. Esc gives false, the
// record keeping the edits. A program that could not be stored (StoreOutcome::kFailed)
// leaves the form open, or without the form ends it. Choosing a category makes it the
// current category. links: the further disks of a program on several disks, stored with
// it in one change.
bool ProgramEntryForm(records::ProgramRecord& program, ProgramFormOptions options,
                      const std::vector<records::DiskLinkRecord>* links = nullptr);

// Shows a stored program that looks the same beside the new one, when there is one (Enter
// stores all the same, Esc leaves, Space goes back to the form); else stores at once. A
// program of number 0, or of a number another program took meanwhile, gets the lowest free
// number then, under the catalogue's lock. The program is added to its category's totals.
// A change that could not be stored shows its error box.
StoreOutcome StoreNewProgram(records::ProgramRecord& program,
                             const std::vector<records::DiskLinkRecord>* links = nullptr);

}  // namespace entry_forms

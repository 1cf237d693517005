// The disk form of both programs: ZAVI enters a new disk through it, RARAD changes a
// stored one. Around it the steps of storing a new disk: the same-name screen, the search
// by serial number, and the volume label and hidden index file written afterwards.
#pragma once

#include <cstdint>

#include "catalogue/records/records.h"

namespace entry_forms {

struct DiskFormOptions {
  bool assignIndex = false;   // a new disk, which the form stores itself
  bool severalDisks = false;  // one of the disks of a program entered across several
};

// With assignIndex the disk gets the lowest free index and Enter on " ZAVI DISKA U
// KATALOG " stores it (then writes label and index file in drive as LABEL and LABELA say
// for severalDisks; a disk that could not be stored leaves the form open, nothing written
// to the disk); without it (a stored disk changed) that item only ends the form with
// true, the caller stores. Enter on the serial search ends with true when a stored disk
// was taken over (its index file is written then, as LABELA says); without assignIndex the
// search is off. A new disk whose programs wait for it (records::WaitingDisks) takes back
// its old index: offered at once when Alt+B remembered its serial number and label, or
// chosen with F2. Esc gives false; nothing was stored then and nothing was written to the
// disk, but the record keeps what the form did to it.
bool DiskEntryForm(records::DiskRecord& disk, char drive, DiskFormOptions options);

// kFailed: nothing was stored, the error box shown (or the wait for another program given
// up); the form stays, with what the user typed, to try again or leave.
enum class StoreOutcome : uint8_t { kWritten = 1, kLeft = 2, kBackToForm = 3, kFailed = 4 };
// Shows the stored disk of the same name beside the new one, when there is one (Enter
// stores all the same, Esc leaves, Space goes back to the form); else stores at once,
// under a fresh index when another program stored a disk under the form's meanwhile.
StoreOutcome StoreNewDisk(records::DiskRecord& disk);

// StoreDiskUpdate, with a message box when the disk file cannot be opened or the change
// cannot be stored.
void UpdateDiskRecord(records::DiskRecord& disk);

// After a disk left the catalogue: the file index drops its records, saying why when it
// cannot.
void ForgetRemovedDisks();

// Offers the stored disks of the same serial and medium one by one; on yes the record
// becomes a copy of the stored one. A serial of 0 (none could be read) is never offered.
bool FindDiskBySerial(records::DiskRecord& disk);

// After a new disk was stored (not a CD-ROM): the volume label and the hidden index file,
// each as LABEL and LABELA decide for ordinary or several-disks entry.
void MarkStoredDisk(const records::DiskRecord& disk, bool severalDisks, char drive);
// The index file alone, as LABELA decides (not on a CD-ROM).
void MarkIndexFile(const records::DiskRecord& disk, bool severalDisks, char drive);

}  // namespace entry_forms

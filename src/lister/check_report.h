// The catalogue check as RARAD shows it: lines on the console for /CHECK and /CHECK /FIX,
// or a page of the start menu's item that asks before it repairs.
#pragma once

namespace lister {

// Checks (fix: and repairs) the catalogue the settings name, one line for each fault and,
// with fix, one for what was done about it. The exit code: 0 when the catalogue is well
// (after fix: when nothing is left to mend), 1 otherwise.
int ShowCatalogueCheck(bool fix);

// The start menu's " PROVJERA KATALOGA ": the faults on a page, then the repair on a yes
// and what it did.
void CatalogueCheckScreen();

}  // namespace lister

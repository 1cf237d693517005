/*
 * Runs the print job while a box is shown and then reports its outcome in one of three messages.
 */
#include "lister/print_screen.h"

#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace lst {

void PrintList(const PrintedList& list, const std::string& fileName) {
  PrintOutcome outcome;
  tk::ShowWhile("Ispisujem listu....", [&] { outcome = PrintPages(list, fileName); });
  // The error is tested first, because outcome.file can be set for a failed job too.
  if (outcome.error != 0) {
    tk::ShowMessage("GRESKA!!! Ispis nije uspio (greska " + txt::NumberText(outcome.error) + ").");
  } else if (!outcome.file.empty()) {
    tk::ShowMessage("Nema printera: lista je upisana u datoteku " + outcome.file);
  } else {
    tk::ShowMessage("Lista je poslana na printer.");
  }
}

}  // namespace lst

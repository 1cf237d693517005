/*
 * Runs the print job behind a waiting box, then turns its outcome into one message.
 */
#include "lister/print_screen.h"

#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace lister {

void PrintList(const PrintedList& list, const std::string& fileName) {
  PrintOutcome outcome;
  toolkit::ShowWhile("Ispisujem listu....", [&] { outcome = PrintPages(list, fileName); });
  // The error comes first, since a failed job without a spooler names its file too.
  if (outcome.error != 0) {
    toolkit::ShowMessage("GRESKA!!! Ispis nije uspio (greska " + text::NumberText(outcome.error) +
                         ").");
  } else if (!outcome.file.empty()) {
    toolkit::ShowMessage("Nema printera: lista je upisana u datoteku " + outcome.file);
  } else {
    toolkit::ShowMessage("Lista je poslana na printer.");
  }
}

}  // namespace lister

/*
 * Runs the catalogue check and shows what it found, either as console lines with an exit code or
 * as pages with a question between check and repair. Both ways work on lists of check::Finding and
 * take an empty repair text to mean that nothing mends that fault. After a repair that reports no
 * fault the catalogue is checked once more, and that second count, not the repair's own texts,
 * decides whether the catalogue is called well.
 */
#include "lister/check_report.h"

#include <string>
#include <vector>

#include "catalogue/check/check.h"
#include "catalogue/session/session.h"
#include "entry_forms/store_notices.h"
#include "help_viewer/help.h"
#include "platform/console/console.h"
#include "screen/toolkit/lines_page.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace lister {
namespace {

constexpr const char* kCannotMend = "ne moze se popraviti";
constexpr const char* kWell = "Katalog je ispravan.";

void Colours(uint8_t fg) {
  console::SetTextAttr(console::Attr(fg, console::kBlack));
}

// Goes by the same test that picks kCannotMend for a line, so count and lines agree. The bool adds
// 0 or 1: repair texts "a", "" and "b" give 2.
size_t Mended(const std::vector<check::Finding>& findings) {
  size_t mended = 0;
  for (const check::Finding& f : findings) mended += !f.repair.empty();
  return mended;
}

std::string Count(size_t n) {
  return text::NumberText(static_cast<int32_t>(n));
}

// The page's lines: each finding, with what the repair did below it.
std::vector<std::string> PageLines(const std::vector<check::Finding>& findings, bool repaired) {
  // With repaired set each finding takes two lines, so 3 findings make 6 lines; without it they
  // make 3.
  std::vector<std::string> lines;
  for (const check::Finding& f : findings) {
    lines.push_back(f.text);
    if (repaired)
      lines.push_back("   -> " + (f.repair.empty() ? std::string(kCannotMend) : f.repair));
  }
  return lines;
}

// The lines on a page of their own until Esc or Enter.
void ShowPage(const std::string& title, const std::string& summary,
              std::vector<std::string> lines) {
  toolkit::ShowLinesPage({title, summary, std::move(lines),
                          [] { help_viewer::ShowHelp(help_viewer::kCatalogueCheckTopic); }});
}

}  // namespace

int ShowCatalogueCheck(bool fix) {
  Colours(console::kCyan);
  console::WriteLn(fix ? "Provjeravam i popravljam katalog..... " : "Provjeravam katalog..... ");
  if (fix) {
    // The repair's own lines say where a damaged tail went; no box waits for a key here.
    entry_forms::StoreNoticesAsLines([](const std::string& line) { console::WriteLn(line); },
                                     false);
  }
  // Holds the result of either path. A check alone fills only the findings and leaves the fault at
  // its default, so the code below needs no second case.
  check::Repair repair;
  if (fix) {
    repair = check::RepairCatalogue();
  } else {
    repair.findings = check::CheckCatalogue();
  }
  // A fault ends the run before any finding is printed; the colour goes back to light grey here
  // too, as at the normal end.
  if (repair.fault) {
    Colours(console::kRed);
    console::WriteLn(toolkit::FaultText(repair.fault, toolkit::FaultPlace::kCatalogue));
    Colours(console::kLightGrey);
    return 1;
  }
  const std::vector<check::Finding>& findings = repair.findings;
  for (const check::Finding& f : findings) {
    // Set anew for each finding, because the repair line of the one before leaves green behind.
    Colours(console::kLightGrey);
    console::WriteLn(f.text);
    if (!fix) continue;
    Colours(console::kGreen);
    console::WriteLn("   -> " + (f.repair.empty() ? std::string(kCannotMend) : f.repair));
  }
  // The file lists are no part of the catalogue's files: told, never counted as faults.
  Colours(console::kBrown);
  for (const check::Finding& note : check::CheckFileIndex()) console::WriteLn(note.text);
  console::WriteLn();
  int exitCode = 0;
  if (findings.empty()) {
    Colours(console::kGreen);
    console::WriteLn(kWell);
  } else if (!fix) {
    Colours(console::kRed);
    console::WriteLn("Nadjeno gresaka: " + Count(findings.size()) +
                     ". Popravak: RARAD /CHECK /FIX");
    exitCode = 1;
  } else {
    // The findings still list what the repair mended, so only a new check tells what is left. With
    // 5 findings, 4 repair texts and 1 fault still found, the line shows 5, 4 and 1 and the exit
    // code is 1.
    const size_t left = check::CheckCatalogue().size();
    Colours(left == 0 ? console::kGreen : console::kRed);
    console::WriteLn("Nadjeno gresaka: " + Count(findings.size()) +
                     ", popravljeno: " + Count(Mended(findings)) +
                     (left == 0 ? ". " + std::string(kWell) : ", ostalo: " + Count(left)));
    exitCode = left == 0 ? 0 : 1;
  }
  Colours(console::kLightGrey);
  return exitCode;
}

void CatalogueCheckScreen() {
  std::vector<check::Finding> findings;
  toolkit::ShowWhile("Provjeravam katalog...", [&] { findings = check::CheckCatalogue(); });
  if (findings.empty()) return toolkit::ShowMessage(kWell);
  ShowPage("Provjera kataloga...", " Nadjeno gresaka: " + Count(findings.size()),
           PageLines(findings, false));
  // The plain check's findings carry repair texts too, and this counts them before anything is
  // repaired. When none has one, the || skips the question and the screen ends.
  if (Mended(findings) == 0 || !toolkit::AskYesNo("Da li da popravim katalog? (D/N)")) return;
  check::Repair repair;
  toolkit::ShowWhile("Popravljam katalog...", [&] { repair = check::RepairCatalogue(); });
  if (repair.fault) return toolkit::ShowFault(repair.fault, toolkit::FaultPlace::kCatalogue);
  // From here on the page tells of the repair's own findings, not those of the check shown before
  // the question.
  findings = std::move(repair.findings);
  const size_t left = check::CheckCatalogue().size();
  ShowPage("Popravak kataloga...",
           " Popravljeno: " + Count(Mended(findings)) + " od " + Count(findings.size()) +
               (left == 0 ? ". " + std::string(kWell) : ", ostalo gresaka: " + Count(left)),
           PageLines(findings, true));
}

}  // namespace lister

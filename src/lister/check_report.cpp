#include "lister/check_report.h"

#include <string>
#include <vector>

#include "catalogue/check/check.h"
#include "catalogue/session/session.h"
#include "entry_forms/store_notices.h"
#include "help_viewer/help.h"
#include "platform/console/console.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/list_cursor.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace lister {
namespace {

constexpr uint8_t kBarAttr = console::Attr(console::kYellow, console::kBlue);
constexpr uint8_t kLineAttr = console::Attr(console::kLightGrey, console::kBlack);
constexpr uint8_t kSelectedAttr = console::Attr(console::kYellow, console::kBrown);
constexpr int kFirstRow = 3, kPage = 20;  // rows 3 to 23 show the lines top .. top + 20
constexpr const char* kCannotMend = "ne moze se popraviti";
constexpr const char* kWell = "Katalog je ispravan.";

void Colours(uint8_t fg) {
  console::SetTextAttr(console::Attr(fg, console::kBlack));
}

size_t Mended(const std::vector<check::Finding>& findings) {
  size_t mended = 0;
  for (const check::Finding& f : findings) mended += !f.repair.empty();
  return mended;
}

std::string Count(size_t n) {
  return text::NumberText(static_cast<int32_t>(n));
}

// The page's lines: each finding cut into rows of the screen's width (the rest of a long
// one indented), with what the repair did below it.
std::vector<std::string> PageLines(const std::vector<check::Finding>& findings, bool repaired) {
  std::vector<std::string> lines;
  auto add = [&lines](std::string text) {
    constexpr size_t kWidth = console::kColumns, kIndent = 4;
    lines.push_back(text.substr(0, kWidth));
    for (size_t at = kWidth; at < text.size(); at += kWidth - kIndent) {
      lines.push_back(std::string(kIndent, ' ') + text.substr(at, kWidth - kIndent));
    }
  };
  for (const check::Finding& f : findings) {
    add(f.text);
    if (repaired) add("   -> " + (f.repair.empty() ? std::string(kCannotMend) : f.repair));
  }
  return lines;
}

void DrawPage(const std::string& title, const std::string& summary,
              const std::vector<std::string>& lines, const toolkit::ListCursor& at) {
  toolkit::PutRow(1, title, kLineAttr);
  toolkit::PutRow(2, summary, kBarAttr);
  for (int r = 0; r <= kPage; ++r) {
    const int i = at.top + r;
    const bool shown = i <= static_cast<int>(lines.size());
    toolkit::PutRow(kFirstRow + r, shown ? lines[static_cast<size_t>(i - 1)] : "",
                    shown && i == at.cursor ? kSelectedAttr : kLineAttr);
  }
  toolkit::PutRow(25, " F1-Help   GORE/DOLE/PGUP/PGDN-Pomicanje   ESC-Izlaz", kBarAttr);
}

// The lines on a page of their own until Esc or Enter.
void ShowPage(const std::string& title, const std::string& summary,
              const std::vector<std::string>& lines) {
  toolkit::ListCursor at;
  const toolkit::ListPaging paging{.count = static_cast<int>(lines.size()),
                                   .span = kPage,
                                   .step = kPage,
                                   .endAlwaysAligns = true};
  toolkit::ClearFullScreen();
  DrawPage(title, summary, lines, at);
  toolkit::RunKeyLoop([&](keys::Code k) {
    if (k == keys::kEsc || k == keys::kEnter) return false;
    if (k == keys::kF1) {
      help_viewer::ShowHelp(help_viewer::kCatalogueCheckTopic);
    } else if (!toolkit::MoveListCursor(at, k, paging)) {
      return true;
    }
    DrawPage(title, summary, lines, at);
    return true;
  });
  toolkit::ClearFullScreen();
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
  check::Repair repair;
  if (fix) {
    repair = check::RepairCatalogue();
  } else {
    repair.findings = check::CheckCatalogue();
  }
  if (repair.fault) {
    Colours(console::kRed);
    console::WriteLn(toolkit::FaultText(repair.fault, toolkit::FaultPlace::kCatalogue));
    Colours(console::kLightGrey);
    return 1;
  }
  const std::vector<check::Finding>& findings = repair.findings;
  for (const check::Finding& f : findings) {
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
  if (Mended(findings) == 0 || !toolkit::AskYesNo("Da li da popravim katalog? (D/N)")) return;
  check::Repair repair;
  toolkit::ShowWhile("Popravljam katalog...", [&] { repair = check::RepairCatalogue(); });
  if (repair.fault) return toolkit::ShowFault(repair.fault, toolkit::FaultPlace::kCatalogue);
  findings = std::move(repair.findings);
  const size_t left = check::CheckCatalogue().size();
  ShowPage("Popravak kataloga...",
           " Popravljeno: " + Count(Mended(findings)) + " od " + Count(findings.size()) +
               (left == 0 ? ". " + std::string(kWell) : ", ostalo gresaka: " + Count(left)),
           PageLines(findings, true));
}

}  // namespace lister

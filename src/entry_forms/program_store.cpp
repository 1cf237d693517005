// Storing a new program: the comparison screen of a program that seems catalogued already.
#include "catalogue/records/store.h"
#include "entry_forms/program_form.h"
#include "entry_forms/record_texts.h"
#include "platform/console/console.h"
#include "screen/toolkit/form_items.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace entry_forms {
namespace {

// Eleven lines from row: the heading, a rule and the program's fields.
void ProgramLines(int row, std::string_view heading, std::string_view fileLead,
                  const records::ProgramRecord& p) {
  const std::string lines[] = {
      std::string(heading),
      " ------------------------------------ ",
      " IME         : " + p.name,
      std::string(fileLead) + ProgramFileText(p),
      " DUZINA      : " + text::GroupedNumberText(records::ShownSize(p.length)),
      " DATUM       : " + text::StampText(p.stamp),
      " OPIS        : " + p.description,
      " BROJ DISKETA: " + text::NumberText(p.diskCount),
      " PRVI DISK   : " + records::DiskNameOf(p.firstDisk, "<Nije upisana>"),
      " VRSTA       : " + CategoryNameOf(p.category),
      " ARHIVA      : " + ArchiveNameOf(p.archive),
  };
  for (const std::string& line : lines) toolkit::WriteRow(row++, line);
}

void DrawComparison(const records::ProgramRecord& stored, const records::ProgramRecord& program) {
  toolkit::ClearFullScreen();
  toolkit::BarRow(1, " GRESKA!!! Ovaj program je vec upisan od prije...  ");
  ProgramLines(2, " Upisani program                      ", " IME DATOTEKE: ", stored);
  ProgramLines(14, " Program koji se upisuje              ", " IME FAJLA   : ", program);
  toolkit::BarRow(25, "  ENTER-Upis      ESC-Izlaz bez snimanja      SPACE-Modificiranje programa");
}

// Enter, Esc or Space; every other key is ignored.
keys::Code CompareWithStored(const records::ProgramRecord& stored,
                             const records::ProgramRecord& program) {
  DrawComparison(stored, program);
  keys::Code answer = keys::kEsc;
  // A batch stored in one change must not keep other programs waiting on this key.
  records::WhileCatalogueFree([&] {
    toolkit::RunKeyLoop([&](keys::Code k) {
      uint8_t ch = keys::CharOf(k);
      if (ch != '\r' && ch != 27 && ch != ' ') return true;
      answer = k;
      return false;
    });
  });
  return answer;
}

StoreOutcome CatalogueFull() {
  toolkit::ShowMessage("GRESKA!!! Katalog je pun (32767 programa)...");
  return StoreOutcome::kLeft;
}

}  // namespace

StoreOutcome StoreNewProgram(records::ProgramRecord& program,
                             const std::vector<records::DiskLinkRecord>* links) {
  if (std::optional<records::ProgramRecord> stored = records::FindProgramDuplicate(program)) {
    keys::Code answer = CompareWithStored(*stored, program);
    if (keys::CharOf(answer) == 27) return StoreOutcome::kLeft;
    if (keys::CharOf(answer) == ' ') return StoreOutcome::kBackToForm;
  }
  // A number given may have been taken by another program since: checked under the lock.
  records::CatalogueChange change;
  if (program.number != 0 && records::FindProgramByNumber(program.number)) program.number = 0;
  if (links) {
    if (program.number == 0) program.number = records::NextProgramNumber();
    if (program.number == 0) return CatalogueFull();
    records::InsertProgramWithLinks(program, *links);
  } else if (program.number != 0) {
    records::InsertProgramRecord(program);
  } else if (!records::InsertNewProgram(program)) {
    return CatalogueFull();
  }
  if (dos::Fault fault = change.Commit()) {
    toolkit::ShowFault(fault, toolkit::FaultPlace::kCatalogue);
    return StoreOutcome::kFailed;
  }
  return StoreOutcome::kWritten;
}

}  // namespace entry_forms

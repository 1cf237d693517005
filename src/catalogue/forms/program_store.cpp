// Storing a new program: the comparison screen of a program that seems catalogued already.
#include "catalogue/forms/form_items.h"
#include "catalogue/forms/program_form.h"
#include "catalogue/forms/record_texts.h"
#include "catalogue/records/store.h"
#include "platform/console/console.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace cat {
namespace {

// Eleven lines from row: the heading, a rule and the program's fields.
void ProgramLines(int row, std::string_view heading, std::string_view fileLead,
                  const ProgramRecord& p) {
  const std::string lines[] = {
      std::string(heading),
      " ------------------------------------ ",
      " IME         : " + p.name,
      std::string(fileLead) + ProgramFileText(p),
      " DUZINA      : " + txt::GroupedNumberText(p.length),
      " DATUM       : " + txt::StampText(p.stamp),
      " OPIS        : " + p.description,
      " BROJ DISKETA: " + txt::NumberText(p.diskCount),
      " PRVI DISK   : " + DiskNameOf(p.firstDisk, "<Nije upisana>"),
      " VRSTA       : " + CategoryNameOf(p.category),
      " ARHIVA      : " + ArchiveNameOf(p.archive),
  };
  for (const std::string& line : lines) tk::WriteRow(row++, line);
}

void DrawComparison(const ProgramRecord& stored, const ProgramRecord& program) {
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::SetNormalColours();
  con::ClrScr();
  BarRow(1, " GRESKA!!! Ovaj program je vec upisan od prije...  ");
  ProgramLines(2, " Upisani program                      ", " IME DATOTEKE: ", stored);
  ProgramLines(14, " Program koji se upisuje              ", " IME FAJLA   : ", program);
  BarRow(25, "  ENTER-Upis      ESC-Izlaz bez snimanja      SPACE-Modificiranje programa");
}

// Enter, Esc or Space; every other key is ignored.
key::Code CompareWithStored(const ProgramRecord& stored, const ProgramRecord& program) {
  DrawComparison(stored, program);
  key::Code answer = key::kEsc;
  // A batch stored in one change must not keep other programs waiting on this key.
  WhileCatalogueFree([&] {
    tk::RunKeyLoop([&](key::Code k) {
      uint8_t ch = key::CharOf(k);
      if (ch != '\r' && ch != 27 && ch != ' ') return true;
      answer = k;
      return false;
    });
  });
  return answer;
}

StoreOutcome CatalogueFull() {
  tk::ShowMessage("GRESKA!!! Katalog je pun (32767 programa)...");
  return StoreOutcome::kLeft;
}

}  // namespace

StoreOutcome StoreNewProgram(ProgramRecord& program, const std::vector<DiskLinkRecord>* links) {
  if (std::optional<ProgramRecord> stored = FindProgramDuplicate(program)) {
    key::Code answer = CompareWithStored(*stored, program);
    if (key::CharOf(answer) == 27) return StoreOutcome::kLeft;
    if (key::CharOf(answer) == ' ') return StoreOutcome::kBackToForm;
  }
  // A number given may have been taken by another program since: checked under the lock.
  CatalogueChange change;
  if (program.number != 0 && FindProgramByNumber(program.number)) program.number = 0;
  if (links) {
    if (program.number == 0) program.number = NextProgramNumber();
    if (program.number == 0) return CatalogueFull();
    InsertProgramWithLinks(program, *links);
  } else if (program.number != 0) {
    InsertProgramRecord(program);
  } else if (!InsertNewProgram(program)) {
    return CatalogueFull();
  }
  change.Commit();
  return StoreOutcome::kWritten;
}

}  // namespace cat

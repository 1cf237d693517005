/*
 * Prints the lister's line-by-line screens through the console. The text attribute is shared
 * console state: the helpers set it and leave it changed, so each Show function sets its own
 * colours and ends in light grey on black for whatever is written next. The statistics come from
 * reading all program and disk records and summing them in memory.
 */
#include "lister/reports.h"

#include <cstdint>
#include <string>

#include "catalogue/records/store.h"
#include "config/config.h"
#include "platform/console/console.h"
#include "shell/farewell.h"
#include "text/text.h"

namespace lst {
namespace {

constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9',
               kHorizontal = '\xC4', kVertical = '\xB3';
// Inner width of the title box, shared by the text field and both horizontal edges; the three must
// agree for the corners to meet.
constexpr int kField = 59;

// Replaces the whole attribute. Leaving out bg therefore also ends the blue of a title box.
void Colours(uint8_t fg, uint8_t bg = con::kBlack) {
  con::SetTextAttr(con::Attr(fg, bg));
}

// ClrEol comes before the line end because it paints from the cursor to the window's edge in the
// current colours. With indent 8 the top edge takes 8 + 61 + 2 = 71 columns, and the blue goes on
// from column 72.
void BoxRow(const std::string& text) {
  con::Write(text);
  con::ClrEol();
  con::WriteLn();
}

// The title box in black on blue, its field on light grey, indented by indent blanks.
void TitleBox(int indent) {
  const std::string pad(indent, ' ');
  std::string field = "  " + std::string(shell::kRaradTitle);
  // Pads a short title with blanks and cuts a long one, so the right edge stays in its column.
  field.resize(kField, ' ');
  Colours(con::kBlack, con::kBlue);
  BoxRow(pad + kTopLeft + std::string(kField, kHorizontal) + kTopRight + "  ");
  con::Write(pad + kVertical);
  Colours(con::kBlack, con::kLightGrey);
  con::Write(field);
  // Back to blue before the right edge, or ClrEol in BoxRow would carry the grey on to the
  // window's edge.
  Colours(con::kBlack, con::kBlue);
  BoxRow(std::string(1, kVertical));
  BoxRow(pad + kBottomLeft + std::string(kField, kHorizontal) + kBottomRight);
}

// The two parts are written in different colours; a pair of empty strings gives a blank line.
struct OptionLine {
  const char* option;
  const char* description;
};

// The blanks inside the strings make the columns: "  /LPD  <od> <do> " is 18 characters, and "
// /LPI  <wild> " with 15 gets 3 more from its description, so both texts start at column 19.
constexpr OptionLine kOptionLines[] = {
    {"  /? ", "                help"},
    {"  /H ", "                kratak ispis komandnih opcija "},
    {"  /K <ime_kataloga>  ", "ime kataloga koji se koristi"},
    {"  /INFO ", "             statistika"},
    {"", ""},
    {"  /LP   ", "- ispis svih programa"},
    {"  /LPI  <wild> ", "   ispis po imenu"},
    {"  /LPF  <wild> ", "   ispis po imenu datoteke"},
    {"  /LPV         ", "   ispis po vrsti"},
    {"  /LPO  <wild> ", "   ispis po opisu"},
    {"  /LPD  <od> <do> ", "ispis po duzini"},
    {"  /LPDA <od> <do> ", "ispis po datumu (format: <dd.mm.gggg>)"},
    {"", ""},
    {"  /LD   ", "- ispis svih diskova"},
    {"  /LDO  <wild> ", "   ispis po opisu diska"},
    {"  /LDF  <od> <do> ", "ispis po formatu diska"},
    {"  /LDS  <od> <do> ", "ispis po slobodnom prostoru na disku "}};

// The first line follows the 9 characters of "  <wild> " on the same row; the others bring 9
// blanks of their own to line up with it.
constexpr const char* kWildLines[] = {
    "znaci da ne moras upisati cijelo ime ili sto vec trazis, nego ",
    "         mozes upisati skraceno, i to tako da upises zvjezdicu ispred ",
    "         ili iza sloga/rijeci koje trazis. Ako upises iza onda program ",
    "         trazi sve programe/diskove koji pocinju sa tim slogom, a ako ",
    "         zvjezdica stoji ispred sloga prog. trazi sve programe/diskove"};

void WildExplanation() {
  Colours(con::kLightGrey);
  con::Write("  <wild> ");
  Colours(con::kGreen);
  for (const char* line : kWildLines) con::WriteLn(line);
  con::Write("         koji u sebi sadrze taj slog. Wild ");
  Colours(con::kMagenta);
  con::Write("NE SMIJE");
  Colours(con::kGreen);
  con::WriteLn(" imati praznine!!!");
  con::WriteLn();
}

void Figure(const std::string& label, int64_t value, const char* unit = "") {
  Colours(con::kGreen);
  con::Write(label);
  Colours(con::kRed);
  con::WriteLn(txt::GroupedNumberText(value) + unit);
}

}  // namespace

void ShowOptionHelp(bool full) {
  TitleBox(8);
  Colours(con::kRed);
  con::WriteLn();
  con::WriteLn();
  con::WriteLn(" Komandne opcije: ");
  con::WriteLn();
  bool first = true;
  for (const OptionLine& line : kOptionLines) {
    // The break goes before each line except the first, so the cursor stays at the end of the last
    // option and the code after the loop ends that row.
    if (!first) con::WriteLn();
    first = false;
    Colours(con::kLightGrey);
    con::Write(line.option);
    Colours(con::kGreen);
    con::Write(line.description);
  }
  Colours(con::kLightGrey);
  if (full) {
    con::WriteLn();
    con::WriteLn();
    Colours(con::kBlue);
    con::Write("<Pretisni bilo koju tipku za nastavak.....>");
    Colours(con::kLightGrey);
    con::ReadKey();
    // Returns to the start of the prompt's row without moving down, so the explanation overwrites
    // it: its first row has 71 characters, the prompt 43. It has to be WriteChar, since Write
    // would draw the code as a glyph.
    con::WriteChar('\r');
    WildExplanation();
    Colours(con::kLightGrey);
  }
  con::WriteLn();
}

void ShowStatistics() {
  Colours(con::kCyan);
  con::WriteLn("Ucitavam programe..... ");
  const std::vector<cat::ProgramRecord> programs = cat::ReadProgramRecords();
  int64_t lengths = 0;
  for (const cat::ProgramRecord& p : programs) lengths += p.length;
  con::WriteLn("Ucitavam diskete..... ");
  const std::vector<cat::DiskRecord> disks = cat::ReadDiskRecords();
  int64_t capacity = 0, free = 0;
  for (const cat::DiskRecord& d : disks) capacity += d.totalBytes, free += d.freeBytes;

  con::WriteLn();
  Colours(con::kGreen);
  con::Write("IME KATALOGA: ");
  Colours(con::kRed);
  con::WriteLn(cfg::Config().IME_KATALOGA);
  con::WriteLn();
  Figure("Broj upisanih programa: ", static_cast<int64_t>(programs.size()));
  Figure("Ukupna duzina programa: ", lengths, " By");
  con::WriteLn();
  Figure("Broj upisanih disketa   : ", static_cast<int64_t>(disks.size()));
  Figure("Ukupni kapacitet disketa: ", capacity, " By");
  Figure("Ukupni slobodni prostor : ", free, " By");
  // Occupied space is derived from the two sums, not read from the records.
  Figure("Ukupni zauzeti prostor  : ", capacity - free, " By");
  Colours(con::kLightGrey);
}

void ShowParameterError() {
  Colours(con::kLightGrey);
  con::WriteLn("GRESKA!!!! Unjeli ste krivi parametar. (/H ili /? za help) ");
}

void ShowMissingConfiguration() {
  Colours(con::kRed | con::kBlink);
  con::Write("Startaj ZAVI.EXE za setiranje parametara...");
  // Ends the blinking before the line break, so later output does not inherit it.
  Colours(con::kLightGrey);
  con::WriteLn();
}

void ShowListerClosing() {
  TitleBox(6);
  con::WriteLn();
  con::WriteLn();
  Colours(con::kMagenta);
  con::WriteLn("Upisi RARAD /? za komandne opcije.... ");
  Colours(con::kLightGrey);
  // The tone is started here, held for 500 ms by Delay and ended by NoSound.
  con::Sound(1000);
  con::Delay(500);
  con::NoSound();
}

}  // namespace lst

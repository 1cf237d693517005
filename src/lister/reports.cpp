/*
 * Each report here sets a colour through Colours, writes a run of text and sets the next colour,
 * so the console's current attribute is state that all the helpers share. TitleBox,
 * WildExplanation and Figure leave their last colour set, and the public function that called them
 * chooses the next one. The reports that use colour finish in light grey on black, which is what
 * the user's prompt then inherits. ShowParameterError alone bypasses the console and sets no
 * colour.
 */
#include "lister/reports.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "catalogue/records/store.h"
#include "config/config.h"
#include "platform/console/console.h"
#include "platform/core/runtime.h"
#include "shell/farewell.h"
#include "text/text.h"

namespace lister {
namespace {

// Single-line box characters of the DOS code page, one byte each, so a string of kField of them is
// exactly kField columns wide.
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9',
               kHorizontal = '\xC4', kVertical = '\xB3';
// Columns between the two borders; with the corners the box is 61 wide, so an indent of 8 puts its
// right border in column 69.
constexpr int kField = 59;

// The background falls back to black, so a call with a colour alone also ends the blue or grey of
// the title box.
void Colours(uint8_t fg, uint8_t bg = console::kBlack) {
  console::SetTextAttr(console::Attr(fg, bg));
}

// ClrEol stands between the text and the line end so that it acts on the rest of this row and not
// on the next one.
void BoxRow(const std::string& text) {
  console::Write(text);
  console::ClrEol();
  console::WriteLn();
}

// The title box in black on blue, its field on light grey, indented by indent blanks.
void TitleBox(int indent) {
  // The indent becomes a string length and so must not be negative.
  const std::string pad(indent, ' ');
  std::string field = "  " + std::string(shell::kRaradTitle);
  // Pads a short title and cuts a long one: after the two blanks 57 characters remain, and the
  // right border keeps its column either way.
  field.resize(kField, ' ');
  Colours(console::kBlack, console::kBlue);
  BoxRow(pad + kTopLeft + std::string(kField, kHorizontal) + kTopRight + "  ");
  console::Write(pad + kVertical);
  Colours(console::kBlack, console::kLightGrey);
  console::Write(field);
  Colours(console::kBlack, console::kBlue);
  BoxRow(std::string(1, kVertical));
  BoxRow(pad + kBottomLeft + std::string(kField, kHorizontal) + kBottomRight);
}

struct OptionLine {
  const char* option;
  const char* description;
};

// The blanks that open a description do the aligning. In the first group option and blanks make 21
// columns ("  /INFO " is 8, plus 13 blanks), under /LP and /LD they make 18 (15 plus 3 for /LPI),
// so a changed option text needs its blanks changed too. A pair of empty strings gives a blank
// row.
constexpr OptionLine kOptionLines[] = {
    {"  /? ", "                help"},
    {"  /H ", "                kratak ispis komandnih opcija "},
    {"  /K <ime_kataloga>  ", "ime kataloga koji se koristi"},
    {"  /INFO ", "             statistika"},
    {"  /CHECK [/FIX] ", "     provjera (i popravak) kataloga"},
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

// The first line has no indent because it continues the row after "  <wild> ", whose nine columns
// the other lines match with blanks.
constexpr const char* kWildLines[] = {
    "znaci da ne moras upisati cijelo ime ili sto vec trazis, nego ",
    "         mozes upisati skraceno, i to tako da upises zvjezdicu ispred ",
    "         ili iza sloga/rijeci koje trazis. Ako upises iza onda program ",
    "         trazi sve programe/diskove koji pocinju sa tim slogom, a ako ",
    "         zvjezdica stoji ispred sloga prog. trazi sve programe/diskove"};

void WildExplanation() {
  Colours(console::kLightGrey);
  console::Write("  <wild> ");
  Colours(console::kGreen);
  for (const char* line : kWildLines) console::WriteLn(line);
  console::Write("         koji u sebi sadrze taj slog. Wild ");
  Colours(console::kMagenta);
  console::Write("NE SMIJE");
  Colours(console::kGreen);
  console::WriteLn(" imati praznine!!!");
  console::WriteLn();
}

// Leaves red set; a unit brings its own leading blank.
void Figure(const std::string& label, int64_t value, const char* unit = "") {
  Colours(console::kGreen);
  console::Write(label);
  Colours(console::kRed);
  console::WriteLn(text::GroupedNumberText(value) + unit);
}

}  // namespace

void ShowOptionHelp(bool full) {
  TitleBox(8);
  Colours(console::kRed);
  console::WriteLn();
  console::WriteLn();
  console::WriteLn(" Komandne opcije: ");
  console::WriteLn();
  bool first = true;
  for (const OptionLine& line : kOptionLines) {
    // The line end goes before each row but the first, so the cursor stays behind the last
    // description and the code after the loop decides what follows.
    if (!first) console::WriteLn();
    first = false;
    Colours(console::kLightGrey);
    console::Write(line.option);
    Colours(console::kGreen);
    console::Write(line.description);
  }
  Colours(console::kLightGrey);
  if (full) {
    console::WriteLn();
    console::WriteLn();
    Colours(console::kBlue);
    console::Write("<Pretisni bilo koju tipku za nastavak.....>");
    Colours(console::kLightGrey);
    console::ReadKey();
    // Returns to the start of the prompt's row, where the first row of the explanation, being
    // longer, overwrites the prompt completely.
    console::WriteChar('\r');
    WildExplanation();
    Colours(console::kLightGrey);
  }
  console::WriteLn();
}

void ShowStatistics() {
  Colours(console::kCyan);
  console::WriteLn("Ucitavam programe..... ");
  const records::ProgramSums programs = records::SumPrograms();
  console::WriteLn("Ucitavam diskete..... ");
  const records::DiskSums disks = records::SumDisks();

  console::WriteLn();
  Colours(console::kGreen);
  console::Write("IME KATALOGA: ");
  Colours(console::kRed);
  console::WriteLn(config::Config().IME_KATALOGA);
  console::WriteLn();
  Figure("Broj upisanih programa: ", programs.count);
  Figure("Ukupna duzina programa: ", programs.length, " By");
  console::WriteLn();
  Figure("Broj upisanih disketa   : ", disks.count);
  Figure("Ukupni kapacitet disketa: ", disks.capacity, " By");
  Figure("Ukupni slobodni prostor : ", disks.free, " By");
  // Free space recorded as larger than the capacity shows 0: 700 of capacity with 800 free would
  // otherwise give -100.
  Figure("Ukupni zauzeti prostor  : ", std::max<int64_t>(disks.capacity - disks.free, 0), " By");
  Colours(console::kLightGrey);
}

void ShowParameterError() {
  core::WriteErrorLine("GRESKA!!!! Unjeli ste krivi parametar. (/H ili /? za help) ");
}

void ShowMissingConfiguration() {
  Colours(console::kRed | console::kBlink);
  console::Write(kMissingConfigurationText);
  // Set before the line ends, so that nothing written later blinks.
  Colours(console::kLightGrey);
  console::WriteLn();
}

void ShowListerClosing() {
  TitleBox(6);
  console::WriteLn();
  console::WriteLn();
  Colours(console::kMagenta);
  console::WriteLn("Upisi RARAD /? za komandne opcije.... ");
  Colours(console::kLightGrey);
  // The delay is the length of the tone and holds the caller for that time; NoSound has to follow
  // it to end the tone.
  console::Sound(1000);
  console::Delay(500);
  console::NoSound();
}

}  // namespace lister

// The choices the configuration form offers for each code setting, in stepping order.
#include <span>

#include "config_screen/config_screen.h"

namespace config_screen {
namespace {

struct Choice {
  uint8_t value;
  std::string_view text;
};

constexpr Choice kLayouts[] = {{1, "1 KOLONA"},
                               {2, "2 KOLONE"},
                               {4, "4 KOLONE"},
                               {6, "6 KOLONE"},
                               {7, "1 KOLONA sa indeksom"}};
using config::CodeOf;
using config::LabelChoice;
constexpr Choice kLabels[] = {
    {CodeOf(LabelChoice::kNever), "NIKAD"},
    {CodeOf(LabelChoice::kOrdinaryEntryOnly), "SAMO KOD OBICNOG UPISA (ALT+C i CTRL+F9)"},
    {CodeOf(LabelChoice::kAlwaysAskingForSeveralDisks),
     "UVJEK, UPITATI KOD PROG. NA VISE DISKETA (ALT+I)"},
    {CodeOf(LabelChoice::kAskingAlways), "UPITATI NA SVIM DISKETAMA"},
    {CodeOf(LabelChoice::kAlways), "UVIJEK, BEZ PITANJA"}};
constexpr Choice kNames[] = {{1, "IME_DATOTEKE"},
                             {2, "OPIS DATOTEKE"},
                             {3, "OPIS DATOTEKE AKO POSTOJI, AKO NE ONDA IME"},
                             {4, "NISTA"}};
constexpr Choice kEntry[] = {{1, "ODMAH_BEZ EDITIRANJA"}, {2, "SA EDITIRANJEM"}};
constexpr Choice kYesNo[] = {{1, "DA"}, {2, "NE"}};
constexpr Choice kAttributes[] = {{1, "SAMO ARHIVE"}, {2, "SVE DATOTEKE"}};
constexpr Choice kSaver[] = {{0, "ISKLJUCEN"},
                             {1, "NAKON JEDNE MINUTE"},
                             {5, "NAKON 5 MINUTA"},
                             {10, "NAKON 10 MINUTA"},
                             {15, "NAKON 15 MINUTA"}};

std::span<const Choice> ChoicesOf(uint8_t config::CatalogueConfig::*member) {
  using C = config::CatalogueConfig;
  if (member == &C::MOD_ISPISA) return kLayouts;
  if (member == &C::LABEL || member == &C::LABELA) return kLabels;
  if (member == &C::IME) return kNames;
  if (member == &C::ZAVI) return kEntry;
  if (member == &C::ATRIBUTI) return kAttributes;
  if (member == &C::SC_SAVER) return kSaver;
  return kYesNo;  // KOPIRANJE_OPISA, PODDIREKTORIJI
}

}  // namespace

std::string CodeText(uint8_t config::CatalogueConfig::*member, uint8_t value) {
  for (const Choice& c : ChoicesOf(member)) {
    if (c.value == value) return std::string(c.text);
  }
  // A code the form does not offer acts as its Part says (ATRIBUTI 0 of the first start:
  // every file listed); a text of another code would tell otherwise.
  return "";
}

uint8_t NextCode(uint8_t config::CatalogueConfig::*member, uint8_t value) {
  std::span<const Choice> choices = ChoicesOf(member);
  // A value the form cannot choose goes to the next one above it that it can.
  for (const Choice& c : choices) {
    if (c.value > value) return c.value;
  }
  return choices.front().value;
}

}  // namespace config_screen

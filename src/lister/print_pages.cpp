#include "lister/print_pages.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/core/clock.h"
#include "platform/core/cp437.h"
#include "platform/core/utf8.h"
#include "platform/printer/printer.h"
#include "text/text.h"

namespace lister {
namespace {

constexpr size_t kWidth = 80;
constexpr int kPageHead = 3;  // header line, headings, rule

std::string HeaderLine(const PrintedList& list, int page) {
  const std::string right = list.date + "  Strana " + text::NumberText(page);
  std::string left = list.catalogue + "  " + list.title;
  if (left.size() + 1 + right.size() < kWidth)
    left.resize(kWidth - right.size(), ' ');
  else
    left += ' ';
  return left + right;
}

std::string Rule() {
  return std::string(kWidth, '-');
}

// Lays the pages out: line gets each line, pageBreak is called between two pages.
template <class Line, class PageBreak>
void LayOut(const PrintedList& list, Line line, PageBreak pageBreak) {
  const std::vector<std::string> tail = {Rule(), list.total};
  int page = 0, at = kPageLines;
  auto add = [&](const std::string& text) {
    if (at == kPageLines) {
      if (page > 0) pageBreak();
      ++page;
      at = kPageHead;
      line(HeaderLine(list, page));
      line(list.headings);
      line(Rule());
    }
    line(text);
    ++at;
  };
  for (const std::string& row : list.rows) add(row);
  // The rule and the total stay together on one page.
  if (at > kPageLines - 2) at = kPageLines;
  for (const std::string& text : tail) add(text);
}

// Whether all eight bytes of the word are plain ASCII (0x20 to 0x7E): none below 0x20 and
// none above 0x7E, found in every byte at once.
bool AllPlain(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  const uint64_t below = (word - kOnes * 0x20) & ~word & kHighs;
  const uint64_t above = ((word + kOnes * (0x7F - 0x7E)) | word) & kHighs;
  return (below | above) == 0;
}

// The line's bytes as their glyphs in UTF-8, runs of plain ASCII copied at once (a list of
// 32,767 programs is mostly those), looked at eight bytes at a time.
void AppendGlyphs(std::string& out, std::string_view text) {
  size_t plain = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    for (uint64_t word; i + 8 <= text.size(); i += 8) {
      std::memcpy(&word, text.data() + i, 8);
      if (!AllPlain(word)) break;
    }
    if (i == text.size()) break;
    const auto code = static_cast<uint8_t>(text[i]);
    if (code >= 0x20 && code < 0x7F) continue;
    out.append(text, plain, i - plain);
    core::AppendUtf8(out, core::Cp437ToUnicode(code));
    plain = i + 1;
  }
  out.append(text, plain);
}

// The host's spoolers and text files take UTF-8. Every byte of a line is its glyph, so
// that a control code in a name never breaks a line or a page.
std::string HostText(const PrintedList& list, bool formFeeds) {
  std::string out;
  size_t bytes = 0;
  for (const std::string& row : list.rows) bytes += row.size() + 1;
  out.reserve(bytes + bytes / 8);
  LayOut(
      list,
      [&](const std::string& text) {
        AppendGlyphs(out, text);
        out += '\n';
      },
      [&] {
        if (formFeeds) out += '\f';
      });
  return out;
}

}  // namespace

std::string PrintDate() {
  const core::Date d = core::CurrentDate();
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day % 100, d.month % 100, d.year % 10000);
  return text;
}

std::string PageText(const PrintedList& list) {
  std::string out;
  LayOut(
      list, [&](const std::string& text) { out += text + '\n'; }, [&] { out += '\f'; });
  return out;
}

std::string PlainPages(const PrintedList& list) {
  return HostText(list, false);
}

PrintOutcome PrintPages(const PrintedList& list, const std::string& fileName) {
  printer::Printer printer = printer::OpenPrinter(fileName);
  printer::Print(printer, HostText(list, true));
  PrintOutcome outcome;
  outcome.error = printer::EndJob(printer);
  if (printer.spooler.empty()) outcome.file = fileName;
  return outcome;
}

}  // namespace lister

#include "lister/print_pages.h"

#include <cstdio>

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

// The host's spoolers and text files take UTF-8; line feeds and form feeds stay controls.
std::string HostText(const std::string& pages) {
  std::string out;
  out.reserve(pages.size());
  for (char c : pages) {
    if (c == '\n' || c == '\f')
      out += c;
    else
      core::AppendUtf8(out, core::Cp437ToUnicode(static_cast<uint8_t>(c)));
  }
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
  std::vector<std::string> tail = {Rule(), list.total};
  std::string out;
  int page = 0, line = kPageLines;
  auto add = [&](const std::string& text) {
    if (line == kPageLines) {
      if (page > 0) out += '\f';
      ++page;
      line = kPageHead;
      out += HeaderLine(list, page) + '\n' + list.headings + '\n' + Rule() + '\n';
    }
    out += text + '\n';
    ++line;
  };
  for (const std::string& row : list.rows) add(row);
  // The rule and the total stay together on one page.
  if (line > kPageLines - 2) line = kPageLines;
  for (const std::string& text : tail) add(text);
  return out;
}

PrintOutcome PrintPages(const PrintedList& list, const std::string& fileName) {
  printer::Printer printer = printer::OpenPrinter(fileName);
  printer::Print(printer, HostText(PageText(list)));
  PrintOutcome outcome;
  outcome.error = printer::EndJob(printer);
  if (printer.spooler.empty()) outcome.file = fileName;
  return outcome;
}

}  // namespace lister

// A list as printed pages: plain text of 60 lines a page, each page opened by a header
// line (catalogue, list, date, page) and the list's column headings, pages parted by a
// form feed, the total line at the end. Nothing is drawn; the list that prints shows the
// outcome.
#pragma once

#include <string>
#include <vector>

namespace lister {

inline constexpr int kPageLines = 60;
// The lists' column bars: the PC's │ (character 179) on screen, and on paper, as in every
// printed rule and column, plain ASCII, whatever the printer's character set.
inline constexpr char kScreenBar = '\xB3';
inline constexpr char kPrintBar = '|';

struct PrintedList {
  std::string catalogue;  // the catalogue's name
  std::string title;      // which list: "Lista diskova"
  std::string date;       // as the header shows it, PrintDate()
  std::string headings;   // the column headings, one line
  std::vector<std::string> rows;
  std::string total;  // the closing line
};

// Today as DD.MM.YYYY.
std::string PrintDate();

// The pages in the PC's character set, lines ended by a line feed.
std::string PageText(const PrintedList& list);
// The same pages as UTF-8 text without the form feeds, each byte of a line its glyph: what
// a list writes into a pipe or a file.
std::string PlainPages(const PrintedList& list);

struct PrintOutcome {
  int error = 0;     // 0, or the DOS error of the failure (29, write fault)
  std::string file;  // set when no spooler is installed: the file the pages were added to
};

// Prints the pages as one job: to `lp` or `lpr` when one is installed, otherwise onto the
// end of fileName in the current directory. The printer is opened here, for this job.
PrintOutcome PrintPages(const PrintedList& list, const std::string& fileName);

}  // namespace lister

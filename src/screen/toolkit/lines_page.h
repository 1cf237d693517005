// A page of lines to read through (a report, a list of findings): a title, a summary bar,
// the lines on rows 3 to 23 with the cursor's one highlighted, and the key row.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace toolkit {

struct LinesPage {
  std::string title;    // row 1
  std::string summary;  // row 2, in the bar's colours
  // Each cut into rows of the screen's width, the rest of a long one indented.
  std::vector<std::string> lines;
  std::function<void()> help;  // F1
};

// The page until Esc or Enter; the screen is cleared after.
void ShowLinesPage(const LinesPage& page);

}  // namespace toolkit

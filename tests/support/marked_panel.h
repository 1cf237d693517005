// The panel of a directory read as the browser reads it, with the named entries marked
// in the order given (each with its mark number), as Ins would mark them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/panel.h"

namespace testing_support {

inline panel::DirectoryPanel MarkedPanel(const std::string& directory,
                                         const std::vector<std::string>& names) {
  panel::DirectoryPanel p;
  p.panelDirectory = directory;
  panel::ReadDirectory(p);
  for (size_t m = 0; m < names.size(); ++m) {
    for (panel::PanelLine& line : p.lines) {
      if (panel::EntryName(line) != names[m]) continue;
      line[0] = panel::kMarkChar;
      line.resize(80, ' ');
      line += std::to_string(m + 1);
      ++p.markedCount;
    }
  }
  EXPECT_EQ(p.markedCount, static_cast<int>(names.size())) << directory;
  return p;
}

}  // namespace testing_support

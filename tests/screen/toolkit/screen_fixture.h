// A headless screen filled with a pattern that differs from cell to cell, so that a test
// can tell exactly which cells an operation changed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless.h"

namespace tktest {

// The headless console with a look at the screen each time a key is waited for, that is
// while a box or an editor shows itself.
class WaitingScreen : public console::HeadlessBackend {
 public:
  std::function<void()> onWait;
  keys::Code WaitKey() override {
    if (onWait) onWait();
    return HeadlessBackend::WaitKey();
  }
};

class PatternedScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    uint8_t* video = console::VideoMemory();
    for (int i = 0; i < console::kVideoBytes / 2; ++i) {
      video[2 * i] = static_cast<uint8_t>('A' + i % 26);
      video[2 * i + 1] = static_cast<uint8_t>(0x10 + i % 0x60);
    }
    before_.assign(video, video + console::kVideoBytes);
  }

  // Cell (x, y) as the pattern had it.
  uint8_t PatternChar(int x, int y) const { return before_[console::CellOffset(x, y)]; }

  // The screen cells that are no longer as the pattern left them, as (x, y) pairs.
  std::vector<std::pair<int, int>> ChangedCells() const {
    std::vector<std::pair<int, int>> changed;
    const uint8_t* video = console::VideoMemory();
    for (int i = 0; i < console::kVideoBytes / 2; ++i) {
      if (std::memcmp(video + 2 * i, before_.data() + 2 * i, 2) != 0)
        changed.emplace_back(i % console::kColumns + 1, i / console::kColumns + 1);
    }
    return changed;
  }

  WaitingScreen screen;
  std::vector<uint8_t> before_;
};

}  // namespace tktest

// The headless console that also keeps the screen's rows as they stood at every key
// wait, so that a test sees the message and question boxes (which give the screen back
// when they close) and the state of a modal dialog between keys.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/console/headless.h"

class RecordingScreen : public console::HeadlessBackend {
 public:
  using Frame = std::vector<std::string>;  // rows 1..25 at index 0..24

  keys::Code WaitKey() override {
    Frame frame;
    for (int y = 1; y <= console::kRows; ++y) frame.push_back(RowText(y));
    frames.push_back(std::move(frame));
    if (onWait) onWait(frames.size());
    return HeadlessBackend::WaitKey();
  }

  // Called at every key wait with the number of the wait (1 for the first), before the
  // key is taken: a test changes the world between two keys.
  std::function<void(size_t)> onWait;

  // Whether row y showed text at some key wait.
  bool Showed(const std::string& text, int y = 12) const {
    for (const Frame& frame : frames) {
      if (frame[y - 1].find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<Frame> frames;
};

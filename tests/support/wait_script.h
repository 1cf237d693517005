// A headless screen that answers each key wait, once the keys pushed are used up, with the
// next step of a script (text typed, then keys), keeping what the screen showed at each
// of those waits: the rows of message boxes and forms that give the screen back before
// the test could read it.
#pragma once

#include <string>
#include <vector>

#include "platform/console/headless.h"

namespace testing_support {

struct Step {
  std::string text;
  std::vector<keys::Code> keys;
};

class ScriptedScreen : public console::HeadlessBackend {
 public:
  void Script(std::vector<Step> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    shots_.clear();
  }
  keys::Code WaitKey() override {
    if (PendingKeys() == 0 && next_ < steps_.size()) {
      std::vector<std::string> rows;
      for (int y = 1; y <= 25; ++y) rows.push_back(RowText(y));
      shots_.push_back(std::move(rows));
      const Step& step = steps_[next_++];
      PushText(step.text);
      for (keys::Code k : step.keys) PushKey(k);
    }
    return HeadlessBackend::WaitKey();
  }

  size_t Waits() const { return shots_.size(); }
  // Row y (1-based) as the screen showed it at wait n (from 0); empty past the last wait.
  std::string Row(size_t n, int y) const {
    return n < shots_.size() ? shots_[n][static_cast<size_t>(y - 1)] : std::string();
  }
  // Whether any row at wait n holds the text.
  bool Shows(size_t n, std::string_view text) const {
    if (n >= shots_.size()) return false;
    for (const std::string& row : shots_[n]) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
  std::vector<std::vector<std::string>> shots_;
};

}  // namespace testing_support

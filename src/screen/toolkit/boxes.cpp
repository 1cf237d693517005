// The one-line boxes: a message that waits for a key, a (D/N) question and a notice shown
// while something runs. All save what lies under them and give the screen and the
// caller's text window back.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"

namespace toolkit {
namespace {

// The longest line that fits a box with its frame and margin on the 80-column screen.
constexpr size_t kBoxLineMax = 71;
// Rows 12.. hold the lines; the frame and the margin below must stay on the screen.
constexpr size_t kBoxLinesMax = 12;

// A text longer than one box line is broken at spaces into lines of at most 71
// characters (a word that long is cut), so that a long disk name in a question still
// shows whole, with its "(D/N)".
std::vector<std::string_view> BoxLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (text.size() > kBoxLineMax && lines.size() + 1 < kBoxLinesMax) {
    size_t cut = text.rfind(' ', kBoxLineMax);
    if (cut == std::string_view::npos || cut == 0) cut = kBoxLineMax;
    lines.push_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  if (lines.empty() || !text.empty()) lines.push_back(text.substr(0, kBoxLineMax));
  return lines;
}

template <typename WaitForAnswer>
void ShowBox(std::string_view text, WaitForAnswer waitForAnswer) {
  console::WindowRect callers = console::CurrentWindow();
  std::vector<std::string_view> lines = BoxLines(text);
  int length = 0;
  for (auto line : lines) length = std::max(length, static_cast<int>(line.size()));
  int half = length / 2, rows = static_cast<int>(lines.size());

  // Room to spare around the box: two columns each side, four rows below.
  int saveX = std::max(1, 34 - half);
  ScreenRectBuffer saved;
  SaveScreenRect(saved, saveX, 10, std::min(console::kColumns, 45 + length - half),
                 std::min(console::kRows, 17 + rows));

  DrawFramedWindow(39 - half, 12, length + 2, rows);
  for (int r = 0; r < rows; ++r) {
    console::GotoXY(1, r + 1);
    console::Write(" ");
    console::Write(lines[r]);
  }
  waitForAnswer();

  console::Window(1, 1, console::kColumns, console::kRows);
  RestoreScreenRect(saved, saveX, 10);
  SetNormalColours();
  console::Window(callers.x1, callers.y1, callers.x2, callers.y2);
}

uint8_t UpperLatin(uint8_t ch) {
  return (ch >= 'a' && ch <= 'z') ? ch - 32 : ch;
}

}  // namespace

void ShowMessage(std::string_view text) {
  ShowMessageForKey(text);
}

keys::Code ShowMessageForKey(std::string_view text) {
  keys::Code key = 0;
  ShowBox(text, [&key] {
    RunKeyLoop([&key](keys::Code k) {
      key = k;
      return false;
    });
  });
  return key;
}

void ShowWhile(std::string_view text, const std::function<void()>& work) {
  ShowBox(text, [&work] {
    console::Flush();
    work();
  });
}

bool ShowWhileWaiting(const std::function<std::string()>& text,
                      const std::function<bool(int ms)>& ready, int stepMs) {
  bool done = false, gaveUp = false;
  // Drawn again at every step: the text (the time waited) may change its length.
  while (!done && !gaveUp) {
    ShowBox(text(), [&] {
      console::Flush();
      std::optional<keys::Code> k = console::PollKey();  // a break acts here
      gaveUp = k == keys::kEsc;
      done = !gaveUp && ready(stepMs);
    });
  }
  return done;
}

bool AskYesNo(std::string_view question) {
  bool yes = false;
  ShowBox(question, [&yes] {
    RunKeyLoop([&yes](keys::Code k) {
      uint8_t answer = UpperLatin(keys::CharOf(k));
      yes = answer == 'D';
      return answer != 'D' && answer != 'N';
    });
  });
  return yes;
}

char AskChoice(std::string_view question, std::string_view answers) {
  char chosen = 0;
  ShowBox(question, [&] {
    RunKeyLoop([&](keys::Code k) {
      if (k == keys::kEsc) return false;
      const uint8_t typed = UpperLatin(keys::CharOf(k));
      for (char answer : answers) {
        if (typed != 0 && typed == UpperLatin(static_cast<uint8_t>(answer))) chosen = answer;
      }
      return chosen == 0;
    });
  });
  return chosen;
}

}  // namespace toolkit

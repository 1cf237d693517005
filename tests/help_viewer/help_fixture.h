// Help files on a DOS drive of their own, and a console that keeps the screen as it was at
// every key wait.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "config/config.h"
#include "help_format/compile.h"
#include "help_format/helpfile.h"
#include "help_format/lzw.h"
#include "platform/console/headless.h"
#include "support/temp_drive.h"

namespace helptest {

constexpr char kDrive = 'H';

// The screen as it was when a key was asked for.
struct Shot {
  std::vector<uint8_t> video;
  std::string Row(int y) const {
    std::string row;
    for (int x = 1; x <= console::kColumns; ++x) row += static_cast<char>(video[Cell(x, y)]);
    return row.substr(0, row.find_last_not_of(' ') + 1);
  }
  uint8_t Attr(int x, int y) const { return video[Cell(x, y) + 1]; }
  static size_t Cell(int x, int y) { return console::CellOffset(x, y); }
};

class RecordingScreen : public console::HeadlessBackend {
 public:
  keys::Code WaitKey() override {
    const uint8_t* v = console::VideoMemory();
    shots.push_back({std::vector<uint8_t>(v, v + console::kVideoBytes)});
    return HeadlessBackend::WaitKey();
  }
  std::vector<Shot> shots;
};

class HelpFilesTest : public testing::Test {
 protected:
  void SetUp() override { config::Config().PATH_KATALOGA = drive_.Dos(); }

  void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    drive_.File(name, bytes);
  }

  // Topics from their sources, without the compiler's check that every link leads to a
  // topic, so that a file can hold links to missing topics.
  void WriteTopics(const std::map<int, std::string>& sources) {
    std::vector<uint8_t> index, codes;
    for (const auto& [topic, source] : sources) {
      std::string text, error;
      std::vector<int> links;
      ASSERT_TRUE(help_format::TopicTextOf(topic, source, text, links, error)) << error;
      std::vector<uint16_t> topicCodes = help_format::EncodeText(text);
      help_format::AppendIndexRecord(
          index,
          {static_cast<uint16_t>(topic),
           static_cast<uint32_t>(codes.size() / help_format::kCodeSize),
           static_cast<uint32_t>(topicCodes.size()), static_cast<uint16_t>(text.size() + 1)});
      help_format::AppendCodes(codes, topicCodes);
    }
    WriteBytes("KATALOG.NDX", index);
    WriteBytes("KATALOG.HLW", codes);
  }

  testing_support::TempDrive drive_{kDrive};
  std::filesystem::path dir_{drive_.Host()};
};

// Lines "red N" for N in from..to, one a line.
inline std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "red " + std::to_string(i) + "\n";
  return text;
}

}  // namespace helptest

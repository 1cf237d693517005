// libFuzzer target: arbitrary code streams through the topic decoder, and arbitrary decoded
// texts through the viewer's drawing and link lookup, on the headless console.
//
// Input: byte 0-1 the length field, byte 2 the topic, byte 3 the first line shown, byte 4
// the selected link; the rest are 16-bit codes. Half of the runs also draw the raw input as
// if it were a decoded text, to reach texts that no code stream gives.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "help_format/helpfile.h"
#include "help_format/lzw.h"
#include "help_viewer/textview.h"
#include "platform/console/headless.h"
#include "platform/core/bytes.h"

namespace {

void Walk(std::span<const uint8_t> text, int topic, int first, int selected) {
  help_viewer::HelpView view;
  view.first = first;
  view.selected = selected;
  help_viewer::DrawTopicText(text, topic, view);
  for (int k = 0; k <= view.links + 1; ++k) {
    int target = help_viewer::LinkTarget(text, k);
    if (target < -1 || target > 0xFFFF) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static console::HeadlessBackend screen;
  if (size < 5) return 0;
  const size_t length = core::GetU16(data);
  const int topic = data[2] & 1 ? data[2] : 0;
  const int first = data[3] % 64;
  const int selected = data[4] % 8;
  std::span<const uint8_t> rest(data + 5, size - 5);

  std::vector<uint16_t> codes = help_format::ParseCodes(rest);
  std::vector<uint8_t> text(length, 0);
  size_t written = help_format::DecodeCodes(codes, text);
  if (written > text.size()) __builtin_trap();
  text.resize(std::min(text.size(), written + 1));
  help_viewer::DrawHelpFrame();
  Walk(text, topic, first, selected);
  if (data[2] & 2) Walk(rest, topic, first, selected);
  return 0;
}

// Drawing a decoded help topic: the frame, the text with its links, and the link targets.
#pragma once

#include <cstdint>
#include <span>

namespace help_viewer {

// What one view of a topic shows.
struct HelpView {
  int first = 0;     // first line shown (from 0)
  int selected = 0;  // selected link (from 1; 0 = none)
  int links = 0;     // links met by the last drawing
};

// The full-screen frame: title row 1, key row 25, text area cleared.
void DrawHelpFrame();

// Draws lines view.first ... view.first + 22 of the text on rows 2 to 24, links in magenta
// and the selected one in yellow on cyan; counts into view.links every link from the start
// of the text to the last line shown.
void DrawTopicText(std::span<const uint8_t> text, int topic, HelpView& view);

// The topic the k-th link of the text leads to (links counted from position 1); -1 when
// there is no such link or its number is no topic number.
int LinkTarget(std::span<const uint8_t> text, int k);

}  // namespace help_viewer

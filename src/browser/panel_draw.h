// Drawing the panel: the frame (title, drive or archive, free space, totals) and the list
// in the layout of MOD_ISPISA with the input line of row 25.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "panel/panel.h"

namespace browser {

inline constexpr uint8_t kPromptMode = 1;
inline constexpr uint8_t kJumpMode = 2;

// What row 25 shows: the DOS command line being typed (PROMPT) or the jump prefix (JUMP);
// with neither, a notice of the last command until the next key.
struct InputLine {
  uint8_t mode = kPromptMode;
  std::string jumpText;  // upper case, at most 12
  std::string commandText;
  uint8_t commandCursor = 0;
  std::string notice;
};

// The volume label as the frame shows it: its eleven characters without the dot that
// DOS lists between name and extension, "<bez imena>" for none.
std::string FrameLabel(const std::string& dosLabel);

// The text of one cell of entry `line` in a layout, without the bar that follows the
// cells of layouts 4 and 6.
std::string CellText(const panel::PanelLine& line, uint8_t layout);

// An entry's real name as the screen shows it, for the real-name view (Alt+N).
using ShownRealName = std::function<std::string(const panel::PanelLine& line)>;
// The line with its name field (columns 3-14) holding realName where that is not the
// entry's DOS name: cut to the field, with the mark 175 (») where it is cut.
panel::PanelLine WithRealName(const panel::PanelLine& line, const std::string& realName);

// Text colour of an entry: directories yellow, EXE light green, BAT cyan, COM brown,
// others light grey.
uint8_t EntryColour(const panel::PanelLine& line);

void DrawPanelFrame(const panel::DirectoryPanel& panel);
// With realName the name column shows the real names, and row 25, when it holds no input,
// the whole real name of the entry under the cursor.
void DrawPanelList(const panel::DirectoryPanel& panel, const InputLine& input,
                   const ShownRealName& realName = {});

}  // namespace browser

// Drawing the panel's frame and list.
#include "browser/panel_draw.h"

#include <algorithm>

#include "config/config.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace brw {
namespace {

constexpr char kBar = static_cast<char>(179);
// Row 25 never takes its last cell: writing there would scroll the screen.
constexpr size_t kInputWidth = 79;

void FrameColours() {
  con::TextColor(con::kBlue);
  con::TextBackground(con::kCyan);
}

std::string TotalsText(int64_t bytes, int count) {
  return txt::GroupedNumberText(bytes) + " bajta u " + txt::GroupedNumberText(count) + " " +
         txt::FileCountWord(static_cast<uint16_t>(count));
}

// An empty directory stands for the current drive, and the test also guards the access to the
// first character.
char DriveOf(const pnl::DirectoryPanel& panel) {
  return panel.panelDirectory.empty() ? dos::CurrentDrive() : panel.panelDirectory[0];
}

// Cells run down a column before going on to the next: with 19 rows, offset 20 lands in the second
// column, second row.
void DrawCell(const pnl::DirectoryPanel& panel, int i, uint8_t layout) {
  int offset = i - panel.topIndex;
  int x = (offset / pnl::kPanelRows) * pnl::CellWidth(layout) + 1;
  int y = offset % pnl::kPanelRows + pnl::kFirstPanelRow;
  con::GotoXY(x, y);
  if (i > static_cast<int>(panel.lines.size())) {
    // Clearing to the end of the row is harmless here: cells further right have higher indices and
    // are past the end of the list too.
    con::ClrEol();
    return;
  }
  const pnl::PanelLine& line = panel.lines[i - 1];
  con::TextColor(EntryColour(line));
  // The order matters: the highlight replaces the entry's colour, and white for a mark goes on
  // top, so a marked entry under the cursor shows both.
  if (i == panel.cursorIndex) tk::SetHighlightColours();
  if (pnl::IsMarked(line)) con::TextColor(con::kWhite);
  con::Write(CellText(line, layout));
  // One-column layouts clear the rest of the row while the cell's colours are still set.
  if (layout == 1 || layout == 7) {
    con::ClrEol();
  } else if ((layout == 4 || layout == 6) && con::WhereX() != 1) {
    con::WriteChar(static_cast<uint8_t>(kBar));
  }
  // Keeps the highlight from carrying over into the next cell.
  con::TextColor(con::kLightGrey);
  con::TextBackground(con::kBlue);
}

// Shows the text of the active mode only. When that is empty, the row is cleared and the cursor
// stays hidden, as DrawPanelList left it.
void DrawInputLine(const pnl::DirectoryPanel& panel, const InputLine& input) {
  con::GotoXY(1, 25);
  std::string text;
  size_t cursor = 0;
  if (input.mode == kPromptMode && !input.commandText.empty()) {
    text = panel.panelDirectory + "> " + input.commandText;
    // A 0-based offset into text; the 2 covers the "> " after the directory.
    cursor = panel.panelDirectory.size() + 2 + input.commandCursor;
  } else if (input.mode == kJumpMode && !input.jumpText.empty()) {
    text = "TRAZIS: " + input.jumpText;
    cursor = text.size();
  } else {
    tk::SetNormalColours();
    con::ClrEol();
    return;
  }
  // A long command line scrolls sideways so that its cursor stays on the row.
  size_t shift = cursor >= kInputWidth ? cursor - kInputWidth + 1 : 0;
  con::TextColor(con::kLightGrey);
  con::TextBackground(con::kBlue);
  tk::ShowCursor();
  con::Write(std::string_view(text).substr(shift, kInputWidth));
  con::ClrEol();
  // With the cursor at offset 78 nothing shifts and it stands in column 79; at offset 100 the
  // shift is 22 and it is again in column 79.
  con::GotoXY(static_cast<int>(cursor - shift) + 1, 25);
  tk::SetNormalColours();
}

}  // namespace

std::string FrameLabel(const std::string& dosLabel) {
  // The dot in the text for a missing label is deliberate: the split below takes it out, and "<bez
  // ime" and "na>" fill the eight and three characters exactly.
  std::string label = dosLabel.empty() ? std::string("<bez ime.na>") : dosLabel;
  size_t dot = label.find('.');
  if (dot == std::string::npos) return label;
  // Back to the label's own eleven characters: DOS lists PODACI  DSK as PODACI.DSK.
  return txt::SpacePaddedRight(label.substr(0, dot), 8) + label.substr(dot + 1, 3);
}

std::string CellText(const pnl::PanelLine& line, uint8_t layout) {
  switch (layout) {
    case 2:
      return pnl::Columns(line, 1, 39) + " ";
    case 4:
      // Both forms are 19 characters wide, so the bar after them lines up: 1 + 13 + 5 for a
      // directory, 1 + 12 + 5 + 1 for a file.
      if (pnl::IsDirectoryLine(line))
        return pnl::Columns(line, 1, 1) + pnl::Columns(line, 3, 15) + "<DIR>";
      // Whole kilobytes, rounded down: 1023 bytes show as 0K and 2048 as 2K.
      return pnl::Columns(line, 1, 1) + pnl::Columns(line, 3, 14) +
             txt::SpacePaddedLeft(std::to_string(pnl::EntryLength(line) / 1024), 5) + "K";
    case 6:
      return pnl::Columns(line, 3, 14);
    case 7:
      // Columns 80 to 83 bring in the first three digits of the mark number, which starts in
      // column 81.
      return pnl::Columns(line, 1, 33) + pnl::Columns(line, 80, 83) + " " +
             pnl::Columns(line, pnl::kDescriptionColumn, pnl::kDescriptionColumn + 39);
    default:
      return line.substr(0, 79);
  }
}

uint8_t EntryColour(const pnl::PanelLine& line) {
  // Tested before the extension, so a directory with a name like TOOLS.EXE is still yellow.
  if (pnl::IsDirectoryLine(line)) return con::kYellow;
  std::string ext = pnl::Columns(line, 12, 14);
  if (ext == "EXE") return con::kLightGreen;
  if (ext == "BAT") return con::kCyan;
  if (ext == "COM") return con::kBrown;
  return con::kLightGrey;
}

// Draws the fixed rows around the list. Inside an archive, rows 2 and 3 show the archive and the
// path within it, and the disk is not asked for label or free space.
void DrawPanelFrame(const pnl::DirectoryPanel& panel) {
  tk::HideCursor();
  tk::SetNormalColours();
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::WriteRow(1, " (F1-Help)  (ESC-Izlaz)");
  FrameColours();
  char drive = DriveOf(panel);
  if (panel.archiveKind != 0) {
    tk::WriteRow(2, " ARHIVA: " + txt::WithBackslash(panel.panelDirectory) + panel.archiveName);
    tk::WriteRow(3, "   DIR.: " + panel.archivePath);
  } else {
    std::string label;
    dos::GetVolumeLabel(drive, label);
    tk::WriteRow(2, std::string(" DISK   ") + drive + ": " + FrameLabel(label));
    // A negative result from DiskFree is shown as 0.
    tk::WriteRow(3, " SLOBODNO: " +
                        txt::GroupedNumberText(std::max<int64_t>(0, dos::DiskFree(drive))) + " By");
  }
  tk::SetNormalColours();
  FrameColours();
  tk::WriteRow(23, " Izlistano: " + TotalsText(panel.listedBytes, panel.listedCount));
  tk::WriteRow(24, " Oznaceno : " + TotalsText(panel.markedBytes, panel.markedCount));
  tk::SetNormalColours();
}

void DrawPanelList(const pnl::DirectoryPanel& panel, const InputLine& input) {
  uint8_t layout = cfg::Config().MOD_ISPISA;
  // Only the local copy changes: every one-column layout except 7 is drawn as layout 1, and the
  // setting keeps its value.
  if (pnl::LayoutColumns(layout) == 1 && layout != 7) layout = 1;
  tk::HideCursor();
  tk::SetNormalColours();
  con::Window(1, 1, con::kColumns, con::kRows);
  con::TextColor(con::kLightBlue);
  con::TextBackground(con::kBlue);
  // Cleared first: the cells of layout 6 leave the last columns of a row unwritten, and
  // another layout may have drawn there.
  for (int y = pnl::kFirstPanelRow; y < pnl::kFirstPanelRow + pnl::kPanelRows; ++y) {
    con::GotoXY(1, y);
    con::ClrEol();
  }
  // Runs over the whole page even when the list is shorter; DrawCell clears the places past the
  // end. topIndex must be at least 1, as DrawCell takes line i - 1.
  for (int i = panel.topIndex; i < panel.topIndex + pnl::PageSize(layout); ++i) {
    DrawCell(panel, i, layout);
  }
  FrameColours();
  // Only the totals are rewritten, not their captions. Both captions in DrawPanelFrame are 12
  // characters long, so a change there has to be matched by this column.
  con::GotoXY(13, 23);
  con::Write(TotalsText(panel.listedBytes, panel.listedCount));
  con::ClrEol();
  con::GotoXY(13, 24);
  con::Write(TotalsText(panel.markedBytes, panel.markedCount));
  con::ClrEol();
  // Comes last because it leaves the screen cursor where the user types, and later writing would
  // move it.
  DrawInputLine(panel, input);
}

}  // namespace brw

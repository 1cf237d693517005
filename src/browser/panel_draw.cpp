// Drawing the panel's frame and list.
#include "browser/panel_draw.h"

#include <algorithm>

#include "config/config.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_text.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace browser {
namespace {

// Glyph 179 is a vertical line in the console's code page; DrawCell puts it after the cells of
// layouts 4 and 6.
constexpr char kBar = static_cast<char>(179);
constexpr char kCutMark = static_cast<char>(175);
// Row 25 never takes its last cell: writing there would scroll the screen.
constexpr size_t kInputWidth = 79;
// The name field holds eight characters of name, a separator and three of extension, from string
// offset 2 of a line.
constexpr size_t kNameField = 12;

// Text cut to width, its last cell the cut mark when anything was left out.
std::string CutWithMark(const std::string& text, size_t width) {
  // The width must be at least 1, since width - 1 wraps round at 0. A text of 13 characters cut to
  // 12 keeps its first 11 and ends in the mark.
  if (text.size() <= width) return text;
  return text.substr(0, width - 1) + kCutMark;
}

void FrameColours() {
  console::TextColor(console::kBlue);
  console::TextBackground(console::kCyan);
}

std::string TotalsText(int64_t bytes, int count) {
  return text::GroupedNumberText(bytes) + " bajta u " + text::GroupedNumberText(count) + " " +
         text::FileCountWord(static_cast<uint16_t>(count));
}

// A directory's line with its name field in the screen's glyphs: a name on a FAT medium
// holds the letters of the media's code page (DORVEX_CODEPAGE). Archive levels come from
// their readers in CP437.
panel::PanelLine ScreenNameOf(const panel::DirectoryPanel& panel, const panel::PanelLine& line) {
  // The length test keeps substr and replace inside the line; one shorter than 14 characters goes
  // through unchanged.
  if (panel.archiveKind != panel::ArchiveKind::kNone || line.size() < 2 + kNameField) return line;
  panel::PanelLine shown = line;
  return shown.replace(2, kNameField, dos::CodePageText(line.substr(2, kNameField)));
}

// Draws list position i, counted from 1, in its place on the page; positions past the end of the
// list come out blank.
void DrawCell(const panel::DirectoryPanel& panel, int i, uint8_t layout,
              const ShownRealName& realName) {
  // Cells run down a column before moving right: with 19 rows, offset 20 falls in the second
  // column (20 / 19 = 1) on its second row (20 % 19 = 1).
  int offset = i - panel.topIndex;
  int x = (offset / panel::kPanelRows) * panel::CellWidth(layout) + 1;
  int y = offset % panel::kPanelRows + panel::kFirstPanelRow;
  console::GotoXY(x, y);
  // Clearing to the end of the row loses nothing, because positions are drawn in ascending order
  // and those further right are past the end as well.
  if (i > static_cast<int>(panel.lines.size())) {
    console::ClrEol();
    return;
  }
  const panel::PanelLine& line = panel.lines[i - 1];
  // The order of these three steps matters: the cursor's highlight replaces the entry's colour,
  // and the white of a mark goes on last, so that a marked entry shows as marked under the cursor
  // too. The colour comes from the stored line, so a real name does not change it.
  console::TextColor(EntryColour(line));
  if (i == panel.cursorIndex) toolkit::SetHighlightColours();
  if (panel::IsMarked(line)) console::TextColor(console::kWhite);
  console::Write(
      CellText(realName ? WithRealName(line, realName(line)) : ScreenNameOf(panel, line), layout));
  if (layout == 1 || layout == 7) {
    // One-column layouts clear the rest of the row, in the colours of the entry, so the cursor bar
    // reaches the edge.
    console::ClrEol();
  } else if ((layout == 4 || layout == 6) && console::WhereX() != 1) {
    // A cursor back in column 1 means the cell filled its row and wrapped; a bar written then
    // would land at the start of the next row.
    console::WriteChar(static_cast<uint8_t>(kBar));
  }
  // Later blank cells are cleared in the colours set here, so the highlight must not stay on.
  console::TextColor(console::kLightGrey);
  console::TextBackground(console::kBlue);
}

// Row 25 without input in the real-name view: the whole real name under the cursor.
void DrawRealNameRow(const panel::DirectoryPanel& panel, const ShownRealName& realName) {
  toolkit::SetNormalColours();
  // The cursor index counts from 1 and may lie outside an empty list; the row is then only
  // cleared.
  bool entry = panel.cursorIndex >= 1 && panel.cursorIndex <= static_cast<int>(panel.lines.size());
  if (entry) {
    const panel::PanelLine& line = panel.lines[static_cast<size_t>(panel.cursorIndex - 1)];
    console::TextColor(console::kLightGrey);
    console::TextBackground(console::kBlue);
    console::Write(CutWithMark(realName(line), kInputWidth));
  }
  console::ClrEol();
  toolkit::SetNormalColours();
}

// Typed input comes first, then a notice, then the real name, else a blank row. Only typed input
// turns the text cursor on; the other cases leave it hidden, as DrawPanelList set it.
void DrawInputLine(const panel::DirectoryPanel& panel, const InputLine& input,
                   const ShownRealName& realName) {
  console::GotoXY(1, 25);
  std::string text;
  size_t cursor = 0;
  if (input.mode == kPromptMode && !input.commandText.empty()) {
    text = panel.panelDirectory + "> " + input.commandText;
    // The 2 is for "> ": in C:\DOS with three characters before the cursor, the offset is 6 + 2 +
    // 3 = 11, which is screen column 12.
    cursor = panel.panelDirectory.size() + 2 + input.commandCursor;
  } else if (input.mode == kJumpMode && !input.jumpText.empty()) {
    text = "TRAZIS: " + input.jumpText;
    cursor = text.size();
  } else if (!input.notice.empty()) {
    console::TextColor(console::kLightGrey);
    console::TextBackground(console::kBlue);
    console::Write(std::string_view(input.notice).substr(0, kInputWidth));
    console::ClrEol();
    toolkit::SetNormalColours();
    return;
  } else if (realName) {
    return DrawRealNameRow(panel, realName);
  } else {
    toolkit::SetNormalColours();
    console::ClrEol();
    return;
  }
  // A long command line scrolls sideways so that its cursor stays on the row.
  size_t shift = cursor >= kInputWidth ? cursor - kInputWidth + 1 : 0;
  console::TextColor(console::kLightGrey);
  console::TextBackground(console::kBlue);
  toolkit::ShowCursor();
  console::Write(std::string_view(text).substr(shift, kInputWidth));
  console::ClrEol();
  // At offset 79 the shift is 1 and the cursor stands in column 79, the last one used.
  console::GotoXY(static_cast<int>(cursor - shift) + 1, 25);
  toolkit::SetNormalColours();
}

// Six columns of layout 4: the length in K while five digits hold it, else in M or G.
std::string KiloField(const panel::PanelLine& line) {
  // The division drops the remainder, so 1,023 bytes show as 0K. The unit text takes over from
  // 102,400,000 bytes (100,000 K).
  int64_t length = panel::EntryLength(line);
  if (length / 1024 < 100000) return text::SpacePaddedLeft(std::to_string(length / 1024), 5) + "K";
  return text::SpacePaddedLeft(text::UnitSizeText(static_cast<uint64_t>(length)), 6);
}

}  // namespace

std::string FrameLabel(const std::string& dosLabel) {
  // The dot in the placeholder is deliberate: it takes the same path as a label, and its eight
  // characters before the dot and three after it join into "<bez imena>".
  std::string label = dosLabel.empty() ? std::string("<bez ime.na>") : dosLabel;
  size_t dot = label.find('.');
  if (dot == std::string::npos) return label;
  // Back to the label's own eleven characters: DOS lists PODACI  DSK as PODACI.DSK.
  return text::SpacePaddedRight(label.substr(0, dot), 8) + label.substr(dot + 1, 3);
}

std::string CellText(const panel::PanelLine& stored, uint8_t layout) {
  panel::PanelLine line = stored;
  // Only the copy gets the shown length; KiloField still needs the stored line to work out the
  // real one.
  if (line.size() >= 24) line.replace(14, 10, panel::ShownLengthField(stored));
  switch (layout) {
    case 2:
      return panel::Columns(line, 1, 39) + " ";
    case 4:
      // Both kinds of cell are 19 wide, 1 + 13 + 5 for a directory and 1 + 12 + 6 for a file, so
      // the bars line up.
      if (panel::IsDirectoryLine(line))
        return panel::Columns(line, 1, 1) + panel::Columns(line, 3, 15) + "<DIR>";
      return panel::Columns(line, 1, 1) + panel::Columns(line, 3, 14) + KiloField(stored);
    case 6:
      return panel::Columns(line, 3, 14);
    case 7:
      return panel::Columns(line, 1, 33) + panel::Columns(line, 80, 83) + " " +
             panel::Columns(line, panel::kDescriptionColumn, panel::kDescriptionColumn + 39);
    default:
      return line.substr(0, 79);
  }
}

panel::PanelLine WithRealName(const panel::PanelLine& line, const std::string& realName) {
  if (realName.empty() || realName == panel::EntryName(line)) return line;
  std::string field = CutWithMark(realName, kNameField);
  // Padding to the full field keeps the columns after the name in place.
  field.resize(kNameField, ' ');
  panel::PanelLine shown = line;
  if (shown.size() < 2 + kNameField) shown.resize(2 + kNameField, ' ');
  return shown.replace(2, kNameField, field);
}

uint8_t EntryColour(const panel::PanelLine& line) {
  // Tested before the extension, so a directory named like a program is still yellow.
  if (panel::IsDirectoryLine(line)) return console::kYellow;
  std::string ext = panel::Columns(line, 12, 14);
  if (ext == "EXE") return console::kLightGreen;
  if (ext == "BAT") return console::kCyan;
  if (ext == "COM") return console::kBrown;
  return console::kLightGrey;
}

void DrawPanelFrame(const panel::DirectoryPanel& panel) {
  toolkit::HideCursor();
  toolkit::FullScreen();
  toolkit::WriteRow(1, " (F1-Help)  (ESC-Izlaz)");
  FrameColours();
  char drive = panel::PanelDrive(panel);
  if (panel.archiveKind != panel::ArchiveKind::kNone) {
    toolkit::WriteRow(2,
                      " ARHIVA: " + text::WithBackslash(panel.panelDirectory) + panel.archiveName);
    toolkit::WriteRow(3, "   DIR.: " + panel.archivePath);
  } else {
    // The label starts empty, so FrameLabel shows its placeholder when the call puts nothing in
    // it.
    std::string label;
    dos::GetVolumeLabel(drive, label);
    toolkit::WriteRow(2, std::string(" DISK   ") + drive + ": " + FrameLabel(label));
    int64_t total = 0, free = 0;  // the medium's own free space, whole
    dos::DiskSpace(drive, total, free);
    toolkit::WriteRow(3,
                      " SLOBODNO: " + text::GroupedNumberText(std::max<int64_t>(0, free)) + " By");
  }
  toolkit::SetNormalColours();
  FrameColours();
  toolkit::WriteRow(23, " Izlistano: " + TotalsText(panel.listedBytes, panel.listedCount));
  toolkit::WriteRow(24, " Oznaceno : " + TotalsText(panel.markedBytes, panel.markedCount));
  toolkit::SetNormalColours();
}

void DrawPanelList(const panel::DirectoryPanel& panel, const InputLine& input,
                   const ShownRealName& realName) {
  uint8_t layout = config::Config().MOD_ISPISA;
  // Other one-column layouts are drawn as 1, the number by which DrawCell knows to clear the rest
  // of the row.
  if (panel::LayoutColumns(layout) == 1 && layout != 7) layout = 1;
  toolkit::HideCursor();
  toolkit::FullScreen();
  console::TextColor(console::kLightBlue);
  console::TextBackground(console::kBlue);
  // Cleared first: the cells of layout 6 leave the last columns of a row unwritten, and
  // another layout may have drawn there.
  for (int y = panel::kFirstPanelRow; y < panel::kFirstPanelRow + panel::kPanelRows; ++y) {
    console::GotoXY(1, y);
    console::ClrEol();
  }
  // The loop covers the whole page even when the list is shorter; DrawCell blanks what is left.
  for (int i = panel.topIndex; i < panel.topIndex + panel::PageSize(layout); ++i) {
    DrawCell(panel, i, layout, realName);
  }
  FrameColours();
  // Column 13 follows the 12-character captions that DrawPanelFrame wrote, so only the figures are
  // renewed; ClrEol removes the rest of a longer old figure.
  console::GotoXY(13, 23);
  console::Write(TotalsText(panel.listedBytes, panel.listedCount));
  console::ClrEol();
  console::GotoXY(13, 24);
  console::Write(TotalsText(panel.markedBytes, panel.markedCount));
  console::ClrEol();
  // Comes last because it leaves the text cursor at the typing position, which further drawing
  // would move.
  DrawInputLine(panel, input, realName);
}

}  // namespace browser

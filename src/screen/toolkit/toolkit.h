// The screen toolkit both programs draw with: colour pairs, cursor, framed windows, saved
// screen rectangles, message and yes/no boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/keys/keys.h"

namespace toolkit {

void SetNormalColours();     // light grey on black
void SetHighlightColours();  // yellow on brown
void SetWindowColours();     // white on light grey
// The whole screen as the window, in normal colours: what a form or box leaves behind.
void FullScreen();
// The same, cleared: the start of a full-screen page.
void ClearFullScreen();
void ShowCursor();
void HideCursor();
// The text from column 1 of row y of the current window, the rest of the row cleared.
void WriteRow(int y, std::string_view text);
// The same in yellow on blue: the title and key rows of the full-screen forms.
void WriteBarRow(int y, std::string_view text);
// Screen row y filled in one attribute: the text from column 1, every byte a glyph (a
// control code in a stored name draws, it does not act), cut at column 80, then blanks.
// Nothing wraps or scrolls, whatever the window.
void PutRow(int y, std::string_view text, uint8_t attr);

// Framed box around the interior (x, y, width, height), with a cleared margin; leaves the
// text window set to the interior, cleared, black on light grey.
void DrawFramedWindow(int x, int y, int width, int height);

// A saved screen rectangle: byte 0 bytes per row, byte 1 rows, then the cells row by row
// (character, attribute) as in video memory.
using ScreenRectBuffer = std::vector<uint8_t>;

uint16_t ScreenRectSize(int x1, int y1, int x2, int y2);
void SaveScreenRect(ScreenRectBuffer& buffer, int x1, int y1, int x2, int y2);
void RestoreScreenRect(const ScreenRectBuffer& buffer, int x, int y);

// One-line boxes centred on row 12 that give the screen back exactly.
void ShowMessage(std::string_view text);
// The message that gives the key it waited for (Esc: the user gives up).
keys::Code ShowMessageForKey(std::string_view text);
bool AskYesNo(std::string_view question);
// The box waits for one of the answers (a letter in either case, or a digit): that answer
// as answers holds it, 0 for Esc.
char AskChoice(std::string_view question, std::string_view answers);
// The box stays on the screen while work runs (something the user waits for).
void ShowWhile(std::string_view text, const std::function<void()>& work);
// The box stays while the program waits for something that another program holds:
// ready(stepMs) waits that long for it (asleep) and is asked again until it gives true,
// the result then; text() is drawn afresh before each. Esc gives up the wait: false.
bool ShowWhileWaiting(const std::function<std::string()>& text,
                      const std::function<bool(int ms)>& ready, int stepMs);

// The error box for a file that could not be written or reached: "GRESKA!!! ", the reason
// its DOS error stands for, ": " and the file; none for no fault. The catalogue's texts
// name it in the reason of a missing path and of a lock not waited for.
enum class FaultPlace { kFile, kCatalogue };
std::string FaultText(const dos::Fault& fault, FaultPlace place = FaultPlace::kFile);
void ShowFault(const dos::Fault& fault, FaultPlace place = FaultPlace::kFile);

}  // namespace toolkit

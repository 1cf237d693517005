// The line editor, the framed prompt, and the conversions and text utilities every part
// of the system formats and compares with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tk {

// Edits text in place at the cursor; true on Enter, false on Esc. Mode 1 ends with true
// on Backspace in an empty field (the directory picker).
bool EditLine(uint8_t mode, uint8_t maxLength, std::string& text);
// Centred framed prompt on row 12; on Enter copies the edited text into value.
bool PromptLine(std::string_view prompt, uint8_t maxLength, std::string& value);

std::string NumberText(int32_t n);
int32_t TextNumber(std::string_view text);
std::string GroupedNumberText(int64_t n);
std::string ZeroPaddedNumber(int32_t n, int width);
std::string RightAlignedNumber(int32_t n, int width);
std::string StampText(uint32_t stamp);      // DD-MM-YY. HHh
std::string DateOnlyText(uint32_t stamp);   // DD-MM-YY.
uint32_t DateTextToStamp(std::string_view text);
std::string FileCountWord(uint16_t count);
std::string DiskKindName(uint8_t code);
bool BitIsSet(uint8_t value, int n);

std::string UpperText(std::string_view text);
std::string LowerLatinText(std::string_view text);
std::string SpacePaddedRight(std::string_view text, size_t width);
std::string SpacePaddedLeft(std::string_view text, size_t width);
std::string TrailingSpacesTrimmed(std::string_view text);
std::string WithBackslash(std::string_view path);
int ComparePrefixNoCase(std::string_view a, std::string_view b);
int CompareNoCase(std::string_view a, std::string_view b);
int StarPatternCompare(std::string_view pattern, std::string_view name);
int StarContainsCompare(std::string_view pattern, std::string_view name);

}  // namespace tk

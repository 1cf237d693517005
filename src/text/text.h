// The conversions and text utilities every part of the system formats and compares with:
// numbers, packed DOS dates, sizes, names and star patterns. Pure functions of their
// arguments, so that data code and screens share them without drawing anything.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

std::string NumberText(int32_t n);
int32_t TextNumber(std::string_view text);
std::string GroupedNumberText(int64_t n);
// A length for a field too narrow for its digits: in the largest of K, M and G that leaves
// less than 1024 of it (G for any longer), with one decimal below 10: "3.0G", "954M".
std::string UnitSizeText(uint64_t bytes);
std::string ZeroPaddedNumber(int32_t n, int width);
std::string RightAlignedNumber(int32_t n, int width);
std::string StampText(uint32_t stamp);     // DD-MM-YY. HHh
std::string DateOnlyText(uint32_t stamp);  // DD-MM-YY.
uint32_t DateTextToStamp(std::string_view text);
std::string FileCountWord(uint16_t count);
std::string DiskKindName(uint8_t code);
bool BitIsSet(uint8_t value, int n);

std::string UpperText(std::string_view text);
std::string LowerLatinText(std::string_view text);
std::string SpacePaddedRight(std::string_view text, size_t width);
std::string SpacePaddedLeft(std::string_view text, size_t width);
std::string TrailingSpacesTrimmed(std::string_view text);
// The first capacity characters: what a string field of that capacity keeps.
std::string Cut(std::string_view text, size_t capacity);
std::string WithBackslash(std::string_view path);
int ComparePrefixNoCase(std::string_view a, std::string_view b);
int CompareNoCase(std::string_view a, std::string_view b);
int StarPatternCompare(std::string_view pattern, std::string_view name);
int StarContainsCompare(std::string_view pattern, std::string_view name);

}  // namespace text

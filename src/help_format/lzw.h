// The LZW coding of the help texts. Each topic is an independent stream of 16-bit codes
// whose dictionary starts empty: a code below 256 is that byte, code 256 + k is dictionary
// entry k (entries numbered from 0 in the order they are made, at most 255 bytes each).
// There is no clear code and no end code; the index gives the number of codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace help_format {

inline constexpr size_t kMaxEntryLength = 255;

// Decodes the codes into text and returns the number of bytes written; never writes past
// text.size(). A code naming an entry that is neither made nor the next one to be made
// stands for an empty string.
size_t DecodeCodes(std::span<const uint16_t> codes, std::span<uint8_t> text);

// Codes that DecodeCodes turns back into exactly this text.
std::vector<uint16_t> EncodeText(std::string_view text);

}  // namespace help_format

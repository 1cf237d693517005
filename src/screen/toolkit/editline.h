// The line editor every typed text goes through, and the framed prompt around it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

// Edits text in place at the cursor; true on Enter, false on Esc. Mode 1 ends with true
// on Backspace in an empty field (the directory picker).
bool EditLine(uint8_t mode, uint8_t maxLength, std::string& text);
// The same in a field shownWidth characters wide that scrolls to keep the cursor in it.
bool EditLine(uint8_t mode, uint8_t maxLength, std::string& text, size_t shownWidth);
// Centred framed prompt on row 12; on Enter copies the edited text into value.
bool PromptLine(std::string_view prompt, uint8_t maxLength, std::string& value);

}  // namespace toolkit

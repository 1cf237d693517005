#include "platform/keys/keychar.h"

namespace keys {

keys::Code KeyForChar(uint8_t ch) {
  // Scan codes of the US keyboard for the printable characters.
  static const char* const rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`",
                                     "\\zxcvbnm,./"};
  static const char* const shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~",
                                        "|ZXCVBNM<>?"};
  static const int firsts[] = {0x02, 0x10, 0x1E, 0x2B};
  if (ch == ' ') return 0x3920;
  if (ch == '\r') return keys::kEnter;
  if (ch == 27) return keys::kEsc;
  if (ch == 8) return keys::kBackspace;
  if (ch == '\t') return keys::kTab;
  for (int r = 0; r < 4; ++r) {
    for (int i = 0; rows[r][i]; ++i) {
      if (rows[r][i] == ch || shifted[r][i] == ch) {
        int scan = firsts[r] + i;
        if (r == 3 && i == 0)
          scan = 0x2B;  // backslash sits apart from the Z row
        else if (r == 3)
          scan = 0x2C + i - 1;
        return static_cast<keys::Code>((scan << 8) | ch);
      }
    }
  }
  return ch;  // characters without a key (codes above 127): Alt+keypad entry
}

}  // namespace keys

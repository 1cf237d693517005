// A test screen drawn through the terminal backend, for the end-to-end tests in tmux:
// frames, shades and colours, the key codes as read, and each way out on a key:
// q ends the session and writes to the plain console, e stops with a run-time error,
// t throws past main, s runs a child program ("stty -a" into $TERMDRAW_CHILD_OUT).
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/console/console.h"
#include "platform/console/terminal.h"
#include "platform/core/breakflag.h"
#include "platform/core/runtime.h"

namespace {

void DrawScreen() {
  con::SetVideoMode(3);
  con::SetTextAttr(0x6E);  // yellow on brown
  con::Write(" Proba ekrana");
  con::ClrEol();
  con::SetTextAttr(0x7F);  // white on light grey
  con::GotoXY(3, 3);
  con::Write("\xC9\xCD\xCD\xCD\xCD\xBB");
  con::GotoXY(3, 4);
  con::Write("\xBA");
  con::SetTextAttr(0x70);
  con::Write("Okvir");
  con::SetTextAttr(0x7F);
  con::Write("\xBA");
  con::GotoXY(3, 5);
  con::Write("\xC8\xCD\xCD\xCD\xCD\xBC");
  con::SetTextAttr(0x07);
  con::GotoXY(3, 7);
  con::Write("\xB0\xB1\xB2\xDB \xDA\xC4\xBF\xB3\xC0\xD9");
  con::GotoXY(1, 25);
  con::Write("kraj");  // the bottom row must show too
}

void ShowKey(key::Code k) {
  char text[16];
  std::snprintf(text, sizeof text, "Tipka: %04X", k);
  con::GotoXY(3, 12);
  con::Write(text);
}

}  // namespace

int main() {
  con::StartTerminal();
  ctrlbrk::SetBreakHandler([] {
    con::GotoXY(3, 14);
    con::Write("Ctrl-Break");
  });
  DrawScreen();
  for (;;) {
    key::Code k = con::ReadKey();
    switch (key::CharOf(k)) {
      case 'q':
        con::EndFullScreen();
        con::SetTextAttr(0x1F);
        con::Write("Kraj.");
        con::ClrEol();
        con::SetTextAttr(0x07);
        con::WriteLn();
        rt::Exit(0);
      case 'e':
        rt::RuntimeError(100);
      case 't':
        throw std::runtime_error("termdraw: uncaught");
      case 's': {
        const char* out = std::getenv("TERMDRAW_CHILD_OUT");
        con::Suspend();
        if (out) std::system(("stty -a > '" + std::string(out) + "'").c_str());
        con::Resume();
        break;
      }
      default:
        ShowKey(k);
    }
  }
}

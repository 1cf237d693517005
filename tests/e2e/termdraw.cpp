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
  console::SetVideoMode(3);
  console::SetTextAttr(0x6E);  // yellow on brown
  console::Write(" Proba ekrana");
  console::ClrEol();
  console::SetTextAttr(0x7F);  // white on light grey
  console::GotoXY(3, 3);
  console::Write("\xC9\xCD\xCD\xCD\xCD\xBB");
  console::GotoXY(3, 4);
  console::Write("\xBA");
  console::SetTextAttr(0x70);
  console::Write("Okvir");
  console::SetTextAttr(0x7F);
  console::Write("\xBA");
  console::GotoXY(3, 5);
  console::Write("\xC8\xCD\xCD\xCD\xCD\xBC");
  console::SetTextAttr(0x07);
  console::GotoXY(3, 7);
  console::Write("\xB0\xB1\xB2\xDB \xDA\xC4\xBF\xB3\xC0\xD9");
  console::GotoXY(1, 25);
  console::Write("kraj");  // the bottom row must show too
}

void ShowKey(keys::Code k) {
  char text[16];
  std::snprintf(text, sizeof text, "Tipka: %04X", k);
  console::GotoXY(3, 12);
  console::Write(text);
}

}  // namespace

int main() {
  console::StartTerminal();
  core::SetBreakHandler([] {
    console::GotoXY(3, 14);
    console::Write("Ctrl-Break");
  });
  DrawScreen();
  for (;;) {
    keys::Code k = console::ReadKey();
    switch (keys::CharOf(k)) {
      case 'q':
        console::EndFullScreen();
        console::SetTextAttr(0x1F);
        console::Write("Kraj.");
        console::ClrEol();
        console::SetTextAttr(0x07);
        console::WriteLn();
        core::Exit(0);
      case 'e':
        core::RuntimeError(100);
      case 't':
        throw std::runtime_error("termdraw: uncaught");
      case 's': {
        const char* out = std::getenv("TERMDRAW_CHILD_OUT");
        console::Suspend();
        if (out && std::system(("stty -a > '" + std::string(out) + "'").c_str()) != 0) {
          std::fputs("termdraw: stty failed\n", stderr);
        }
        console::Resume();
        break;
      }
      default:
        ShowKey(k);
    }
  }
}

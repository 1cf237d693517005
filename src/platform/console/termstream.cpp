#include "platform/console/termstream.h"

#include "platform/console/console.h"
#include "platform/core/cp437.h"
#include "platform/core/utf8.h"

namespace console {
namespace {

void SetAttr(PlainConsole& c, uint8_t attr, std::string& out) {
  if (c.attr == attr) return;
  out += SgrFor(attr, c.scheme);
  c.attr = attr;
}

}  // namespace

void PlainReset(PlainConsole& c, std::string& out) {
  if (c.attr < 0) return;
  out += "\x1b[0m";
  c.attr = -1;
}

void PlainWrite(PlainConsole& c, uint8_t ch, uint8_t attr, std::string& out) {
  switch (ch) {
    case '\r':
      out += '\r';
      c.column = 0;
      return;
    case '\n':
      PlainReset(c, out);
      out += '\n';
      c.column = 0;
      return;
    case 8:
      if (c.column > 0) {
        out += '\b';
        --c.column;
      }
      return;
    case 7:
      out += '\a';
      return;
    default:
      break;
  }
  PlainWriteGlyph(c, ch, attr, out);
}

void PlainWriteGlyph(PlainConsole& c, uint8_t ch, uint8_t attr, std::string& out) {
  if (c.column == kColumns) {
    PlainReset(c, out);
    out += "\r\n";
    c.column = 0;
  }
  SetAttr(c, attr, out);
  char32_t glyph = core::Cp437ToUnicode(ch);
  core::AppendUtf8(out, c.unicode ? glyph : PlainGlyph(glyph));
  ++c.column;
}

void PlainClearEol(PlainConsole& c, uint8_t attr, std::string& out) {
  SetAttr(c, attr, out);
  out += "\x1b[K";
}

}  // namespace console

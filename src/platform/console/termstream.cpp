/*
 * Builds the bytes for a console written as a plain stream, appending them to a string the caller
 * sends. PlainConsole holds the attribute in force and the column, so colour sequences go out only
 * on a change and long lines wrap at kColumns.
 */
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

LineDrawing LineDrawingFor(const char* acsc, const char* smacs, const char* rmacs) {
  LineDrawing lines;
  if (acsc == nullptr || smacs == nullptr || rmacs == nullptr) return lines;
  lines.enter = smacs;
  lines.leave = rmacs;
  // The string is read as name and character pairs: "qAxB" stores 'A' under 'q' and 'B' under 'x'.
  // An odd last character is ignored.
  for (size_t i = 0; acsc[i] != '\0' && acsc[i + 1] != '\0'; i += 2) {
    auto name = static_cast<uint8_t>(acsc[i]);
    if (name < lines.chars.size()) lines.chars[name] = acsc[i + 1];
  }
  return lines;
}

void PlainReset(PlainConsole& c, std::string& out) {
  if (c.attr < 0) return;
  out += "\x1b[0m";
  // No attribute equals -1, so the next SetAttr is sure to send its sequence.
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
  // The wrap waits for the next glyph, so a line of exactly kColumns characters followed by a
  // newline leaves no blank line.
  if (c.column == kColumns) {
    PlainReset(c, out);
    out += "\r\n";
    c.column = 0;
  }
  SetAttr(c, attr, out);
  ++c.column;
  char32_t glyph = core::Cp437ToUnicode(ch);
  char line = c.unicode ? 0 : c.lineDrawing.chars[static_cast<uint8_t>(LineDrawingName(ch))];
  if (line != 0) {
    out += c.lineDrawing.enter;
    out += line;
    out += c.lineDrawing.leave;
  } else {
    core::AppendUtf8(out, c.unicode ? glyph : PlainGlyph(glyph));
  }
}

void PlainClearEol(PlainConsole& c, uint8_t attr, std::string& out) {
  // The attribute goes first because many terminals fill erased cells with the current background.
  SetAttr(c, attr, out);
  out += "\x1b[K";
}

}  // namespace console

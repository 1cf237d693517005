/*
 * Writes JSON straight into one string, with a stack of open containers to decide on commas and
 * line breaks. Each value goes through BeforeValue first, so callers give only keys, values and
 * balanced Begin and End calls.
 */
#include "lister/json.h"

#include <cstdio>

#include "platform/core/cp437.h"
#include "platform/core/utf8.h"

namespace lister {

void JsonWriter::Open(char bracket, bool lines) {
  // Must come before the push: the comma belongs to the enclosing container, not to the new one.
  BeforeValue();
  out_ += bracket;
  levels_.push_back({bracket == '{' ? '}' : ']', lines});
}

void JsonWriter::Close(char bracket) {
  const Level level = levels_.back();
  levels_.pop_back();
  if (level.lines && !level.empty) out_ += '\n';
  out_ += bracket;
}

// A value after its key needs no separator, as Key has already placed it. Otherwise the first
// element gets no comma: 1 and 2 in an array give [1,2].
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (!level.empty) out_ += ',';
  if (level.lines) out_ += '\n';
  level.empty = false;
}

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  Quoted(name);
  out_ += ':';
  afterKey_ = true;
}

void JsonWriter::String(std::string_view pcText) {
  BeforeValue();
  Quoted(pcText);
}

void JsonWriter::Utf8String(std::string_view utf8) {
  BeforeValue();
  Quoted(utf8, true);
}

void JsonWriter::Number(int64_t n) {
  BeforeValue();
  out_ += std::to_string(n);
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

void JsonWriter::Quoted(std::string_view text, bool utf8) {
  out_ += '"';
  size_t plain = 0;  // runs of plain ASCII (of any UTF-8) go in at once
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // char may be signed, so bytes from 0x80 up would compare as negative without the cast.
    const auto code = static_cast<uint8_t>(c);
    if (code >= 0x20 && (code < 0x7F || (utf8 && code > 0x7F)) && c != '"' && c != '\\') {
      continue;
    }
    // For a"b this appends a, the switch adds the escaped quote, and the append after the loop
    // brings b.
    out_.append(text, plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        if (code < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", code);
          out_ += escape;
        } else {
          core::AppendUtf8(out_, core::Cp437ToUnicode(code));
        }
    }
  }
  out_.append(text, plain);
  out_ += '"';
}

}  // namespace lister

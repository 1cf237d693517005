// JSON text written as it goes: objects and arrays nest and the commas come by themselves.
// Text values are the catalogue's bytes in the PC's character set, written as UTF-8; the
// control codes below 32 are JSON escapes, not their glyphs, so that a reader sees them as
// they are stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lister {

class JsonWriter {
 public:
  // lines: each member or element on a line of its own (one record a line).
  void BeginObject(bool lines = false) { Open('{', lines); }
  void EndObject() { Close('}'); }
  void BeginArray(bool lines = false) { Open('[', lines); }
  void EndArray() { Close(']'); }

  void Key(std::string_view name);  // the next value is this member's
  void String(std::string_view pcText);
  void Utf8String(std::string_view utf8);  // text that is UTF-8 already
  void Number(int64_t n);
  void Null();
  // A member: its key and its value.
  void Member(std::string_view name, std::string_view pcText) {
    Key(name);
    String(pcText);
  }
  void Member(std::string_view name, int64_t n) {
    Key(name);
    Number(n);
  }

  // The document so far, ended by a line feed once every container is closed.
  std::string Text() const { return levels_.empty() ? out_ + '\n' : out_; }

 private:
  struct Level {
    char close;
    bool lines;
    bool empty = true;
  };
  void Open(char bracket, bool lines);
  void Close(char bracket);
  void BeforeValue();
  void Quoted(std::string_view text, bool utf8 = false);

  std::string out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace lister

#include "lister/json.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonWriter, NestsAndPartsValuesByCommas) {
  lister::JsonWriter json;
  json.BeginObject();
  json.Key("a");
  json.Number(-1);
  json.Key("list");
  json.BeginArray();
  json.Number(1);
  json.Null();
  json.BeginObject();
  json.EndObject();
  json.BeginArray();
  json.EndArray();
  json.EndArray();
  json.Key("s");
  json.String("x");
  json.EndObject();
  EXPECT_EQ(json.Text(), "{\"a\":-1,\"list\":[1,null,{},[]],\"s\":\"x\"}\n");
}

TEST(JsonWriter, OneElementALineWhereAsked) {
  lister::JsonWriter json;
  json.BeginArray(true);
  json.Number(1);
  json.Number(2);
  json.EndArray();
  EXPECT_EQ(json.Text(), "[\n1,\n2\n]\n");
  lister::JsonWriter empty;
  empty.BeginArray(true);
  empty.EndArray();
  EXPECT_EQ(empty.Text(), "[]\n");
}

// The PC's bytes as UTF-8: quotes, backslashes and control codes escaped (not drawn as
// their glyphs), the rest as the PC's characters.
TEST(JsonWriter, TextIsEscapedUtf8OfThePcsCharacters) {
  lister::JsonWriter json;
  json.String(std::string("\"\\\n\r\t\x01\x1F", 7) + std::string(1, '\0') + "\x81\xB3\x7F/");
  EXPECT_EQ(json.Text(), "\"\\\"\\\\\\n\\r\\t\\u0001\\u001f\\u0000\u00fc\u2502\u2302/\"\n");
}

}  // namespace

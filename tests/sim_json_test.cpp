/*
 * Checks the JSON text the simulation tool writes, down to its exact whitespace. JsonString turns
 * a wide string into a quoted UTF-8 literal, and JsonWriter builds a document from nested Begin
 * and End calls. The text either stays in the writer for Text or leaves it in pieces through
 * Flush.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../tools/quorvel-sim/json_writer.h"

namespace quorvel {
namespace {

using sim_tool::JsonString;
using sim_tool::JsonWriter;

TEST(SimJsonTest, StringsAreEscapedIntoValidUtf8Json) {
  EXPECT_EQ(JsonString(L"PCI\\VEN_8086&DEV_1C10"), "\"PCI\\\\VEN_8086&DEV_1C10\"");
  EXPECT_EQ(JsonString(L"OS Display Version = \"WIN7\""), "\"OS Display Version = \\\"WIN7\\\"\"");
  EXPECT_EQ(JsonString(L"a\r\nb\tc\x01\x1f"), "\"a\\r\\nb\\tc\\u0001\\u001F\"");
  EXPECT_EQ(JsonString(L"Chipsatztreiber f\u00fcr \u5fae\u8edf"), "\"Chipsatztreiber f\xC3\xBCr \xE5\xBE\xAE\xE8\xBB\x9F\"");
  // A lone surrogate cannot be written in UTF-8; it stays readable as an escape.
  EXPECT_EQ(JsonString(std::wstring(1, static_cast<wchar_t>(0xD800))), "\"\\uD800\"");
}

TEST(SimJsonTest, WriterNestsObjectsAndArraysWithCommasOnlyBetweenMembers) {
  JsonWriter json;
  json.BeginObject();
  json.String("model", L"M-540");
  json.Bool("is64", true);
  // An empty array closes on the same line as [], while a filled one puts its members on lines of
  // their own.
  json.BeginArray("boxes");
  json.EndArray();
  json.BeginArray("items");
  json.BeginObject();
  json.Int("number", 3);
  json.Null("status");
  json.EndObject();
  json.EndArray();
  json.EndObject();
  EXPECT_EQ(json.Text(),
            "{\n  \"model\": \"M-540\",\n  \"is64\": true,\n  \"boxes\": [],\n  \"items\": [\n    {\n"
            "      \"number\": 3,\n      \"status\": null\n    }\n  ]\n}");
}

// A long report goes out while it is written: what is flushed, followed by
// the rest, must be the same document, escapes and keys that need them included.
TEST(SimJsonTest, FlushedPiecesMakeTheSameDocument) {
  const auto write = [](JsonWriter& json, std::FILE* out) {
    json.BeginObject();
    json.BeginArray("items");
    for (int i = 0; i < 3; ++i) {
      json.BeginObject();
      json.String("title", L"a \"b\" \\ \u00fc\t" + std::to_wstring(i));
      json.String("key \"quoted\"", L"");
      json.EndObject();
      // The array is still open here, so the comma before the next item must come out right
      // although the earlier text has left the writer.
      if (out != nullptr) json.Flush(out);
    }
    json.EndArray();
    json.EndObject();
    if (out != nullptr) json.Flush(out);
  };
  JsonWriter whole;
  write(whole, nullptr);
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  JsonWriter flushed;
  write(flushed, out);
  EXPECT_EQ(flushed.Size(), 0u);
  std::rewind(out);
  std::string text;
  // The int keeps a byte of 0xFF distinct from EOF.
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text.push_back(static_cast<char>(c));
  std::fclose(out);
  EXPECT_EQ(text, whole.Text());
  EXPECT_NE(whole.Text().find("\"key \\\"quoted\\\"\": \"\""), std::string::npos);
}

}  // namespace
}  // namespace quorvel

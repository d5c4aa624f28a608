#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quorvel

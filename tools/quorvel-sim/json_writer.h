// A small JSON writer for quorvel-sim's reports: two-space indentation, keys
// in the order written, strings escaped so that any text of a catalog or a
// machine (quotes, backslashes of Windows paths, control characters, lone
// UTF-16 surrogates) gives valid JSON in UTF-8.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "text/wide_text.h"

namespace quorvel::sim_tool {

inline std::string JsonString(const std::wstring& text) {
  std::string out = "\"";
  for (wchar_t c : text) {
    const auto code = static_cast<uint32_t>(c);
    switch (c) {
      case L'"': out += "\\\""; continue;
      case L'\\': out += "\\\\"; continue;
      case L'\b': out += "\\b"; continue;
      case L'\f': out += "\\f"; continue;
      case L'\n': out += "\\n"; continue;
      case L'\r': out += "\\r"; continue;
      case L'\t': out += "\\t"; continue;
      default: break;
    }
    if (code < 0x20 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      // Control characters, and code units that UTF-8 cannot carry, as escapes.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", code > 0xFFFF ? 0xFFFDu : code);
      out += escape;
    } else {
      out += ToUtf8(std::wstring(1, c));
    }
  }
  out += '"';
  return out;
}

// Builds one JSON document; objects and arrays are opened and closed in order.
class JsonWriter {
 public:
  void BeginObject(const char* key = nullptr) { Open(key, '{'); }
  void EndObject() { Close('}'); }
  void BeginArray(const char* key = nullptr) { Open(key, '['); }
  void EndArray() { Close(']'); }
  void String(const char* key, const std::wstring& value) { Value(key, JsonString(value)); }
  void Bool(const char* key, bool value) { Value(key, value ? "true" : "false"); }
  void Int(const char* key, long long value) { Value(key, std::to_string(value)); }
  void Null(const char* key) { Value(key, "null"); }
  const std::string& Text() const { return text_; }

 private:
  void Prefix(const char* key) {
    if (!first_.empty()) {
      if (!first_.back()) text_ += ",";
      first_.back() = false;
      NewLine();
    }
    if (key != nullptr) {
      text_ += JsonString(FromUtf8(key));
      text_ += ": ";
    }
  }
  void Value(const char* key, const std::string& value) {
    Prefix(key);
    text_ += value;
  }
  void Open(const char* key, char bracket) {
    Prefix(key);
    text_ += bracket;
    first_.push_back(true);
  }
  void Close(char bracket) {
    const bool empty = first_.back();
    first_.pop_back();
    if (!empty) NewLine();
    text_ += bracket;
  }

  void NewLine() {
    text_ += '\n';
    text_.append(2 * first_.size(), ' ');
  }

  std::string text_;
  std::vector<bool> first_;  // per open level: nothing written in it yet
};

}  // namespace quorvel::sim_tool

// A small JSON writer for quorvel-sim's reports: two-space indentation, keys
// in the order written, strings escaped so that any text of a catalog or a
// machine (quotes, backslashes of Windows paths, control characters, lone
// UTF-16 surrogates) gives valid JSON in UTF-8.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "text/wide_text.h"

namespace quorvel::sim_tool {

// Appends text as a JSON string. A run of characters that need no escape
// goes to UTF-8 in one piece: a report holds a megabyte of them.
inline void AppendJsonString(std::string& out, std::wstring_view text) {
  out += '"';
  size_t run = 0;  // where the characters not yet appended start
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    const auto code = static_cast<uint32_t>(c);
    const char* escape = nullptr;
    char numbered[8];
    switch (c) {
      case L'"': escape = "\\\""; break;
      case L'\\': escape = "\\\\"; break;
      case L'\b': escape = "\\b"; break;
      case L'\f': escape = "\\f"; break;
      case L'\n': escape = "\\n"; break;
      case L'\r': escape = "\\r"; break;
      case L'\t': escape = "\\t"; break;
      default:
        if (code < 0x20 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
          // Control characters, and code units that UTF-8 cannot carry, as escapes.
          std::snprintf(numbered, sizeof numbered, "\\u%04X", code > 0xFFFF ? 0xFFFDu : code);
          escape = numbered;
        }
        break;
    }
    if (escape == nullptr) continue;
    if (i > run) out += ToUtf8(text.substr(run, i - run));
    out += escape;
    run = i + 1;
  }
  if (text.size() > run) out += ToUtf8(text.substr(run));
  out += '"';
}

inline std::string JsonString(const std::wstring& text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

// Builds one JSON document; objects and arrays are opened and closed in order.
class JsonWriter {
 public:
  void BeginObject(const char* key = nullptr) { Open(key, '{'); }
  void EndObject() { Close('}'); }
  void BeginArray(const char* key = nullptr) { Open(key, '['); }
  void EndArray() { Close(']'); }
  void String(const char* key, const std::wstring& value) {
    Prefix(key);
    AppendJsonString(text_, value);
  }
  void Bool(const char* key, bool value) { Value(key, value ? "true" : "false"); }
  void Int(const char* key, long long value) { Value(key, std::to_string(value)); }
  void Null(const char* key) { Value(key, "null"); }
  const std::string& Text() const { return text_; }
  // Sends the text written so far to out and goes on from an empty one, so
  // that a long report is never held whole.
  void Flush(std::FILE* out) {
    std::fwrite(text_.data(), 1, text_.size(), out);
    text_.clear();
  }
  size_t Size() const { return text_.size(); }

 private:
  void Prefix(const char* key) {
    if (!first_.empty()) {
      if (!first_.back()) text_ += ",";
      first_.back() = false;
      NewLine();
    }
    if (key != nullptr) {
      AppendKey(key);
      text_ += ": ";
    }
  }
  // A key is one of the program's own names, plain ASCII that goes as it is;
  // anything else takes the way of every string.
  void AppendKey(const char* key) {
    const std::string_view name(key);
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
      return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    });
    if (!plain) {
      AppendJsonString(text_, FromUtf8(name));
      return;
    }
    text_ += '"';
    text_ += name;
    text_ += '"';
  }
  void Value(const char* key, std::string_view value) {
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

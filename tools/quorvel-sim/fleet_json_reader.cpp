/*
 * Reads JSON by recursive descent into a tree of JsonValue. ParseJson empties the target and
 * starts a JsonParser, whose cursor at_ moves forward through the text: Value looks at one
 * character and hands over to the reader for that kind, which leaves at_ just past what it took. A
 * failure puts its message in problem_ and returns false up through the callers, and Document adds
 * the byte position. Lookups on the finished tree do not fail; they answer with a fallback or a
 * shared null value.
 */
#include "fleet_json_reader.h"

#include <cstdlib>

namespace quorvel::sim_tool {

namespace {

// One static object, so that operator[] can return a reference on a miss and lookups can be
// chained through absent members.
const JsonValue& NullValue() {
  static const JsonValue value;
  return value;
}

// Picks the length by range and spreads the code over six-bit groups: 0x20AC takes three bytes, E2
// 82 AC. The String reader passes at most 0x10FFFF, which fits the four-byte form.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  bool Document(JsonValue& value, std::string& error) {
    // Blanks after the value are skipped before the end test, so a trailing newline is fine but a
    // second value is not. In that case problem_ is still empty, which is when "unexpected text"
    // is used.
    const bool parsed = Value(value, 0) && (SkipBlanks(), at_ == text_.size());
    if (!parsed) error = (problem_.empty() ? "unexpected text" : problem_) + " at byte " + std::to_string(at_);
    return parsed;
  }

 private:
  // Bounds the recursion of Value through Array and Object, so that deep nesting ends in a message
  // and not in an exhausted stack. The outermost value has depth 0.
  static constexpr int kMaxDepth = 200;

  // The first message wins, as it is nearest the cause. Returning false lets a reader fail in one
  // statement.
  bool Fail(const char* what) {
    if (problem_.empty()) problem_ = what;
    return false;
  }
  void SkipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }
  bool Word(std::string_view word) {
    // substr stops at the end of the text, so a cut-off "tr" compares unequal without reading past
    // it.
    if (text_.substr(at_, word.size()) != word) return Fail("unknown word");
    at_ += word.size();
    return true;
  }

  bool Value(JsonValue& value, int depth) {
    if (depth > kMaxDepth) return Fail("nested too deeply");
    SkipBlanks();
    if (at_ >= text_.size()) return Fail("unexpected end");
    switch (text_[at_]) {
      case '{': return Object(value, depth);
      case '[': return Array(value, depth);
      case '"': value.kind_ = JsonValue::Kind::String; return String(value.text_);
      case 't': value.kind_ = JsonValue::Kind::Bool; value.flag_ = true; return Word("true");
      case 'f': value.kind_ = JsonValue::Kind::Bool; value.flag_ = false; return Word("false");
      case 'n': value.kind_ = JsonValue::Kind::Null; return Word("null");
      default: return Number(value);
    }
  }

  // Takes the longest run of characters a number may contain and lets strtod judge it. The copy
  // gives strtod the terminating null that a string_view lacks.
  bool Number(JsonValue& value) {
    const size_t start = at_;
    while (at_ < text_.size() && std::string_view("+-0123456789.eE").find(text_[at_]) != std::string_view::npos) ++at_;
    if (at_ == start) return Fail("unexpected character");
    const std::string digits(text_.substr(start, at_ - start));
    char* end = nullptr;
    value.number_ = std::strtod(digits.c_str(), &end);
    // strtod must have used the whole run: for "1-2" it stops after the 1, and the number is
    // refused.
    if (end != digits.c_str() + digits.size()) return Fail("bad number");
    value.kind_ = JsonValue::Kind::Number;
    return true;
  }

  // Reads four digits, high one first, shifting by four bits each time: "20AC" gives 0x20AC. On
  // failure at_ may already have moved, which the surrogate code in String undoes.
  bool Hex4(uint32_t& code) {
    if (at_ + 4 > text_.size()) return Fail("short \\u escape");
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      code <<= 4;
      if (c >= '0' && c <= '9') code |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') code |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') code |= static_cast<uint32_t>(c - 'A' + 10);
      else return Fail("bad \\u escape");
    }
    return true;
  }

  bool String(std::string& out) {
    ++at_;  // the opening quote
    for (;;) {
      if (at_ >= text_.size()) return Fail("unterminated string");
      const char c = text_[at_++];
      if (c == '"') return true;
      // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be
      // negative and count as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return Fail("unterminated string");
      const char e = text_[at_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          uint32_t code = 0;
          if (!Hex4(code)) return false;
          // Codes above 0xFFFF come as two escapes, each carrying ten bits: D83D and DE00 give
          // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          if (code >= 0xD800 && code <= 0xDBFF && text_.substr(at_, 2) == "\\u") {
            const size_t back = at_;
            at_ += 2;
            uint32_t low = 0;
            if (Hex4(low) && low >= 0xDC00 && low <= 0xDFFF) {
              code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else {
              // The second escape was no low half, so it is left for the next turn of the loop to
              // read by itself. The message Hex4 may have set is dropped, or it would hide a later
              // one.
              at_ = back;
              problem_.clear();
            }
          }
          // A lone surrogate has no UTF-8 form: it reads as the replacement character.
          AppendUtf8(out, code >= 0xD800 && code <= 0xDFFF ? 0xFFFDu : code);
          break;
        }
        default: return Fail("bad escape");
      }
    }
  }

  bool Array(JsonValue& value, int depth) {
    value.kind_ = JsonValue::Kind::Array;
    ++at_;
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
    for (;;) {
      // The element is added first and filled in place. After a comma a value must follow, so
      // "[1,]" fails in Number at the bracket.
      value.items_.emplace_back();
      if (!Value(value.items_.back(), depth + 1)) return false;
      SkipBlanks();
      if (at_ >= text_.size()) return Fail("unterminated array");
      const char c = text_[at_++];
      if (c == ']') return true;
      if (c != ',') return Fail("expected , or ]");
    }
  }

  bool Object(JsonValue& value, int depth) {
    value.kind_ = JsonValue::Kind::Object;
    ++at_;
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
    for (;;) {
      SkipBlanks();
      if (at_ >= text_.size() || text_[at_] != '"') return Fail("expected a member name");
      // Members are kept in text order, and a repeated name is stored again, not merged.
      value.members_.emplace_back();
      if (!String(value.members_.back().first)) return false;
      SkipBlanks();
      if (at_ >= text_.size() || text_[at_++] != ':') return Fail("expected :");
      if (!Value(value.members_.back().second, depth + 1)) return false;
      SkipBlanks();
      if (at_ >= text_.size()) return Fail("unterminated object");
      const char c = text_[at_++];
      if (c == '}') return true;
      if (c != ',') return Fail("expected , or }");
    }
  }

  // A view only: the caller's text must outlive the parser.
  std::string_view text_;
  size_t at_ = 0;
  std::string problem_;
};

// Searches from the front, so the first of two members with the same name is the one found.
const JsonValue& JsonValue::operator[](std::string_view key) const {
  for (const auto& member : members_) {
    if (member.first == key) return member.second;
  }
  return NullValue();
}

const std::vector<JsonValue>& JsonValue::Items() const { return items_; }
const std::vector<std::pair<std::string, JsonValue>>& JsonValue::Members() const { return members_; }

std::string JsonValue::Text(const std::string& fallback) const {
  return kind_ == Kind::String ? text_ : fallback;
}
bool JsonValue::Flag(bool fallback) const { return kind_ == Kind::Bool ? flag_ : fallback; }
// Drops the fraction, so 2.9 gives 2. Numbers are held as double, which is exact for whole numbers
// up to 2^53.
long long JsonValue::Integer(long long fallback) const {
  return kind_ == Kind::Number ? static_cast<long long>(number_) : fallback;
}

// After a failure, value may hold the part read so far, so use it only when this returns true.
bool ParseJson(std::string_view text, JsonValue& value, std::string& error) {
  value = JsonValue();
  return JsonParser(text).Document(value, error);
}

}  // namespace quorvel::sim_tool

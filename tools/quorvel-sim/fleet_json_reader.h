// Reads the JSON that quorvel-sim's own commands print (evaluate, install,
// and a fleet's shares for merging). Strings come out as UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::sim_tool {

class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  // A member of an object; a null value when this is no object or has no such member.
  const JsonValue& operator[](std::string_view key) const;
  const std::vector<JsonValue>& Items() const;  // empty unless an array
  const std::vector<std::pair<std::string, JsonValue>>& Members() const;  // empty unless an object
  // The value as that type, or the fallback when it is of another kind.
  std::string Text(const std::string& fallback = std::string()) const;
  bool Flag(bool fallback = false) const;
  long long Integer(long long fallback = 0) const;

 private:
  friend class JsonParser;
  Kind kind_ = Kind::Null;
  bool flag_ = false;
  double number_ = 0;
  std::string text_;
  std::vector<JsonValue> items_;
  std::vector<std::pair<std::string, JsonValue>> members_;
};

// The document in text; false with a message (where it went wrong) when it is not JSON.
bool ParseJson(std::string_view text, JsonValue& value, std::string& error);

}  // namespace quorvel::sim_tool

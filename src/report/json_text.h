// Texts made safe for JSON and HTML.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::report {

// A JSON string with its quotes, in UTF-8; code units UTF-8 cannot carry
// (lone surrogates) become escapes.
std::string JsonQuoted(std::wstring_view text);
// Text for HTML content and attribute values, in UTF-8.
std::string HtmlEscaped(std::wstring_view text);
std::string Base64(std::string_view bytes);

}  // namespace quorvel::report

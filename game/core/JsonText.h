#pragma once
// A JSON string's text, escaped as the JSON library writes it: quote, backslash and the control
// characters escaped (the usual short forms, others as \u00xx), every other byte as it is.
#include <string>
#include <string_view>

namespace gs {

// Appends the escaped text, without the surrounding quotes.
void AppendJsonEscaped(std::string& out, std::string_view text);

}  // namespace gs

#pragma once
// Opens a web or store page with the platform's own handler. Only http(s) and market links of
// printable characters are opened; the link goes to the handler as one argument, never through a
// shell. Without a window (headless) the request is only logged.
#include <string>
#include <string_view>

namespace eng {

class UrlOpener {
 public:
  static bool IsOpenable(std::string_view url);
  // True when the link was handed to the platform (or, headless, accepted and logged).
  static bool Open(std::string_view url);
  // The last link accepted this run (read-outs, tests); empty when none.
  static const std::string& LastOpened();
  static void ResetForTesting();
};

}  // namespace eng

#pragma once
// Flags and markers of the account. A flag (Account.BGMOn, Account.AudioOn, Account.VibrateOn,
// Account.Compensation) is "True" or "False"; a marker (Account.CourceShow, Account.RateGame, …)
// is "1" and only its presence counts.
#include <optional>
#include <string_view>

namespace gs::flag_text {

inline constexpr const char* kMarker = "1";

constexpr const char* Text(bool on) { return on ? "True" : "False"; }
// Either word in any case, with surrounding blanks; anything else is none.
std::optional<bool> Read(std::string_view text);

}  // namespace gs::flag_text

#pragma once
// The team icons of the drag overlay and the cards: each kind's weapon or gear on a disc of the
// kind's colour, drawn in code (no image files ship) and registered with the renderer once per device;
// each is painted the first time a frame shows it.
#include <cstdint>
#include <string>
#include <vector>

namespace gs::content {

// "team_kind_<kind>": one icon per kind; the star level is shown beside it.
std::string TeamPictureName(int team_id);
// The icon of kind 1..7 (soldier, archer, spear, warrior, giant, bomber, mage): RGBA, kTeamIconSize square.
inline constexpr int kTeamIconSize = 128;
std::vector<uint8_t> DrawTeamIcon(int kind);
// Registers the seven icons with the running renderer if it has none yet.
void EnsureTeamPictures();

// The unlock chart's entry plate and the second chapter's picture.
inline constexpr const char* kChartEntryPicture = "chart_entry";
inline constexpr const char* kChapterPicture = "chart_chapter";
void EnsureChartPictures();

}  // namespace gs::content

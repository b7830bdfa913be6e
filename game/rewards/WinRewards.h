#pragma once
// What every won battle does besides its panel: team kinds unlocked by the new level, the
// progress events of a won level, and the texts the result reports carry.
#include <string>

#include "engine/core/Math.h"
#include "game/core/GameTypes.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace gs {

// "ooops", "good", "great", "awesome", "perfect".
std::string ArrowResultName(ArrowResult result);
// Standard prefix + ";result:" + this battle's arrow grade + ";Team:" + the saved grid text.
std::string BattleResultInfo();
// Unlocks every team kind whose unlock level `level` (the level just won) has reached; marks the
// last one for the unlock panel (MainUI.mIsUnlockTeam / mUnlockTeamID).
void UnlockTeamKindsForLevel(int level);
// "Victory" for levels ending in 1, and the once-only milestone "level_<n>" for 10, 20 … 50.
void SendWinEvents(int battle_level);
// One video offer: interactable, white and without its waiting circle when a video is ready,
// otherwise greyed with the circle. Returns whether a video is ready.
bool RefreshVideoOffer(eng::Button* button, eng::Text* text, eng::Image* coin_icon, eng::Image* play_icon,
                       eng::GameObject* waiting_circle, const eng::Color& false_color);

}  // namespace gs

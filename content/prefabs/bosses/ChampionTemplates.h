#pragma once
// Six- and seven-star champions (unit ids 106…707): the team's single unit, a towering figure of
// its kind on a champion class — soldier and warrior RobotSoldier6Star, archer RobotArcher6Star,
// spear RobotSpear6Star, giant BossRobot, bomb RobotBomb6Star, magic RobotMagic6Star — with
// the kind's figure (crown, cape and a golden ring on the ground), its animator with the blow
// events, the points the blows land on, and the fire points of the archer's volleys.
//
// It rides like a unit (kinematic, collider off) until the battle starts, when the champion's own
// start separates its team at once. Layer 0 here; the team template puts it on "Player".
namespace eng {
class Transform;
}
namespace gs {
class BossBase;
}

namespace gs::content {

// Six stars or more on a champion kind (id % 100 of 6 or 7, kinds 1…7).
bool IsChampionUnitId(int unit_id);
// Null for an id that is not a champion.
BossBase* BuildChampion(int unit_id, eng::Transform* parent = nullptr);

inline constexpr float kChampionDrag = 2;
inline constexpr float kChampionWalkSpeed = 3.5f;  // m/s under the champions' force of 3000

}  // namespace gs::content

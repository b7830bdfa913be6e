/*
 * Gives a team its look as plain values: a tint for its kind, a row of tinted star badges, and a
 * name looked up in the formation roster, with grey or an empty string when the kind or id is
 * unknown.
 */
#include "content/prefabs/panels/CardLook.h"

#include <array>

#include "content/prefabs/enemies/FormationData.h"

namespace gs::content::panels {

eng::Color KindColor(int kind) {
  static const std::array<eng::Color, 7> kColors{
      eng::Color(0.30f, 0.55f, 0.95f, 1),  // soldier
      eng::Color(0.35f, 0.80f, 0.35f, 1),  // archer
      eng::Color(0.20f, 0.75f, 0.75f, 1),  // spear
      eng::Color(0.90f, 0.30f, 0.25f, 1),  // warrior
      eng::Color(0.65f, 0.45f, 0.30f, 1),  // giant
      eng::Color(0.95f, 0.55f, 0.15f, 1),  // bomb
      eng::Color(0.70f, 0.40f, 0.90f, 1),  // magic
  };
  if (kind < 1 || kind > 7) return eng::Color(0.7f, 0.7f, 0.7f, 1);
  // Kinds count from 1 and the array from 0, so kind 3 reads kColors[2]; the range test above
  // keeps the index within 0..6.
  return kColors[static_cast<size_t>(kind - 1)];
}

std::vector<UiSprite> StarBadges() {
  return {{"star", eng::Color(0.75f, 0.78f, 0.82f, 1)}, {"star", eng::Color(0.55f, 0.85f, 0.45f, 1)},
          {"star", eng::Color(0.35f, 0.65f, 1.00f, 1)}, {"star", eng::Color(0.75f, 0.45f, 1.00f, 1)},
          {"star", eng::Color(1.00f, 0.84f, 0.20f, 1)}, {"star", eng::Color(1.00f, 0.55f, 0.15f, 1)},
          {"star", eng::Color(1.00f, 0.25f, 0.25f, 1)}};
}

std::string TeamName(int team_id) {
  const auto& roster = Formations().mRoster;
  auto it = roster.find(team_id);
  return it == roster.end() ? std::string() : it->second.mName;
}

}  // namespace gs::content::panels

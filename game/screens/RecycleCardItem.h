#pragma once
// The card of the dragged team that follows the pointer once the team has left the board, so the
// player sees what goes into the trash.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/roster/UiSprite.h"

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace gs {

class RecycleCardItem : public eng::Component {
 public:
  eng::Ref<eng::GameObject> mRecycle;  // the card's root, shown while in use
  eng::Ref<eng::Image> mCard_Icon;
  eng::Ref<eng::Image> mCard_Start;
  eng::Ref<eng::Text> mCard_Name;
  std::vector<UiSprite> mAllTema;  // one picture per kind, index kind - 1
  std::vector<std::string> mAllName{"Soilder", "Archer", "Spear", "Warrior", "Giant", "Bomb", "Magic"};
  std::vector<UiSprite> mAllStart;                 // one star strip per level, index level - 1
  eng::Ref<eng::RectTransform> mRecycleTransform;  // the part that follows the pointer

  // Shows the card filled for the team id; an id outside the lists leaves that part as it was.
  void ShowCard(int team_id);
  void HideCard();
  bool isShowing() const;

  void Update() override;
};

}  // namespace gs

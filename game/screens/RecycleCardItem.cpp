/*
 * Fills the card from a team id, split into kind and level, and moves it with the mouse or first
 * finger while its root is active. ShowCard and HideCard switch that root, which is also what
 * Update tests before it moves anything.
 */
#include "game/screens/RecycleCardItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/TeamId.h"

namespace gs {

namespace {
// Null for an index outside the list, including -1 from a kind or level of 0. Kind 3 reads index
// 2, "Spear".
template <class T>
const T* At(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

bool RecycleCardItem::isShowing() const {
  const eng::GameObject* root = mRecycle.Get();
  return root && root->activeSelf();
}

void RecycleCardItem::ShowCard(int team_id) {
  if (eng::GameObject* root = mRecycle.Get()) root->SetActive(true);
  const int kind = team_id::Kind(team_id);
  const int level = team_id::Level(team_id);
  if (const UiSprite* icon = At(mAllTema, kind - 1)) icon->ApplyTo(mCard_Icon.Get());
  if (const UiSprite* stars = At(mAllStart, level - 1)) stars->ApplyTo(mCard_Start.Get());
  if (const std::string* name = At(mAllName, kind - 1))
    if (eng::Text* t = mCard_Name.Get()) t->SetText(*name);
}

void RecycleCardItem::HideCard() {
  if (eng::GameObject* root = mRecycle.Get()) root->SetActive(false);
}

void RecycleCardItem::Update() {
  eng::RectTransform* rect = mRecycleTransform.Get();
  if (!isShowing() || !rect) return;
  using eng::Input;
  eng::Vec2 at;
  // A held mouse button wins over touch. A finger that rests without moving leaves the card where
  // it is.
  if (Input::GetMouseButton(0)) {
    at = Input::mousePosition();
  } else if (Input::touchCount() > 0 && Input::GetTouch(0).phase == eng::TouchPhase::Moved) {
    at = Input::GetTouch(0).position;
  } else {
    return;
  }
  rect->transform()->SetPosition(eng::Vec3(at.x, at.y, 0));
}

}  // namespace gs

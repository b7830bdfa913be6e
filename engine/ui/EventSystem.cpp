/*
 * Polls the pointer on each Process call and turns it into handler calls: hover first, then press,
 * drag and release, with mData carrying the event state and mPressed gating the last two. Hit
 * testing takes the canvas layers' draw order and reads it backwards. Events reach components
 * through small templates that look for live handlers on one object or on the nearest ancestor
 * that has one. The press and drag targets sit in mData as Ref and are looked up again when
 * needed, since a handler can destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace eng {
namespace {
// Kept in enabling order, which is what lets current() pick the newest by scanning from the end.
std::vector<Ref<EventSystem>>& Registry() {
  static std::vector<Ref<EventSystem>> systems;
  return systems;
}

// Live components on exactly this object that handle H, collected first so handlers may
// change the object while the event is delivered.
template <class H>
std::vector<Ref<Component>> HandlersOn(GameObject* go) {
  std::vector<Ref<Component>> out;
  if (!go || go->IsDestroyed()) return out;
  for (const auto& c : go->components())
    if (c->isActiveAndEnabled() && !c->IsDestroyed() && GameObject::As<H>(c.get())) out.emplace_back(c.get());
  return out;
}

// Each Ref is resolved again just before its call, because an earlier handler may have destroyed
// or disabled the next component. The result says whether handlers were found, even if some were
// then skipped.
template <class H, class Fn>
bool Execute(GameObject* go, Fn&& fn) {
  const auto handlers = HandlersOn<H>(go);
  for (const Ref<Component>& r : handlers)
    if (Component* c = r.Get(); c && c->isActiveAndEnabled()) fn(*GameObject::As<H>(c));
  return !handlers.empty();
}

// The first object from `go` up its parents with a live handler of H.
template <class H>
GameObject* FindHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (!HandlersOn<H>(t->gameObject()).empty()) return t->gameObject();
  return nullptr;
}

// Delivers to the nearest object with a handler and stops there; ancestors further up do not see
// the event.
template <class H, class Fn>
GameObject* ExecuteUp(GameObject* go, Fn&& fn) {
  GameObject* target = FindHandler<H>(go);
  if (target) Execute<H>(target, fn);
  return target;
}

std::vector<GameObject*> Chain(GameObject* go) {
  std::vector<GameObject*> out;
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) out.push_back(t->gameObject());
  return out;
}
}  // namespace

void EventSystem::OnEnable() { Registry().push_back(Ref<EventSystem>(this)); }

void EventSystem::OnDisable() {
  std::erase_if(Registry(),
                [this](const Ref<EventSystem>& r) { return r.id() == GetInstanceID() || !r.Get(); });
  // Let go of whatever the pointer held, so no button stays pressed and no drag stays open.
  if (GameObject* press = mData.mPress.Get())
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(mData); });
  if (GameObject* drag = mData.mDrag.Get(); drag && mData.dragging)
    Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(mData); });
  UpdateHover(nullptr);
  // Cleared only after the up, end-drag and exit handlers have run, because they are passed this
  // same data.
  mData = PointerEventData{};
  mPressed = false;
  mPointerOverUI = false;
}

EventSystem* EventSystem::current() {
  auto& reg = Registry();
  for (size_t i = reg.size(); i-- > 0;)
    if (EventSystem* e = reg[i].Get(); e && e->isActiveAndEnabled()) return e;
  return nullptr;
}

bool EventSystem::IsPointerOverUI() {
  const EventSystem* e = current();
  return e && e->mPointerOverUI;
}

void EventSystem::SetDragThreshold(float px) {
  if (std::isfinite(px)) mDragThreshold = std::max(px, 0.0f);
}

void EventSystem::RaycastAll(Vec2 screen, std::vector<UiRaycastResult>& out) {
  out.clear();
  if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) return;
  std::vector<Canvas*> layers = Canvas::DrawLayers();
  std::vector<Canvas::GraphicEntry> entries;
  // Both loops run backwards because layers and entries come in draw order, so the last one drawn
  // is the topmost hit.
  for (size_t l = layers.size(); l-- > 0;) {
    entries.clear();
    layers[l]->CollectGraphics(entries);
    for (size_t i = entries.size(); i-- > 0;) {
      const Canvas::GraphicEntry& e = entries[i];
      if (!e.blocksRaycasts || !e.graphic->raycastTarget()) continue;
      if (e.graphic->HitTest(screen)) out.push_back({e.graphic, e.graphic->gameObject(), layers[l]});
    }
  }
}

GameObject* EventSystem::RaycastTop(Vec2 screen) {
  std::vector<UiRaycastResult> hits;
  RaycastAll(screen, hits);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

void EventSystem::Process() {
  Canvas::ForceUpdateCanvases();

  // The pointer: mouse button 0 (which the first touch drives while touches simulate the
  // mouse), else the first touch itself.
  bool down, held, up, isTouch = false;
  Vec2 pos;
  if (!Input::simulateMouseWithTouches() && Input::touchCount() > 0) {
    const Touch t = Input::GetTouch(0);
    isTouch = true;
    pos = t.position;
    down = t.phase == TouchPhase::Began;
    up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    held = !up;
  } else {
    pos = Input::mousePosition();
    down = Input::GetMouseButtonDown(0);
    held = Input::GetMouseButton(0);
    up = Input::GetMouseButtonUp(0);
    isTouch = Input::touchCount() > 0 && Input::simulateMouseWithTouches();
  }

  GameObject* hit = RaycastTop(pos);
  mPointerOverUI = hit != nullptr;
  // Must come before the position is overwritten, as it is measured from the previous call's
  // position.
  mData.delta = pos - mData.position;
  mData.position = pos;
  mData.button = 0;
  mData.mCurrent = Ref<GameObject>(hit);

  UpdateHover(hit);
  if (down) Press(hit);
  // Also runs on the release frame, so movement that arrives together with the button-up can still
  // start or continue a drag before Release closes it.
  if (mPressed && (held || up)) Drag();
  if (mPressed && up) {
    // Goes through mData rather than the raw `hit`, which handlers run since the raycast may have
    // destroyed.
    Release(mData.pointerCurrentRaycast());
    // A lifted finger no longer hovers anything.
    if (isTouch) UpdateHover(nullptr);
  }
}

void EventSystem::UpdateHover(GameObject* hit) {
  GameObject* old = mData.mEnter.Get();
  if (old == hit) return;
  const std::vector<GameObject*> oldChain = Chain(old);
  const std::vector<GameObject*> newChain = Chain(hit);
  auto contains = [](const std::vector<GameObject*>& v, GameObject* g) {
    return std::find(v.begin(), v.end(), g) != v.end();
  };
  mData.mEnter = Ref<GameObject>(hit);
  for (GameObject* g : oldChain) {
    // Chains run from the object to the root, so from the first shared ancestor upwards everything
    // is shared and keeps its hover. Moving between two children of one panel exits the first and
    // enters the second, without touching the panel.
    if (contains(newChain, g)) break;
    Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(mData); });
  }
  for (GameObject* g : newChain) {
    if (contains(oldChain, g)) break;
    Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(mData); });
  }
}

void EventSystem::Press(GameObject* hit) {
  mPressed = true;
  mData.pressPosition = mData.position;
  mData.delta = Vec2(0);
  mData.dragging = false;
  mData.eligibleForClick = true;
  mData.mRawPress = Ref<GameObject>(hit);
  GameObject* press =
      ExecuteUp<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(mData); });
  // With no down handler in the chain, the nearest click handler becomes the press target, so an
  // object that handles only clicks can still be clicked.
  if (!press) press = FindHandler<IPointerClickHandler>(hit);
  mData.mPress = Ref<GameObject>(press);
  mData.mDrag = Ref<GameObject>(FindHandler<IDragHandler>(hit));
}

void EventSystem::Drag() {
  GameObject* drag = mData.mDrag.Get();
  if (!drag) return;
  // With a threshold of 10, a move of (6, 8) from the press point has length 10 and starts the
  // drag. A threshold of 0 starts it on the press frame if the button is held.
  if (!mData.dragging && glm::length(mData.position - mData.pressPosition) >= mDragThreshold) {
    mData.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(mData); });
    // A drag taken by another object ends the press: no click will follow.
    if (GameObject* press = mData.mPress.Get(); press && press != drag) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(mData); });
      mData.eligibleForClick = false;
      mData.mPress.Reset();
    }
  }
  // The drag target is fetched again because the begin handler may have destroyed it. A frame
  // without movement sends no OnDrag.
  if (mData.dragging && mData.delta != Vec2(0))
    if (GameObject* d = mData.mDrag.Get())
      Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(mData); });
}

void EventSystem::Release(GameObject* hit) {
  mData.mCurrent = Ref<GameObject>(hit);
  GameObject* press = mData.mPress.Get();
  if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(mData); });
  // Re-read: the up handler may have destroyed it.
  press = mData.mPress.Get();
  // A click needs the press target to be the nearest click handler under the release point too.
  // Releasing over a child without its own click handler still counts, as the search climbs to the
  // parent.
  if (press && mData.eligibleForClick && press == FindHandler<IPointerClickHandler>(hit))
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(mData); });
  if (mData.dragging) {
    // The drop target hears of the drop before the dragged object gets its end-drag, while
    // `dragging` is still set for both.
    ExecuteUp<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(mData); });
    if (GameObject* drag = mData.mDrag.Get())
      Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(mData); });
  }
  mPressed = false;
  mData.dragging = false;
  mData.eligibleForClick = false;
  mData.mPress.Reset();
  mData.mRawPress.Reset();
  mData.mDrag.Reset();
}

}  // namespace eng

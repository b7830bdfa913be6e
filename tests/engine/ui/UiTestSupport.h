#pragma once
// A headless world with the UI running: input + UI systems, one root canvas (1080×1920
// reference), an event system, and helpers to place elements and tap them.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace gs::test {

struct UiWorld {
  explicit UiWorld(int width = 1080, int height = 1920) {
    eng::Screen::SetSize(width, height);
    eng::UiSystem::Install(world.engine());
    canvas = eng::CreateCanvas("Canvas");
    events = eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
  }
  ~UiWorld() { eng::Screen::ResetToDefaults(); }

  // An element with a box: anchors at `anchor` (both), pivot `pivot`, offset and size in
  // reference units.
  eng::RectTransform* Box(const std::string& name, eng::Transform* parent, eng::Vec2 anchor, eng::Vec2 pivot,
                          eng::Vec2 pos, eng::Vec2 size) {
    eng::RectTransform* rt = eng::CreateUiObject(name, parent ? parent : canvas->transform());
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
  }

  // A button with an image, counting its clicks.
  eng::Button* MakeButton(const std::string& name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                          int* clicks, eng::Transform* parent = nullptr) {
    eng::RectTransform* rt = Box(name, parent, anchor, eng::Vec2(0.5f), pos, size);
    rt->gameObject()->AddComponent<eng::Image>();
    eng::Button* b = rt->gameObject()->AddComponent<eng::Button>();
    if (clicks) b->onClick().AddListener([clicks] { ++*clicks; });
    return b;
  }

  // Taps at a screen pixel and runs the frames of the press and the release.
  void Tap(eng::Vec2 px) {
    eng::InputInjector::Tap(px);
    world.Frames(2);
  }

  // Screen pixel of a point given in reference units from the bottom-left of the canvas.
  eng::Vec2 Px(eng::Vec2 ref) const { return ref * canvas->scaleFactor(); }

  TestWorld world;
  eng::Canvas* canvas = nullptr;
  eng::EventSystem* events = nullptr;
};

}  // namespace gs::test

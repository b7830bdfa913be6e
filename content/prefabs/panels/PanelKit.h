#pragma once
// Pieces shared by the main screen's panel builders: animator controllers from content/anim,
// button wiring that holds its target weakly, and the panel colours.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "content/prefabs/ui/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace gs::content::panels {

// A JSON file of content/anim parsed once per call; a missing or unreadable file raises an error
// naming the file (a broken install).
nlohmann::json ReadAnimJson(const std::string& file);

// A controller of content/anim/panels.json by name. A missing or broken file is a broken install:
// it raises an error naming the file and the field.
std::shared_ptr<const eng::AnimatorController> Controller(const std::string& name);
// An animator with that controller on `go`.
eng::Animator* AddAnimator(eng::GameObject* go, const std::string& controller);

// Calls (target->*fn)() on click while the target lives.
template <class T>
void OnClick(eng::Button* button, T* target, void (T::*fn)()) {
  eng::Ref<T> ref(target);
  button->onClick().AddListener([ref, fn] {
    if (T* t = ref.Get()) (t->*fn)();
  });
}

// A dark card in the middle of the screen with a title; returns the card.
eng::RectTransform* Card(eng::Transform* panel, const std::string& title, ui::Box box);

inline const eng::Color kGreen{0.25f, 0.75f, 0.35f, 1};
inline const eng::Color kBlue{0.2f, 0.5f, 0.9f, 1};
inline const eng::Color kOrange{0.95f, 0.6f, 0.15f, 1};
inline const eng::Color kGold{1.0f, 0.85f, 0.2f, 1};
inline const eng::Color kShade{0, 0, 0, 0.55f};

}  // namespace gs::content::panels

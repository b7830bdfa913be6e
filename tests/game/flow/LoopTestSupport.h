#pragma once
// The real game from start-up to the main screen, driven as a player would: taps at buttons'
// screen rectangles through the injected pointer.
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameHost.h"
#include "content/prefabs/RegisterContent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AccountAccess.h"
#include "game/flow/MainUI.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/screens/CoursePanel.h"
#include "tests/support/TestWorld.h"

namespace gs::test {

class LoopWorld {
 public:
  // `sound`: a sound device (the recording or the offline one), so tests can read what was played.
  explicit LoopWorld(uint64_t seed = 1, const std::filesystem::path& disk = {},
                     std::unique_ptr<eng::audio::AudioDevice> sound = nullptr)
      : mWorld(seed, disk) {
    app::InstallCoreServices(mWorld.engine());
    if (sound) eng::AudioSystem::InstallWithDevice(mWorld.engine(), std::move(sound));
    content::RegisterAll();
    eng::SceneManager::LoadScene("StartUp");
    mReady = RunUntil([] { return MainUI::mInstance && MainUI::mInstance->mStartUpFinished; }, 20);
  }

  bool ready() const { return mReady; }
  TestWorld& world() { return mWorld; }
  MainUI& ui() { return *MainUI::mInstance; }

  template <class Pred>
  bool RunUntil(Pred pred, double seconds) {
    return mWorld.engine().RunUntil(pred, static_cast<int>(seconds * 30));
  }

  // Whether the topmost element at the button's centre is the button (or a child of it).
  static bool Reachable(eng::Button* button, eng::Vec2* at = nullptr) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return false;
    const eng::Vec4 r = eng::RectTransform::Of(button->gameObject())->GetScreenRect();
    const eng::Vec2 centre(r.x + r.z / 2, r.y + r.w / 2);
    if (at) *at = centre;
    for (eng::GameObject* hit = eng::EventSystem::RaycastTop(centre); hit;) {
      if (hit == button->gameObject()) return true;
      eng::Transform* parent = hit->transform()->parent();
      hit = parent ? parent->gameObject() : nullptr;
    }
    return false;
  }

  // Taps the button's centre and runs the press and release frames; false when it cannot be
  // reached (hidden, disabled or covered).
  bool Tap(eng::Button* button) {
    eng::Vec2 at;
    if (!Reachable(button, &at)) return false;
    eng::InputInjector::Tap(at);
    mWorld.Frames(2);
    return true;
  }
  bool Tap(eng::GameObject* button_object) {
    return button_object && Tap(button_object->GetComponent<eng::Button>());
  }

  // Puts the tutorial of a new account away, for tests of what comes after it.
  void PutTutorialAway() {
    if (CoursePanel* course = ui().mCoursePanel.Get()) course->HidePanel();
    account::Set("Account.CourceShow", "1");
  }

  // Claims the new team card of the weekly six-star reward that every first start shows, and
  // waits until the card has gone.
  bool ClaimCard() {
    GetTeamPanel* card = ui().mGetTeamPanel.Get();
    if (!card) return false;
    eng::Button* claim = card->mClaimButton ? card->mClaimButton->GetComponent<eng::Button>() : nullptr;
    return RunUntil([claim] { return Reachable(claim); }, 3) && Tap(claim) &&
           RunUntil([card] { return !card->isShowing(); }, 3);
  }

 private:
  TestWorld mWorld;
  bool mReady = false;
};

}  // namespace gs::test

/*
 * Shows the settings panel and flips its two switches. A tap reads the current state, sets the
 * opposite on the live manager, writes it to the account and then repaints from the same readers.
 * The managers are the first source of the state, with the saved text as the fallback.
 */
#include "game/screens/SettingPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VibrateManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/DeveloperMode.h"
#include "game/rewards/MainUIHub.h"
#include "game/screens/PanelShow.h"
#include "game/services/AdManager.h"
#include "game/services/AttributionManager.h"

namespace gs {

namespace {
// The spelling must match the "True" that AudioOn and VibrateOn compare with, or a saved switch
// would read back as off.
const char* Flag(bool on) { return on ? "True" : "False"; }
// The saved value counts only while there is no manager; an account without the key reads as on.
bool AudioOn() {
  return AudioManager::mInstance ? AudioManager::mInstance->mIsAudioOn
                                 : account::GetString(key::kAudioOn, "True") == "True";
}
bool VibrateOn() {
  return VibrateManager::mInstance ? VibrateManager::mInstance->mIsVibrateOn
                                   : account::GetString(key::kVibrateOn, "True") == "True";
}
}  // namespace

void SettingPanel::ShowPanel() {
  panel_show::Show(this, mAnimator.Get(), [this] { OnHideFinish(); });
  UpdateFaces();
  if (eng::Text* t = mVersion.Get()) {
    const AttributionManager* a = AttributionManager::mInstance;
    t->SetText(a ? a->version + "." + a->svncode : std::string());
  }
}

void SettingPanel::HidePanel() {
  panel_show::Hide(this, mAnimator.Get(), [this] { OnHideFinish(); });
}
void SettingPanel::OnHideFinish() { gameObject()->SetActive(false); }
bool SettingPanel::isShowing() const { return gameObject()->activeSelf(); }

void SettingPanel::UpdateFaces() {
  const UiFace& audio = AudioOn() ? mAudioOnSprite : mAudioOffSprite;
  const UiFace& vibrate = VibrateOn() ? mVibrateOnSprite : mVibrateOffSprite;
  mAudioFace = audio.name;
  mVibrateFace = vibrate.name;
  if (eng::Image* i = mAudioIcon.Get()) i->SetColor(audio.color);
  if (eng::Image* i = mVibrateIcon.Get()) i->SetColor(vibrate.color);
  if (eng::Text* t = mAudioText.Get()) t->SetText(AudioOn() ? "Sound: ON" : "Sound: OFF");
  if (eng::Text* t = mVibrateText.Get()) t->SetText(VibrateOn() ? "Vibration: ON" : "Vibration: OFF");
}

// One switch governs both sound effects and music, so both keys are written with the same value.
void SettingPanel::OnClickSound() {
  const bool on = !AudioOn();
  if (AudioManager* am = AudioManager::mInstance) {
    am->SetAudioOn(on);
    am->SetBGMOn(on);
  }
  account::Set(key::kAudioOn, Flag(on));
  account::Set(key::kBGMOn, Flag(on));
  account::Save();
  // Comes after the manager and account writes because the faces are read back from them.
  UpdateFaces();
}

void SettingPanel::OnClickVibrate() {
  const bool on = !VibrateOn();
  if (VibrateManager* vm = VibrateManager::mInstance) vm->SetVibrateOn(on);
  account::Set(key::kVibrateOn, Flag(on));
  account::Save();
  UpdateFaces();
}

// Counts quick taps on unscaled time, so a changed time scale does not alter the 0.3 second
// window. The first tap of a run sets the count to 0, the second makes it 1, and the eleventh
// makes it 10, which passes kTestViewTaps (9). A slower tap starts again at 0.
void SettingPanel::OnClickADTest() {
  const float now = eng::Time::unscaledTime();
  if (now - mLastClickTime <= kQuickTapSeconds)
    ++mClickCount;
  else
    mClickCount = 0;
  mLastClickTime = now;
  if (mClickCount > kTestViewTaps)
    if (AdManager* ads = AdManager::mInstance) ads->ShowTestSuite();
  // The developer read-out comes up only in a developer build of the run.
  if (MainUIHub* ui = MainUIHub::Current())
    if (eng::Text* read_out = ui->mText.Get()) read_out->gameObject()->SetActive(developer::Enabled());
}

}  // namespace gs

/*
 * Passes requested impacts on to the device while vibration is switched on. The static calls reach
 * the latest instance, whose light and medium methods check the switch, then their own cooldown in
 * game seconds; heavy impacts have no cooldown.
 */
#include "game/audio/VibrateManager.h"

#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/FlagText.h"

namespace gs {

VibrateManager* VibrateManager::mInstance = nullptr;
VibrateManager::VibrateManager() { mInstance = this; }
VibrateManager::~VibrateManager() {
  // A newer instance may already have registered itself; it must stay reachable.
  if (mInstance == this) mInstance = nullptr;
}

void VibrateManager::Awake() { eng::Haptics::Init(); }
void VibrateManager::OnDestroy() { eng::Haptics::Release(); }

// A cooldown that has just run out counts as run out, whatever the clock's rounding.
constexpr float kClockSlack = 1e-4f;

void VibrateManager::VibrateLight() {
  if (!mIsVibrateOn) return;
  const float now = eng::Time::time();
  // A refused call leaves the stored time alone, so steady hits still get through. With the last
  // impact at 1.0 and a cooldown of 0.2, a call at 1.19995 passes thanks to the slack.
  if (now - mLastLightVibrateTime + kClockSlack < mLightCD) return;
  mLastLightVibrateTime = now;
  eng::Haptics::Light();
}

void VibrateManager::VibrateMedium() {
  if (!mIsVibrateOn) return;
  const float now = eng::Time::time();
  if (now - mLastMediumVibrateTime + kClockSlack < mMediumCD) return;
  mLastMediumVibrateTime = now;
  eng::Haptics::Medium();
}

void VibrateManager::VibrateHeavy() {
  if (mIsVibrateOn) eng::Haptics::Heavy();
}

void VibrateManager::UpdateVibrateSetting() {
  mIsVibrateOn = flag_text::Read(account::GetString(key::kVibrateOn, "True")).value_or(true);
}

void VibrateManager::Light() {
  if (mInstance) mInstance->VibrateLight();
}
void VibrateManager::Medium() {
  if (mInstance) mInstance->VibrateMedium();
}

}  // namespace gs

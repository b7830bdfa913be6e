#pragma once
// Short haptic impacts in battle: light when an enemy unit is hit, medium when a heavy blow lands.
// Each weight has its own cooldown, so a burst of hits gives at most one impact per cooldown. The
// engine's haptics is the device (in the window an impact shakes the drawn view).
#include "engine/core/Component.h"

namespace gs {

class VibrateManager : public eng::Component {
 public:
  static VibrateManager* mInstance;
  VibrateManager();
  ~VibrateManager() override;
  bool WantsUpdates() const override { return false; }

  bool mIsVibrateOn = true;
  float mLightCD = 0.2f;
  float mLastLightVibrateTime = 0;  // game seconds
  float mMediumCD = 0.5f;
  float mLastMediumVibrateTime = 0;

  void Awake() override;      // sets the haptics up
  void OnDestroy() override;  // and releases them

  void VibrateLight();
  void VibrateMedium();
  void VibrateHeavy();
  // Reads Account.VibrateOn (start-up, after the save has been loaded).
  void UpdateVibrateSetting();
  // The settings switch.
  void SetVibrateOn(bool is_on) { mIsVibrateOn = is_on; }

  // On the manager in use; nothing without one.
  static void Light();
  static void Medium();
};

}  // namespace gs

// Vibration cooldowns on the virtual clock, counted by the engine's haptics.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "game/audio/VibrateManager.h"
#include "tests/support/TestWorld.h"

using namespace gs;

namespace {
// The counts belong to eng::Haptics and not to this world, so both ends clear them: impacts from
// one test would otherwise show up in the next one's totals.
struct VibrateWorld {
  VibrateWorld() {
    eng::Haptics::SetEnabled(true);
    eng::Haptics::ResetCounts();
    vibrate = eng::GameObject::Create("Vibrate")->AddComponent<VibrateManager>();
  }
  ~VibrateWorld() { eng::Haptics::ResetCounts(); }
  // Runs frames until the game clock has reached `t`.
  void At(float t) {
    while (eng::Time::time() + 1e-6f < t) world.Frames(1);
  }
  eng::HapticCounts Counts() const { return eng::Haptics::Counts(); }
  // Members are built before the constructor's body runs, so the world is already up when the body
  // creates the game object.
  gs::test::TestWorld world;
  VibrateManager* vibrate = nullptr;
};
}  // namespace

TEST(VibrateManager, ABurstOfHitsGivesOneLightImpactPerCooldown) {
  VibrateWorld w;
  // The last-impact times start at 0, so a full second goes by first; otherwise the first hit
  // could fall inside a cooldown counted from time 0.
  w.At(1.0f);
  const float first = eng::Time::time();
  for (int i = 0; i < 10; ++i) {  // ten hits within 0.15 s
    w.vibrate->VibrateLight();
    // Frames pass after i = 2, 5 and 8, so the ten hits fall on four different frames and the
    // cooldown is tested across time, not just within one frame.
    if (i % 3 == 2) w.world.Frames(1);
  }
  ASSERT_LT(eng::Time::time() - first, 0.15f);
  EXPECT_EQ(w.Counts().light, 1u);
  w.At(first + 0.2f);
  w.vibrate->VibrateLight();
  EXPECT_EQ(w.Counts().light, 2u);
}

TEST(VibrateManager, EachWeightKeepsItsOwnTime) {
  VibrateWorld w;
  w.At(1.0f);
  w.vibrate->VibrateMedium();
  w.vibrate->VibrateLight();
  w.world.Frames(1);
  w.vibrate->VibrateMedium();  // inside the medium cooldown
  // A quarter second after the first pair, light (0.2 s) is free again while medium (0.5 s) is
  // not.
  w.At(1.25f);
  w.vibrate->VibrateLight();  // the medium one did not hold this back
  w.vibrate->VibrateMedium();
  EXPECT_EQ(w.Counts(), (eng::HapticCounts{.light = 2, .medium = 1}));
  // Half a second after the first medium impact it fires again: the two refused calls in between
  // did not restart its cooldown.
  w.At(1.5f);
  w.vibrate->VibrateMedium();
  w.vibrate->VibrateHeavy();
  w.vibrate->VibrateHeavy();  // no cooldown
  EXPECT_EQ(w.Counts(), (eng::HapticCounts{.light = 2, .medium = 2, .heavy = 2}));
}

TEST(VibrateManager, SwitchedOffGivesNothingAndKeepsTheTimes) {
  VibrateWorld w;
  w.At(1.0f);
  w.vibrate->SetVibrateOn(false);
  w.vibrate->VibrateLight();
  w.vibrate->VibrateMedium();
  w.vibrate->VibrateHeavy();
  EXPECT_EQ(w.Counts().total(), 0u);
  // Refused calls leave no time behind, so the light impact right after switching on is not held
  // back by them.
  EXPECT_EQ(w.vibrate->mLastLightVibrateTime, 0);
  EXPECT_EQ(w.vibrate->mLastMediumVibrateTime, 0);
  w.vibrate->SetVibrateOn(true);
  w.vibrate->VibrateLight();
  EXPECT_EQ(w.Counts().light, 1u);
}

TEST(VibrateManager, RightAfterStartUpTheFirstImpactsWaitForTheirCooldowns) {
  VibrateWorld w;
  struct Step {
    float at;
    uint64_t light, medium;
  };
  // The totals add up over the steps. Light fires at 0.2 and again at 0.4, since reaching the
  // cooldown exactly is enough; at 0.5 only 0.1 s has passed since then, so just the first medium
  // impact is added.
  const Step steps[] = {{0.0f, 0, 0}, {0.1f, 0, 0}, {0.2f, 1, 0}, {0.4f, 2, 0}, {0.5f, 2, 1}};
  for (const Step& s : steps) {
    w.At(s.at);
    w.vibrate->VibrateLight();
    w.vibrate->VibrateMedium();
    EXPECT_EQ(w.Counts().light, s.light) << "at " << s.at;
    EXPECT_EQ(w.Counts().medium, s.medium) << "at " << s.at;
  }
}

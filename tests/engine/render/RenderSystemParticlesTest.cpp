// CPU particle systems: bursts, rates, trails, their end, and repeatable randomness.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

// A one-second effect of 50 particles: 30 at the start and 20 at half time. With lifetimes of at
// most 0.8 s, the last ones are gone soon after 1.3 s.
ParticleSettings Firework() {
  ParticleSettings s;
  s.duration = 1;
  s.bursts = {{0, 30}, {0.5f, 20}};
  s.startLifetime = {0.4f, 0.8f};
  s.startSpeed = {3, 6};
  s.coneAngle = 180;
  s.gravityModifier = 0.5f;
  s.sizeOverLifeEnd = 0;
  s.colorOverLife.keys = {{0, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}};
  return s;
}

// Needs a live TestWorld, which each test creates first. The seed is set before anything is
// emitted, so the whole run depends on it.
ParticleSystem* MakeSystem(const ParticleSettings& settings, uint64_t seed) {
  auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>(settings);
  ps->SetSeed(seed);
  return ps;
}

}  // namespace

TEST(RenderSystemParticles, SameSeedSameParticlesOtherSeedOthers) {
  gs::test::TestWorld world;
  ParticleSystem* a = MakeSystem(Firework(), 7);
  ParticleSystem* b = MakeSystem(Firework(), 7);
  ParticleSystem* c = MakeSystem(Firework(), 8);
  for (ParticleSystem* ps : {a, b, c}) ps->Play();
  world.Frames(10);
  // Has to hold before the loop, which reads b's particles by a's index.
  ASSERT_EQ(a->particleCount(), b->particleCount());
  ASSERT_GT(a->particleCount(), 0);
  bool differs = false;
  for (int i = 0; i < a->particleCount(); ++i) {
    EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    EXPECT_EQ(a->particles()[i].lifetime, b->particles()[i].lifetime);
    differs = differs || a->particles()[i].position != c->particles()[i].position;
  }
  EXPECT_TRUE(differs);
}

TEST(RenderSystemParticles, BurstsFireOnceAtTheirTimesAndTheSystemEnds) {
  gs::test::TestWorld world;
  ParticleSystem* ps = MakeSystem(Firework(), 3);
  ps->Play();
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 30);
  ps->Simulate(0.3f);  // t = 0.4: the first burst is still out (lifetimes 0.4..0.8 from t 0.1)
  EXPECT_LE(ps->particleCount(), 30);
  // This step goes from 0.4 to 0.55 and so crosses the burst at 0.5. Survivors of the first burst
  // may still be out, hence at least 20 and not exactly 20.
  ps->Simulate(0.15f);  // t = 0.55: the second burst
  EXPECT_GE(ps->particleCount(), 20);
  EXPECT_TRUE(ps->isPlaying());
  for (int i = 0; i < 20; ++i) ps->Simulate(0.1f);  // well past the cycle and every lifetime
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_FALSE(ps->isPlaying());
}

// Fractions carry over between steps: 26.5 per second gives 2.65 per step and 26 after ten, where
// rounding down each step would give 20.
TEST(RenderSystemParticles, RatesCapsTrailsAndStop) {
  gs::test::TestWorld world;
  struct Case {
    const char* what;
    float rate, perUnit, move;  // move: world units the emitter travels per step
    int cap;
    int expected;
  };
  // Ten steps of 0.1 s with lifetimes far longer than the run.
  for (const Case& c : {Case{"rate over time", 26.5f, 0, 0, 256, 26}, Case{"capped", 26.5f, 0, 0, 10, 10},
                        Case{"trail over distance", 0, 4, 0.5f, 256, 18}}) {
    ParticleSettings s;
    s.duration = 5;
    s.rateOverTime = c.rate;
    s.rateOverDistance = c.perUnit;
    s.maxParticles = c.cap;
    s.startLifetime = {10, 10};
    ParticleSystem* ps = MakeSystem(s, 1);
    ps->Play();
    for (int i = 0; i < 10; ++i) {
      ps->Simulate(0.1f);
      // Moving after Simulate means the first step sees no travel. The other nine each see 0.5
      // units at 4 per unit, so 9 x 2 = 18 particles.
      ps->transform()->SetPosition(ps->transform()->position() + Vec3(c.move, 0, 0));
    }
    EXPECT_EQ(ps->particleCount(), c.expected) << c.what;
    ps->Stop();
    // The tenth move is still pending here, so an unchanged count also shows that a stopped system
    // leaves no trail.
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), c.expected) << c.what << ": stopping keeps the particles out";
    EXPECT_FALSE(ps->isPlaying()) << c.what;
    // Passing true removes the live particles at once, without another Simulate.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0) << c.what;
  }
}

TEST(RenderSystemParticles, ParticlesAreDrawnAsInstancesOfTheSystemsLayer) {
  gs::test::TestWorld world;
  RenderSystem* render = RenderSystem::Install(world.engine(), gfx::BackendKind::Null);
  GameObject::Create("Camera")->AddComponent<Camera>()->SetCullingMask(1u);  // the default layer only
  ParticleSystem* seen = MakeSystem(Firework(), 1);
  ParticleSystem* unseen = MakeSystem(Firework(), 2);
  // Layer 5 is bit 5, which the camera's mask of 1 does not include, so only 12 of the 24
  // particles are drawn.
  unseen->gameObject()->SetLayer(5);
  seen->Emit(12);
  unseen->Emit(12);
  world.Frames(1);
  EXPECT_EQ(render->Stats().instances, 12u);
  // Screen is reached through static calls, so its state could otherwise carry over into later
  // tests.
  Screen::ResetToDefaults();
}

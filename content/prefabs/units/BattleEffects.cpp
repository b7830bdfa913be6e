/*
 * Builds the battle's effects tree: pooled projectiles and death marks under "Pools", particle
 * bursts under "Bursts", all handed to one EffectManager. Each pool gets a ready template and a
 * function that builds further copies. The bursts start from two base looks, fast sparks and short
 * swelling flashes, and each effect changes only the fields in which it differs. The pools are
 * released once all are set up, and the chapter check runs last, when every burst list is filled.
 */
#include "content/prefabs/units/BattleEffects.h"

#include <string>

#include "content/prefabs/Primitives.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/ColorManager.h"
#include "game/presentation/EffectManager.h"

namespace gs::content {

namespace {

using eng::Color;
using eng::PrimitiveMesh;
using eng::Vec3;
using Kind = eng::gfx::MaterialKind;

// Fields not set here, such as mesh, gravity and lifetime, keep the defaults of ParticleBurstLook.
// Callers adjust the returned copy before passing it to AddBurst, so one effect's changes never
// reach another.
ParticleBurstLook Sparks(Color a, Color b) {
  ParticleBurstLook l;
  l.mColor = a;
  l.mColorAlt = b;
  // Big enough to read at the fight camera (a metre is some 60 px there).
  l.mSizeMin = 0.09f;
  l.mSizeMax = 0.18f;
  l.mSpeedMin = 2.0f;
  l.mSpeedMax = 4.0f;
  l.mCapacity = 40;
  return l;
}

// Nearly still spheres that live 0.12 to 0.2 s. The size range runs from 80 % of `size` up to
// `size`, so 0.45 gives 0.36 to 0.45. A caller that raises only mLifeMax keeps the short minimum,
// which spreads the lifetimes widely.
ParticleBurstLook Flash(Color a, Color b, float size, int capacity) {
  ParticleBurstLook l;
  l.mMesh = PrimitiveMesh::Sphere;
  l.mColor = a;
  l.mColorAlt = b;
  l.mSizeMin = size * 0.8f;
  l.mSizeMax = size;
  l.mSpeedMin = 0.1f;
  l.mSpeedMax = 0.4f;
  l.mUpward = 0.2f;
  l.mGravity = 0;
  l.mLifeMin = 0.12f;
  l.mLifeMax = 0.2f;
  l.mGrowth = 3.0f;
  l.mCapacity = capacity;
  return l;
}

// Hit sparks per 80-level band: grass, desert, snow, lava, neon.
void MeleeVariant(BurstList& list, eng::Transform* parent, const char* name, Color a, Color b) {
  // Both bursts carry the same name. The flash is near white and takes the sparks' first colour as
  // its second, so the two look like one hit.
  list.push_back(AddBurst(parent, name, Sparks(a, b)));
  list.push_back(AddBurst(parent, name, Flash({1, 1, 0.9f, 0.95f}, a, 0.45f, 20)));
}

}  // namespace

// The arrow points along +z: cylinder and cones are turned 90 degrees about x, which lays their y
// length along z, with the tip at 0.38 and the feathers at -0.3. The parts hang under a child of
// their own, kept in mArrawTransform, so the figure can be turned apart from the root.
ArcherArrow* BuildArrow(eng::Transform* parent, bool chapter2) {
  eng::GameObject* go = eng::GameObject::Create(chapter2 ? "arrow_02" : "arrow", parent);
  auto* arrow = go->AddComponent<ArcherArrow>();
  eng::GameObject* visual = eng::GameObject::Create("arrow_visual", go->transform());
  arrow->mArrawTransform = visual->transform();
  eng::Transform* v = visual->transform();
  AddPrimitive(v, PrimitiveMesh::Cylinder, Vec3(0), Vec3(0.035f, 0.33f, 0.035f), {0.55f, 0.36f, 0.18f, 1},
               Kind::Lit, Vec3(90, 0, 0));
  if (chapter2) {
    // Desert raiders shoot burning arrows.
    AddPrimitive(v, PrimitiveMesh::Cone, Vec3(0, 0, 0.38f), Vec3(0.09f, 0.16f, 0.09f), {1, 0.45f, 0.1f, 1},
                 Kind::Unlit, Vec3(90, 0, 0));
    AddPrimitive(v, PrimitiveMesh::Sphere, Vec3(0, 0, 0.34f), Vec3(0.14f), {1, 0.75f, 0.2f, 0.6f},
                 Kind::Unlit);
  } else {
    AddPrimitive(v, PrimitiveMesh::Cone, Vec3(0, 0, 0.38f), Vec3(0.08f, 0.14f, 0.08f),
                 {0.82f, 0.84f, 0.88f, 1}, Kind::Lit, Vec3(90, 0, 0));
  }
  // Two thin plates at the same spot, one upright and one flat, cross to form the feathers.
  AddPrimitive(v, PrimitiveMesh::Box, Vec3(0, 0, -0.3f), Vec3(0.01f, 0.09f, 0.12f), {0.95f, 0.95f, 0.92f, 1},
               Kind::Flat);
  AddPrimitive(v, PrimitiveMesh::Box, Vec3(0, 0, -0.3f), Vec3(0.09f, 0.01f, 0.12f), {0.95f, 0.95f, 0.92f, 1},
               Kind::Flat);
  // Templates and copies alike start inactive, so nothing shows until a projectile is taken into
  // use.
  go->SetActive(false);
  return arrow;
}

BomberBomb* BuildBomb(eng::Transform* parent) {
  // Sized for the throw scale (6 for bombers, 16 for the champion).
  eng::GameObject* go = eng::GameObject::Create("bomb", parent);
  auto* bomb = go->AddComponent<BomberBomb>();
  // At throw scale 6 the ball's 0.06 becomes 0.36, and at 16 it becomes 0.96. Fuse and spark are
  // offset in the same small units and grow along with it.
  AddPrimitive(go->transform(), PrimitiveMesh::Sphere, Vec3(0), Vec3(0.06f), {0.13f, 0.13f, 0.15f, 1});
  AddPrimitive(go->transform(), PrimitiveMesh::Cylinder, Vec3(0, 0.035f, 0), Vec3(0.008f, 0.01f, 0.008f),
               {0.6f, 0.5f, 0.3f, 1});
  AddPrimitive(go->transform(), PrimitiveMesh::Sphere, Vec3(0, 0.048f, 0), Vec3(0.014f), {1, 0.7f, 0.2f, 1},
               Kind::Unlit);
  go->SetActive(false);
  return bomb;
}

MagicBall* BuildMagicBall(eng::Transform* parent) {
  // Sized for the throw scale (3 for mages, 7 for the champion).
  eng::GameObject* go = eng::GameObject::Create("magic_ball", parent);
  auto* ball = go->AddComponent<MagicBall>();
  // A solid core inside a fainter shell: at scale 3 they measure 0.3 and 0.48, at scale 7 they
  // measure 0.7 and 1.12.
  AddPrimitive(go->transform(), PrimitiveMesh::Sphere, Vec3(0), Vec3(0.1f), {0.8f, 0.5f, 1, 1}, Kind::Unlit);
  AddPrimitive(go->transform(), PrimitiveMesh::Sphere, Vec3(0), Vec3(0.16f), {0.6f, 0.85f, 1, 0.35f},
               Kind::Unlit);
  go->SetActive(false);
  return ball;
}

DeadDot* BuildDeadDot(eng::Transform* parent) {
  eng::GameObject* go = eng::GameObject::Create("dead_dot", parent);
  auto* dot = go->AddComponent<DeadDot>();
  // A disc almost without height, so it reads as a mark on the ground. Its renderer is kept on the
  // component for later access.
  dot->mRenderer = AddPrimitive(go->transform(), PrimitiveMesh::Cylinder, Vec3(0), Vec3(0.6f, 0.005f, 0.6f),
                                {0.3f, 0.3f, 0.3f, 0.85f}, Kind::Flat);
  go->SetActive(false);
  return dot;
}

eng::GameObject* BuildBattleEffects(eng::Transform* parent) {
  eng::GameObject* root = eng::GameObject::Create("Effects", parent);
  root->AddComponent<ColorManager>();
  auto* fx = root->AddComponent<EffectManager>();
  eng::Transform* t = root->transform();

  // Pools: template first, then filled to the between-battle size.
  eng::Transform* pools = eng::GameObject::Create("Pools", t)->transform();
  // The lambda fixes the chapter flag, because the pool's builder takes only a parent. The bomb,
  // ball and dot builders already have that form and are passed directly.
  fx->mArcherArrowList.Init(
      BuildArrow(pools, false), [](eng::Transform* p) { return BuildArrow(p, false); }, 1,
      EffectManager::kArrowCap, EffectManager::kArrowReset);
  fx->mArcherArrowChapter2List.Init(
      BuildArrow(pools, true), [](eng::Transform* p) { return BuildArrow(p, true); }, 1,
      EffectManager::kArrowCap, EffectManager::kArrowReset);
  fx->mBomberBombList.Init(BuildBomb(pools), BuildBomb, 1, EffectManager::kBombCap,
                           EffectManager::kBombReset);
  fx->mMagicBallList.Init(BuildMagicBall(pools), BuildMagicBall, 1, EffectManager::kMagicCap,
                          EffectManager::kMagicReset);
  fx->mDeadDotList.Init(BuildDeadDot(pools), BuildDeadDot, 0, 0, EffectManager::kDeadDotReset);
  // Needs all five pools initialised, so a new pool belongs above this call.
  fx->ReleaseBattle();

  // Particle bursts.
  eng::Transform* bursts = eng::GameObject::Create("Bursts", t)->transform();
  // Each call appends two bursts to its band's list, ten in all. The bands differ only in their
  // colours.
  MeleeVariant(fx->mMeleeParticle, bursts, "melee_01", {1, 0.85f, 0.3f, 1}, {1, 0.55f, 0.15f, 1});
  MeleeVariant(fx->mMeleeParticle_02, bursts, "melee_02", {0.95f, 0.75f, 0.45f, 1}, {0.85f, 0.55f, 0.3f, 1});
  MeleeVariant(fx->mMeleeParticle_03, bursts, "melee_03", {0.8f, 0.95f, 1, 1}, {0.5f, 0.75f, 1, 1});
  MeleeVariant(fx->mMeleeParticle_04, bursts, "melee_04", {1, 0.4f, 0.1f, 1}, {1, 0.15f, 0.05f, 1});
  MeleeVariant(fx->mMeleeParticle_05, bursts, "melee_05", {1, 0.3f, 0.9f, 1}, {0.3f, 1, 1, 1});

  {
    // Faster and longer than a plain flash: speeds of 0.8 to 2 and lives of 0.12 to 0.4 s, with
    // half the growth.
    ParticleBurstLook fire = Flash({1, 0.6f, 0.15f, 1}, {1, 0.3f, 0.05f, 1}, 0.75f, 30);
    fire.mSpeedMin = 0.8f;
    fire.mSpeedMax = 2.0f;
    fire.mLifeMax = 0.4f;
    fire.mGrowth = 1.5f;
    ParticleBurstLook smoke = Flash({0.35f, 0.33f, 0.32f, 0.7f}, {0.2f, 0.2f, 0.2f, 0.6f}, 0.9f, 10);
    // The shortest smoke life, 0.5 s, is above the fire's longest, 0.4 s, so smoke remains after
    // the flames are gone.
    smoke.mLifeMin = 0.5f;
    smoke.mLifeMax = 0.8f;
    smoke.mGrowth = 1.0f;
    ParticleBurstLook debris = Sparks({0.2f, 0.18f, 0.16f, 1}, {0.4f, 0.3f, 0.2f, 1});
    // Only the top speed is raised, so pieces leave at anything from 2 to 6 and spread unevenly.
    debris.mSpeedMax = 6;
    debris.mUpward = 3;
    debris.mCapacity = 24;
    fx->mBombExplosion = {
        AddBurst(bursts, "bomb_fire", fire),
        AddBurst(bursts, "bomb_flash", Flash({1, 1, 0.85f, 0.9f}, {1, 0.9f, 0.6f, 0.9f}, 1.6f, 10)),
        AddBurst(bursts, "bomb_smoke", smoke), AddBurst(bursts, "bomb_debris", debris)};
  }
  {
    ParticleBurstLook glitter = Sparks({0.8f, 0.5f, 1, 1}, {0.4f, 0.9f, 1, 1});
    glitter.mMesh = PrimitiveMesh::Sphere;
    glitter.mGravity = -2;
    glitter.mLifeMax = 0.7f;
    // With no upward push and a higher speed than other flashes, these spheres travel outward
    // instead of swelling in place.
    ParticleBurstLook ring = Flash({0.6f, 0.3f, 1, 0.6f}, {0.3f, 0.6f, 1, 0.6f}, 0.5f, 20);
    ring.mSpeedMin = 1.5f;
    ring.mSpeedMax = 2.5f;
    ring.mUpward = 0;
    fx->mMagicExplosion = {
        AddBurst(bursts, "magic_flash", Flash({0.75f, 0.3f, 1, 0.6f}, {0.45f, 0.25f, 1, 0.6f}, 0.9f, 10)),
        AddBurst(bursts, "magic_glitter", glitter), AddBurst(bursts, "magic_ring", ring)};
  }
  {
    ParticleBurstLook rise = Sparks({1, 0.9f, 0.35f, 1}, {1, 1, 0.8f, 1});
    // The sign is opposite to that of the magic glitter and the firework, so these sparks drift
    // the other way.
    rise.mGravity = 2;
    rise.mSpeedMin = 0.5f;
    rise.mSpeedMax = 1.5f;
    rise.mLifeMax = 0.8f;
    rise.mCapacity = 60;
    fx->mPerfectRobot = {
        AddBurst(bursts, "perfect_flash", Flash({1, 0.95f, 0.5f, 1}, {1, 0.8f, 0.2f, 1}, 0.6f, 10)),
        AddBurst(bursts, "perfect_rise", rise)};
  }
  {
    // Starts from the default look, not from Sparks or Flash, so changes to those two leave the
    // coins alone.
    ParticleBurstLook coins;
    coins.mMesh = PrimitiveMesh::Cylinder;
    coins.mColor = {1, 0.82f, 0.2f, 1};
    coins.mColorAlt = {0.9f, 0.65f, 0.1f, 1};
    coins.mMaterial = Kind::Lit;
    coins.mSizeMin = 0.24f;
    coins.mSizeMax = 0.32f;
    coins.mSpeedMin = 1.0f;
    coins.mSpeedMax = 2.0f;
    coins.mUpward = 3.0f;
    coins.mLifeMin = 0.6f;
    coins.mLifeMax = 0.8f;
    coins.mCapacity = 30;
    // Squashes the cylinder to 12 % of its size along y, which makes it a coin.
    coins.mAspect = {1, 0.12f, 1};
    fx->mGetScore = {
        AddBurst(bursts, "score_flash", Flash({1, 0.95f, 0.6f, 1}, {1, 0.85f, 0.3f, 1}, 0.7f, 10)),
        AddBurst(bursts, "score_coins", coins)};
    // Index 1 is the coin burst. Reordering the list above would point this at the flash, so the
    // two must change together.
    fx->mGetScoreRenderer = fx->mGetScore[1];
    // Gold coins in the first three chapters, crystal coins in lava and neon.
    fx->mGetScoreChapter = {{{1, 0.82f, 0.2f, 1}, Kind::Lit}, {{0.45f, 0.95f, 1, 1}, Kind::Unlit}};
  }
  {
    ParticleBurstLook bits = Sparks({0.5f, 0.52f, 0.55f, 1}, {0.25f, 0.25f, 0.28f, 1});
    bits.mCapacity = 40;
    // The smoke here keeps the flash's life of at most 0.2 s, much shorter than the bomb's, so
    // wrecks do not cloud the field when many units fall.
    fx->mDeathParticleList = {
        AddBurst(bursts, "death_flash", Flash({1, 0.9f, 0.7f, 1}, {1, 0.6f, 0.3f, 1}, 0.85f, 24)),
        AddBurst(bursts, "death_bits", bits),
        AddBurst(bursts, "death_smoke",
                 Flash({0.2f, 0.2f, 0.22f, 0.75f}, {0.4f, 0.4f, 0.42f, 0.6f}, 0.8f, 20))};
  }
  {
    ParticleBurstLook dust = Flash({0.85f, 0.82f, 0.75f, 0.6f}, {0.7f, 0.68f, 0.62f, 0.5f}, 0.35f, 16);
    // Pushed out sideways with no lift, so the dust stays low around a landing team.
    dust.mSpeedMin = 1.5f;
    dust.mSpeedMax = 2.5f;
    dust.mUpward = 0;
    dust.mLifeMin = 0.3f;
    dust.mLifeMax = 0.5f;
    fx->mTeamShowUpParticle = AddBurst(bursts, "team_show_up", dust);
    ParticleBurstLook wreck = Sparks({0.35f, 0.3f, 0.3f, 1}, {1, 0.5f, 0.1f, 1});
    // Pieces are up to twice the size of ordinary sparks and fly at 2 to 7, so the end of a boss
    // outweighs a normal death.
    wreck.mSizeMin = 0.15f;
    wreck.mSizeMax = 0.35f;
    wreck.mSpeedMax = 7;
    wreck.mUpward = 4;
    wreck.mLifeMax = 1.0f;
    fx->mBossDieParticle = AddBurst(bursts, "boss_die", wreck);
    ParticleBurstLook fire = Sparks({1, 0.3f, 0.4f, 1}, {0.3f, 0.8f, 1, 1});
    fire.mMesh = PrimitiveMesh::Sphere;
    fire.mSpeedMin = 3;
    fire.mSpeedMax = 5;
    fire.mGravity = -3;
    fire.mLifeMin = 0.8f;
    fire.mLifeMax = 1.2f;
    fire.mCapacity = 48;
    fx->mFirwork = AddBurst(bursts, "firework", fire);
    // Three launch points for the single firework burst: two at the sides 6 m up, and one in the
    // middle, higher and at a different depth.
    fx->mFirworkPoint = {Vec3(-4, 6, -6), Vec3(0, 7.5f, -3), Vec3(4, 6, -6)};
  }
  fx->CheckChapter();
  return root;
}

}  // namespace gs::content

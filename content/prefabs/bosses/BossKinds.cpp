/*
 * Pairs each boss class with its figure, its walking pace and two functions: one adds the
 * component, the other fills the class's own fields. BuildBoss calls mAddClass on the new object,
 * builds the figure, and only then calls mWire with the resulting rig, because the wiring copies
 * strike points out of it. Both functions of an entry are instantiated for the same class, which
 * is what lets the wiring cast the base pointer back. The table is constant, and the lookups hand
 * out views into it.
 */
#include "content/prefabs/bosses/BossKinds.h"

#include <array>

#include "content/prefabs/Primitives.h"
#include "engine/core/GameObject.h"
#include "game/battle/BossAlienHorror.h"
#include "game/battle/BossAlienSerpent.h"
#include "game/battle/BossMetalon.h"
#include "game/battle/BossRobot.h"
#include "game/battle/BossSpiderlingVenom.h"
#include "game/battle/BossToonLizard.h"
#include "game/battle/ParticleBurst.h"
#include "game/battle/RobotFireDemon.h"
#include "game/battle/RobotGolem.h"

namespace gs::content {

namespace {

// The look shared by the bursts of six kinds; callers choose just the two colours. Size differs
// per boss through the last argument of AddBurst, which grows with the boss's scale.
ParticleBurstLook Dust(const eng::Color& a, const eng::Color& b) {
  ParticleBurstLook l;
  l.mMesh = eng::PrimitiveMesh::Sphere;
  l.mColor = a;
  l.mColorAlt = b;
  l.mSizeMin = 0.3f;
  l.mSizeMax = 0.6f;
  l.mSpeedMin = 3;
  l.mSpeedMax = 6;
  l.mUpward = 0.3f;
  l.mGravity = -2;
  l.mLifeMin = 0.35f;
  l.mLifeMax = 0.6f;
  l.mGrowth = 1.5f;
  l.mSpread = 0.8f;
  l.mCapacity = 48;
  return l;
}

ParticleBurstLook StoneDust() { return Dust({0.75f, 0.68f, 0.55f, 0.8f}, {0.55f, 0.5f, 0.42f, 0.6f}); }

// Gives each AddComponent<T> the single signature that mAddClass needs; the T* converts to
// BossBase* on return.
template <class T>
BossBase* Add(eng::GameObject* go) {
  return go->AddComponent<T>();
}

// Each wiring gets the class it was added as (the table pairs them).
template <class T, void (*Fields)(T*, const BossRig&, eng::Transform*, float)>
void WireAs(BossBase* boss, const BossRig& rig, eng::Transform* root, float s) {
  // The cast is unchecked, so boss must come from Add<T> of the same entry. An entry pairing Add
  // of one class with WireAs of another would still compile, then write through a wrongly typed
  // pointer.
  Fields(static_cast<T*>(boss), rig, root, s);
}

// Metalon strikes its victim and its contact list: no points of its own.
void Metalon(BossMetalon*, const BossRig&, eng::Transform*, float) {}

void ToonLizard(BossToonLizard* lizard, const BossRig& rig, eng::Transform* root, float s) {
  lizard->mFrontArea = rig.mFront;
  // BuildBoss passes the body as root, not the scaled model, so the scale is multiplied in here: a
  // boss of scale 2 gives 1.2.
  lizard->mHitGroundParticle = AddBurst(root, "hit_ground", StoneDust(), s * 0.6f);
}

void SpiderlingVenom(BossSpiderlingVenom* spider, const BossRig& rig, eng::Transform*, float) {
  spider->mFrontArea = rig.mFront;
}

void Robot(BossRobot* robot, const BossRig& rig, eng::Transform* root, float s) {
  robot->mLeftPoint = rig.mLeft;
  robot->mRightPoint = rig.mRight;
  const ParticleBurstLook sparks = Dust({1, 0.9f, 0.4f, 1}, {1, 0.5f, 0.1f, 1});
  robot->mEffect_01 = AddBurst(root, "effect_01", sparks, s * 0.4f);
  robot->mEffect_02 = AddBurst(root, "effect_02", sparks, s * 0.4f);
}

void AlienHorror(BossAlienHorror* horror, const BossRig& rig, eng::Transform* root, float s) {
  horror->mFrontPoint = rig.mFront;
  horror->mHitGroundParticle =
      AddBurst(root, "hit_ground", Dust({0.8f, 0.4f, 0.9f, 0.8f}, {0.3f, 0.9f, 0.8f, 0.6f}), s * 0.6f);
}

void AlienSerpent(BossAlienSerpent* serpent, const BossRig& rig, eng::Transform* root, float s) {
  serpent->mLeftHandPoint = rig.mLeft;
  serpent->mRightHandPoint = rig.mRight;
  serpent->mHitGroundParticle = AddBurst(root, "hit_ground", StoneDust(), s * 0.6f);
}

void FireDemon(RobotFireDemon* demon, const BossRig& rig, eng::Transform* root, float s) {
  demon->mLeftHandPoint = rig.mLeft;
  demon->mRightHandPoint = rig.mRight;
  demon->mHitGroundParticle =
      AddBurst(root, "hit_ground", Dust({1, 0.55f, 0.1f, 1}, {1, 0.85f, 0.3f, 0.8f}), s * 1.2f);
}

// Takes no strike point from the rig, only the burst.
void Golem(RobotGolem* golem, const BossRig&, eng::Transform* root, float s) {
  golem->mHitGroundParticle = AddBurst(root, "hit_ground", StoneDust(), s * 1.1f);
}

// Walking paces: quick enough to catch the victims its blows have thrown.
constexpr std::array kKinds = {
    BossKind{"BossMetalon", BossLook::Metalon, 3.5f, Add<BossMetalon>, WireAs<BossMetalon, Metalon>},
    BossKind{"BossToonLizard", BossLook::ToonLizard, 3.8f, Add<BossToonLizard>,
             WireAs<BossToonLizard, ToonLizard>},
    BossKind{"BossSpiderlingVenom", BossLook::SpiderlingVenom, 4.2f, Add<BossSpiderlingVenom>,
             WireAs<BossSpiderlingVenom, SpiderlingVenom>},
    BossKind{"BossRobot", BossLook::RobotBoss, 3.2f, Add<BossRobot>, WireAs<BossRobot, Robot>},
    BossKind{"BossAlienHorror", BossLook::AlienHorror, 3.5f, Add<BossAlienHorror>,
             WireAs<BossAlienHorror, AlienHorror>},
    BossKind{"BossAlienSerpent", BossLook::AlienSerpent, 3.5f, Add<BossAlienSerpent>,
             WireAs<BossAlienSerpent, AlienSerpent>},
    BossKind{"RobotFireDemon", BossLook::FireDemon, 3.2f, Add<RobotFireDemon>,
             WireAs<RobotFireDemon, FireDemon>},
    BossKind{"RobotGolem", BossLook::Golem, 3.0f, Add<RobotGolem>, WireAs<RobotGolem, Golem>},
};

}  // namespace

std::span<const BossKind> AllBossKinds() { return kKinds; }

// Linear scan with an exact, case-sensitive match. The pointer aims into the static table, so it
// stays valid for the whole run and must not be freed.
const BossKind* FindBossKind(std::string_view class_name) {
  for (const BossKind& k : kKinds)
    if (k.mClass == class_name) return &k;
  return nullptr;
}

}  // namespace gs::content

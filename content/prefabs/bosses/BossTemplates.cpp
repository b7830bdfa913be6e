#include "content/prefabs/bosses/BossTemplates.h"

#include <algorithm>
#include <memory>

#include "content/prefabs/Primitives.h"
#include "content/prefabs/bosses/BossAnimations.h"
#include "content/prefabs/bosses/BossFigures.h"
#include "content/prefabs/bosses/BossPoser.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/BoseBaseAnimation.h"
#include "game/battle/BossAlienHorror.h"
#include "game/battle/BossAlienSerpent.h"
#include "game/battle/BossMetalon.h"
#include "game/battle/BossRobot.h"
#include "game/battle/BossSpiderlingVenom.h"
#include "game/battle/BossToonLizard.h"
#include "game/battle/RobotFireDemon.h"
#include "game/battle/RobotGolem.h"
#include "game/presentation/ParticleBurst.h"
#include "game/presentation/RobotShadow.h"

namespace gs::content {

float BossWalkSpeed(const std::string& boss_name) {
  // Quick enough to catch the victims its blows have thrown.
  if (boss_name == "SpiderlingVenom") return 4.2f;
  if (boss_name == "ToonLizard") return 3.8f;
  if (boss_name == "Golem") return 3.0f;
  if (boss_name == "FireDemon" || boss_name == "RobotBoss") return 3.2f;
  return 3.5f;
}

namespace {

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

BossBase* AddBossClass(eng::GameObject* go, const std::string& name) {
  if (name == "Metalon") return go->AddComponent<BossMetalon>();
  if (name == "ToonLizard") return go->AddComponent<BossToonLizard>();
  if (name == "SpiderlingVenom") return go->AddComponent<BossSpiderlingVenom>();
  if (name == "RobotBoss") return go->AddComponent<BossRobot>();
  if (name == "AlienHorror") return go->AddComponent<BossAlienHorror>();
  if (name == "AlienSerpent") return go->AddComponent<BossAlienSerpent>();
  if (name == "FireDemon") return go->AddComponent<RobotFireDemon>();
  return go->AddComponent<RobotGolem>();
}

// The class's own template fields: hit points, effects.
void Wire(BossBase* boss, const BossRig& rig, eng::Transform* root, float s) {
  const ParticleBurstLook dust = Dust({0.75f, 0.68f, 0.55f, 0.8f}, {0.55f, 0.5f, 0.42f, 0.6f});
  // Metalon strikes its victim and its contact list: no points of its own.
  if (auto* lizard = dynamic_cast<BossToonLizard*>(boss)) {
    lizard->mFrontArea = rig.mFront;
    lizard->mHitGroundParticle = AddBurst(root, "hit_ground", dust, s * 0.6f);
  } else if (auto* spider = dynamic_cast<BossSpiderlingVenom*>(boss)) {
    spider->mFrontArea = rig.mFront;
  } else if (auto* robot = dynamic_cast<BossRobot*>(boss)) {
    robot->mLeftPoint = rig.mLeft;
    robot->mRightPoint = rig.mRight;
    const ParticleBurstLook sparks = Dust({1, 0.9f, 0.4f, 1}, {1, 0.5f, 0.1f, 1});
    robot->mEffect_01 = AddBurst(root, "effect_01", sparks, s * 0.4f);
    robot->mEffect_02 = AddBurst(root, "effect_02", sparks, s * 0.4f);
  } else if (auto* horror = dynamic_cast<BossAlienHorror*>(boss)) {
    horror->mFrontPoint = rig.mFront;
    horror->mHitGroundParticle =
        AddBurst(root, "hit_ground", Dust({0.8f, 0.4f, 0.9f, 0.8f}, {0.3f, 0.9f, 0.8f, 0.6f}), s * 0.6f);
  } else if (auto* serpent = dynamic_cast<BossAlienSerpent*>(boss)) {
    serpent->mLeftHandPoint = rig.mLeft;
    serpent->mRightHandPoint = rig.mRight;
    serpent->mHitGroundParticle = AddBurst(root, "hit_ground", dust, s * 0.6f);
  } else if (auto* demon = dynamic_cast<RobotFireDemon*>(boss)) {
    demon->mLeftHandPoint = rig.mLeft;
    demon->mRightHandPoint = rig.mRight;
    demon->mHitGroundParticle =
        AddBurst(root, "hit_ground", Dust({1, 0.55f, 0.1f, 1}, {1, 0.85f, 0.3f, 0.8f}), s * 1.2f);
  } else if (auto* golem = dynamic_cast<RobotGolem*>(boss)) {
    golem->mHitGroundParticle = AddBurst(root, "hit_ground", dust, s * 1.1f);
  }
}

}  // namespace

BossBase* BuildBoss(const BossFigures& f, eng::Transform* parent) {
  const float s = std::max(0.5f, f.mScale);
  std::string name = "Boss_";
  name += f.mName;
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  BossBase* boss = AddBossClass(go, f.mName);
  boss->mUnitID = f.mUnitID;
  boss->mLevel = 1;
  boss->mHP = boss->mCurrentHp = f.mHP;
  boss->mDamage = f.mDamage;
  boss->mAttackCD = boss->mCurrentCD = f.mAttackCD;
  boss->mForceFator = f.mForce;

  eng::GameObject* model = eng::GameObject::Create("model", go->transform());
  model->transform()->SetLocalScale(eng::Vec3(s));
  const BossRig rig = BuildBossFigure(f.mName, model->transform());

  // Heavy enough that its force walks it at the kind's pace; rides until its team separates.
  auto* rb = go->AddComponent<eng::Rigidbody>();
  rb->SetMass(f.mForce / (BossWalkSpeed(f.mName) * kBossDrag));
  rb->SetDrag(kBossDrag);
  rb->SetAngularDrag(5);
  rb->SetConstraints(eng::kFreezeRotationX | eng::kFreezeRotationZ);
  rb->SetIsKinematic(true);
  auto* col = go->AddComponent<eng::CapsuleCollider>(rig.mRadius * s, rig.mHeight * s);
  col->SetCenter(eng::Vec3(0, rig.mHeight * s * 0.5f, 0));
  col->SetFriction(0);
  col->SetEnabled(false);
  boss->mRigidbody = rb;
  boss->mCollider = col;

  const BossMotion& motion = BossMotionFor(f.mName);
  auto* animator = model->AddComponent<eng::Animator>(motion.mController);
  animator->SetWritesTransform(true);
  boss->mAnimator = animator;
  auto* relay = model->AddComponent<BoseBaseAnimation>();
  relay->mBossBase = boss;
  relay->Bind(animator);
  auto* poser = model->AddComponent<BossPoser>();
  poser->mAnimator = animator;
  poser->mClips = motion.mLimbs;
  poser->Bind();

  Wire(boss, rig, go->transform(), s);

  eng::GameObject* shadow = eng::GameObject::Create("shadow", go->transform());
  shadow->AddComponent<eng::BlobShadow>(rig.mRadius * s * 1.8f);
  shadow->AddComponent<RobotShadow>();
  return boss;
}

BossBase* BuildBossUnit(int unit_id, eng::Transform* parent) {
  const BossFigures* f = FindBoss(unit_id);
  return f ? BuildBoss(*f, parent) : nullptr;
}

void RegisterBossTemplates() {
  // The boss formations' own ids come as "EnemyUnit/<id>" with the enemy unit templates.
  for (const auto& [name, kind] : Bosses().mKinds) {
    const std::string n = name;
    std::string path = "Boss/";
    path += n;
    eng::Resources::Register(
        path, [n]() -> eng::GameObject* { return BuildBoss(DefaultFigures(n))->gameObject(); });
  }
}

}  // namespace gs::content

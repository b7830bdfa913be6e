/*
 * Assembles a complete boss from its figures and its kind's table entry. The body object carries
 * the boss class, rigidbody and collider, while a scaled child carries the figure, animator, relay
 * and poser, so clips move the figure without moving the physics body. The figure comes before the
 * collider, poser and wiring, which all use what it creates. Unit ids and registered names both
 * end in BuildBoss, and a failed lookup passes through as null.
 */
#include "content/prefabs/bosses/BossTemplates.h"

#include <algorithm>
#include <memory>

#include "content/prefabs/bosses/BossAnimations.h"
#include "content/prefabs/bosses/BossFigures.h"
#include "content/prefabs/bosses/BossKinds.h"
#include "content/prefabs/bosses/BossPoser.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/BoseBaseAnimation.h"
#include "game/battle/BossBase.h"
#include "game/presentation/RobotShadow.h"

namespace gs::content {

BossBase* BuildBoss(const BossFigures& f, eng::Transform* parent) {
  const BossKind* kind = f.mKind;
  if (!kind) {
    // The layouts are checked at start-up; only a tool asking for a name that is no kind gets here.
    eng::Log::Error("BuildBoss: \"{}\" is no boss kind", f.mName);
    return nullptr;
  }
  // Scales under 0.5 are raised to 0.5, which also keeps the capsule from shrinking to nothing.
  const float s = std::max(0.5f, f.mScale);
  std::string name = "Boss_";
  name += f.mName;
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  BossBase* boss = kind->mAddClass(go);
  boss->mUnitID = f.mUnitID;
  boss->mLevel = 1;
  boss->mHP = boss->mCurrentHp = f.mHP;
  boss->mDamage = f.mDamage;
  boss->mAttackCD = boss->mCurrentCD = f.mAttackCD;
  boss->mForceFator = f.mForce;

  eng::GameObject* model = eng::GameObject::Create("model", go->transform());
  model->transform()->SetLocalScale(eng::Vec3(s));
  const BossRig rig = BuildBossFigure(kind->mLook, model->transform());

  // Heavy enough that its force walks it at the kind's pace; rides until its team separates.
  auto* rb = go->AddComponent<eng::Rigidbody>();
  // Under steady force, speed settles near force / (mass * drag). For force 700, pace 3.5 and drag
  // 2 the mass is 100, and 700 / (100 * 2) gives 3.5 again.
  rb->SetMass(f.mForce / (kind->mWalkSpeed * kBossDrag));
  rb->SetDrag(kBossDrag);
  rb->SetAngularDrag(5);
  rb->SetConstraints(eng::kFreezeRotationX | eng::kFreezeRotationZ);
  rb->SetIsKinematic(true);
  auto* col = go->AddComponent<eng::CapsuleCollider>(rig.mRadius * s, rig.mHeight * s);
  // The body itself is unscaled, so the rig's figure units are multiplied by s. Half the height as
  // centre puts the capsule's bottom at the feet.
  col->SetCenter(eng::Vec3(0, rig.mHeight * s * 0.5f, 0));
  col->SetFriction(0);
  col->SetEnabled(false);
  boss->mRigidbody = rb;
  boss->mCollider = col;

  const BossMotion& motion = BossMotionFor(kind->mLook);
  auto* animator = model->AddComponent<eng::Animator>(motion.mController);
  animator->SetWritesTransform(true);
  boss->mAnimator = animator;
  auto* relay = model->AddComponent<BoseBaseAnimation>();
  relay->mBossBase = boss;
  relay->Bind(animator);
  auto* poser = model->AddComponent<BossPoser>();
  poser->mAnimator = animator;
  poser->mClips = motion.mLimbs;
  // Needs mClips set and the limbs built; without clips Bind returns with no limbs.
  poser->Bind();

  kind->mWire(boss, rig, go->transform(), s);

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
    // The lambda captures its own copy of the name, so it doesn't depend on the loop's reference.
    // The boss is built when the factory is called, not at registration.
    const std::string n = name;
    std::string path = "Boss/";
    path += n;
    eng::Resources::Register(path, [n]() -> eng::GameObject* {
      BossBase* boss = BuildBoss(DefaultFigures(n));
      return boss ? boss->gameObject() : nullptr;
    });
  }
}

}  // namespace gs::content

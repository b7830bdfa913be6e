/*
 * Builds the champions, which are unit figures dressed up and driven by a boss class. The unit id
 * yields kind and star; these choose the component, height, figure and motion. As with the bosses,
 * the body holds the physics while a scaled child holds the figure and animator. Strike points
 * hang on that child and follow its motion, whereas the bursts hang on the body. The figure must
 * exist before the dress is added, because the cape is attached to one of its parts.
 */
#include "content/prefabs/bosses/ChampionTemplates.h"

#include <algorithm>
#include <string>

#include "content/prefabs/Primitives.h"
#include "content/prefabs/bosses/BossAnimations.h"
#include "content/prefabs/bosses/BossPoser.h"
#include "content/prefabs/units/UnitBuilder.h"
#include "content/prefabs/units/UnitFigure.h"
#include "engine/anim/Animator.h"
#include "engine/anim/MeshAnimPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/BoseBaseAnimation.h"
#include "game/battle/BossRobot.h"
#include "game/battle/ParticleBurst.h"
#include "game/battle/RobotArcher6Star.h"
#include "game/battle/RobotBomb6Star.h"
#include "game/battle/RobotMagic6Star.h"
#include "game/battle/RobotSoldier6Star.h"
#include "game/battle/RobotSpear6Star.h"
#include "game/presentation/RobotShadow.h"

namespace gs::content {

// The hundreds give the kind and the last two digits the star: 506 splits into 5 and 6 and passes,
// while 505 and 806 fail. Negative ids fail too, as their quotient is never 1 or more.
bool IsChampionUnitId(int unit_id) {
  const int kind = unit_id / 100, star = unit_id % 100;
  return kind >= 1 && kind <= 7 && star >= 6 && star <= 7;
}

namespace {

using eng::Color;
using eng::PrimitiveMesh;
using eng::Vec3;
using Kind = eng::gfx::MaterialKind;

constexpr Color kGold{0.96f, 0.76f, 0.22f, 1};
constexpr Color kCape{0.75f, 0.1f, 0.16f, 1};

// The class chosen here also decides which branch at the end of BuildChampion sets up the strike
// points, so a new class needs a look there as well.
BossBase* AddChampionClass(eng::GameObject* go, RobotUnitType kind) {
  switch (kind) {
    case RobotUnitType::archer:
      return go->AddComponent<RobotArcher6Star>();
    case RobotUnitType::spear:
      return go->AddComponent<RobotSpear6Star>();
    case RobotUnitType::giant:
      return go->AddComponent<BossRobot>();
    case RobotUnitType::bomber:
      return go->AddComponent<RobotBomb6Star>();
    case RobotUnitType::magic:
      return go->AddComponent<RobotMagic6Star>();
    default:
      return go->AddComponent<RobotSoldier6Star>();  // soldier and warrior
  }
}

eng::Transform* Point(const char* name, eng::Transform* parent, const Vec3& at) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(at);
  return go->transform();
}

// The champions' blow sparks.
ParticleBurstLook BlowSparks(const Color& a, const Color& b) {
  ParticleBurstLook l;
  l.mMesh = PrimitiveMesh::Sphere;
  l.mColor = a;
  l.mColorAlt = b;
  l.mSizeMin = 0.2f;
  l.mSizeMax = 0.4f;
  l.mSpeedMin = 2.5f;
  l.mSpeedMax = 5;
  l.mUpward = 0.4f;
  l.mGravity = -3;
  l.mLifeMin = 0.25f;
  l.mLifeMax = 0.45f;
  l.mGrowth = 1.5f;
  l.mSpread = 0.4f;
  l.mCapacity = 32;
  return l;
}

// Champion dress over the kind's figure (figure units: one unit tall).
void Regalia(eng::Transform* root) {
  // A figure without a "body" goes without cape and gold bar but still gets the disc at its feet.
  // The negative z puts the cape behind a figure that faces +Z.
  if (eng::Transform* body = root->Find("body")) {
    AddPrimitive(body, PrimitiveMesh::Box, {0, 0.18f, -0.2f}, {0.5f, 0.55f, 0.03f}, kCape, Kind::Lit,
                 {-8, 0, 0});
    AddPrimitive(body, PrimitiveMesh::Box, {0, 0.44f, -0.18f}, {0.52f, 0.05f, 0.05f}, kGold);
  }
  AddPrimitive(root, PrimitiveMesh::Cylinder, {0, 0.01f, 0}, {1.1f, 0.005f, 1.1f}, {1, 0.85f, 0.3f, 0.35f},
               Kind::Unlit);
}

}  // namespace

BossBase* BuildChampion(int unit_id, eng::Transform* parent) {
  // Rejected before any object is created, so a null result leaves nothing behind under parent.
  if (!IsChampionUnitId(unit_id)) return nullptr;
  const RobotUnitType kind = UnitTypeOfUnitId(unit_id);
  const int star = unit_id % 100;
  const float height = UnitHeight(kind, star);

  std::string name = "U";
  name += std::to_string(unit_id);
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  BossBase* champion = AddChampionClass(go, kind);
  champion->mUnitID = unit_id;
  champion->mRobotUnitType = kind;
  champion->mLevel = star;
  // The same constant enters the mass below. Changing one without the other would shift the
  // walking pace away from kChampionWalkSpeed.
  champion->mForceFator = BossBase::kPlayerLayerForce;

  auto* rb = go->AddComponent<eng::Rigidbody>();
  rb->SetMass(BossBase::kPlayerLayerForce / (kChampionWalkSpeed * kChampionDrag));
  rb->SetDrag(kChampionDrag);
  rb->SetAngularDrag(5);
  // Locks pitch and roll so that blows can't topple the body; it can still turn about the vertical
  // axis.
  rb->SetConstraints(eng::kFreezeRotationX | eng::kFreezeRotationZ);
  rb->SetIsKinematic(true);
  // The capsule sits on the unscaled body, so its radius is a share of the real height: at height
  // 2 a giant gets 0.6 and the other kinds 0.54.
  const float radius = (kind == RobotUnitType::giant ? 0.3f : 0.27f) * height;
  auto* col = go->AddComponent<eng::CapsuleCollider>(radius, height);
  col->SetCenter(Vec3(0, height * 0.5f, 0));
  col->SetFriction(0);
  col->SetEnabled(false);
  champion->mRigidbody = rb;
  champion->mCollider = col;

  eng::GameObject* root = eng::GameObject::Create("robot_root", go->transform());
  // The figure is one unit tall, so scaling by height brings it to full size, along with the dress
  // and strike points placed under it.
  root->transform()->SetLocalScale(Vec3(height));
  BuildUnitFigure(*champion, root->transform(), kind, star);
  Regalia(root->transform());
  champion->mAnimPlayer = go->AddComponent<eng::MeshAnimPlayer>();

  const BossMotion& motion = ChampionMotionFor(kind);
  auto* animator = root->AddComponent<eng::Animator>(motion.mController);
  animator->SetWritesTransform(true);
  champion->mAnimator = animator;
  auto* relay = root->AddComponent<BoseBaseAnimation>();
  relay->mBossBase = champion;
  relay->Bind(animator);
  auto* poser = root->AddComponent<BossPoser>();
  poser->mAnimator = animator;
  // Neither mClips nor Bind is used here, so the poser holds no limbs and only starts the figure's
  // own clips when the animator changes state.
  poser->mFigurePlayer = champion->mAnimPlayer;

  // Where the blows land, in figure units ahead of the champion.
  eng::Transform* r = root->transform();
  // The casts test the class that AddChampionClass picked. The bomber and magic classes have no
  // branch of their own here.
  if (auto* soldier = dynamic_cast<RobotSoldier6Star*>(champion)) {
    soldier->mLeftPoint = Point("left_point", r, {-0.3f, 0.35f, 0.45f});
    soldier->mRightPoint = Point("right_point", r, {0.3f, 0.35f, 0.45f});
    soldier->mAttackParticle =
        AddBurst(go->transform(), "attack_particle", BlowSparks({1, 0.9f, 0.5f, 1}, kGold), height * 0.3f);
  } else if (auto* spear = dynamic_cast<RobotSpear6Star*>(champion)) {
    // The spear has a single point on the centre line, 0.9 ahead, twice the soldier's reach of
    // 0.45.
    spear->mLeftPoint = Point("left_point", r, {0, 0.4f, 0.9f});
    spear->mAttackParticle =
        AddBurst(go->transform(), "attack_particle", BlowSparks({0.85f, 0.95f, 1, 1}, kGold), height * 0.3f);
  } else if (auto* giant = dynamic_cast<BossRobot*>(champion)) {
    giant->mLeftPoint = Point("left_point", r, {-0.3f, 0.3f, 0.45f});
    giant->mRightPoint = Point("right_point", r, {0.3f, 0.3f, 0.45f});
    // The bursts are parented to the unscaled body, so height is multiplied in by hand: a champion
    // of height 2 passes 0.6.
    giant->mEffect_01 = AddBurst(go->transform(), "effect_01",
                                 BlowSparks({1, 0.9f, 0.4f, 1}, {1, 0.5f, 0.1f, 1}), height * 0.3f);
    giant->mEffect_02 = AddBurst(go->transform(), "effect_02",
                                 BlowSparks({1, 0.9f, 0.4f, 1}, {1, 0.5f, 0.1f, 1}), height * 0.3f);
  } else if (auto* archer = dynamic_cast<RobotArcher6Star*>(champion)) {
    // Volleys leave from the bow and both shoulders in turn.
    archer->mFirePoint = {Point("fire_point_0", r, {-0.2f, 0.62f, 0.25f}),
                          Point("fire_point_1", r, {0, 0.8f, 0.2f}),
                          Point("fire_point_2", r, {0.2f, 0.62f, 0.25f})};
  }

  eng::GameObject* shadow = eng::GameObject::Create("shadow", go->transform());
  // Derived from the capsule radius, so the shadow widens with the collider: a radius of 0.54
  // gives about 0.97.
  shadow->AddComponent<eng::BlobShadow>(radius * 1.8f);
  shadow->AddComponent<RobotShadow>();
  return champion;
}

}  // namespace gs::content

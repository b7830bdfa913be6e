/*
 * Assembles one battle unit as an object tree from an id that packs kind and star: 203 is kind 2
 * (archer) at star 3. The kind picks a row of body figures and the robot component, and the star
 * then scales height and mass. The resulting height feeds the capsule, the figure's scale and the
 * shadow, so the three stay in proportion. The robot component is added first because the later
 * steps store their pointers in it.
 */
#include "content/prefabs/units/UnitBuilder.h"

#include <algorithm>
#include <cstdio>

#include "content/prefabs/units/UnitFigure.h"
#include "engine/anim/MeshAnimPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/RobotArcher.h"
#include "game/battle/RobotBomber.h"
#include "game/battle/RobotGiant.h"
#include "game/battle/RobotMagic.h"
#include "game/battle/RobotSoldier.h"
#include "game/battle/RobotSpear.h"
#include "game/battle/RobotWarrior.h"
#include "game/presentation/RobotShadow.h"

namespace gs::content {

// Kind 1 has no case of its own: it shares the default with unknown kinds, so an id such as 45
// (kind 0) also gives a soldier.
RobotUnitType UnitTypeOfTeamKind(int team_kind) {
  switch (team_kind) {
    case 2:
      return RobotUnitType::archer;
    case 3:
      return RobotUnitType::spear;
    case 4:
      return RobotUnitType::warrior;
    case 5:
      return RobotUnitType::giant;
    case 6:
      return RobotUnitType::bomber;
    case 7:
      return RobotUnitType::magic;
    default:
      return RobotUnitType::soldier;
  }
}

RobotUnitType UnitTypeOfUnitId(int unit_id) { return UnitTypeOfTeamKind(unit_id / 100); }

namespace {

// The clamp covers ids without a usable star part: 200 gives 0 and becomes 1, 109 gives 9 and
// becomes 7.
int StarOf(int unit_id) { return std::clamp(unit_id % 100, 1, 7); }

// Figures per kind: size at one star, body mass (kg, before stars), capsule radius relative to the
// height.
struct KindBody {
  float height;
  float mass;
  float radius;
};

KindBody BodyOf(RobotUnitType kind) {
  switch (kind) {
    case RobotUnitType::giant:
      return {2.1f, 3.0f, 0.30f};
    case RobotUnitType::warrior:
      return {1.1f, 1.5f, 0.30f};
    case RobotUnitType::archer:
      return {0.95f, 0.9f, 0.26f};
    case RobotUnitType::magic:
      return {1.0f, 1.0f, 0.26f};
    case RobotUnitType::bomber:
      return {1.0f, 1.1f, 0.28f};
    case RobotUnitType::spear:
      return {1.0f, 0.9f, 0.26f};
    default:
      return {1.0f, 1.0f, 0.27f};
  }
}

RobotBase* AddUnitComponent(eng::GameObject* go, RobotUnitType kind) {
  switch (kind) {
    case RobotUnitType::warrior:
      return go->AddComponent<RobotWarrior>();
    case RobotUnitType::spear:
      return go->AddComponent<RobotSpear>();
    case RobotUnitType::giant:
      return go->AddComponent<RobotGiant>();
    case RobotUnitType::archer:
      return go->AddComponent<RobotArcher>();
    case RobotUnitType::bomber:
      return go->AddComponent<RobotBomber>();
    case RobotUnitType::magic:
      return go->AddComponent<RobotMagic>();
    default:
      return go->AddComponent<RobotSoldier>();
  }
}

}  // namespace

// Each star up to 5 adds 9% of the base height; from 6 on, the star-5 size is multiplied again. A
// soldier is 1.0 at star 1, 1.36 at star 5, 1.36 × 1.55 ≈ 2.11 at star 6 and 1.36 × 1.65 ≈ 2.24 at
// star 7.
float UnitHeight(RobotUnitType kind, int star_level) {
  const int star = std::clamp(star_level, 1, 7);
  float h = BodyOf(kind).height * (1.0f + 0.09f * static_cast<float>(std::min(star, 5) - 1));
  if (star >= 6) h *= 1.55f + 0.1f * static_cast<float>(star - 6);  // champions tower over their team
  return h;
}

RobotBase* BuildUnit(int unit_id, RobotUnitType kind, eng::Transform* parent) {
  // An unknown kind is replaced before anything uses it, so the stored mRobotUnitType agrees with
  // the component and the figure, which both fall back to soldier on their own.
  switch (kind) {
    case RobotUnitType::soldier:
    case RobotUnitType::warrior:
    case RobotUnitType::spear:
    case RobotUnitType::giant:
    case RobotUnitType::archer:
    case RobotUnitType::bomber:
    case RobotUnitType::magic:
      break;
    default:
      kind = RobotUnitType::soldier;
  }
  const int star = StarOf(unit_id);
  const KindBody body = BodyOf(kind);
  const float height = UnitHeight(kind, star);

  char name[16];
  std::snprintf(name, sizeof name, "U%d", unit_id);
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  RobotBase* unit = AddUnitComponent(go, kind);
  unit->mUnitID = unit_id;
  unit->mRobotUnitType = kind;
  unit->mLevel = star;

  // Riding on the team: kinematic, collider off, until the team separates.
  auto* rb = go->AddComponent<eng::Rigidbody>();
  // Each star after the first adds 20% of the base mass: a star-3 giant gets 3.0 × 1.4 = 4.2.
  rb->SetMass(body.mass * (1.0f + 0.2f * static_cast<float>(star - 1)));
  rb->SetDrag(1.0f);
  rb->SetAngularDrag(2.0f);
  rb->SetConstraints(eng::kFreezeRotationX | eng::kFreezeRotationZ);  // knocked about, never over
  rb->SetIsKinematic(true);
  auto* col = go->AddComponent<eng::CapsuleCollider>(body.radius * height, height);
  // The unit's origin is at its feet, so the capsule is raised by half its height to stand on that
  // point.
  col->SetCenter(eng::Vec3(0, height * 0.5f, 0));
  col->SetFriction(0.0f);  // units slide; drag alone sets their speed (force 3.5 ≈ 3.5 m/s at 1 kg)
  col->SetEnabled(false);
  unit->mRigidbody = rb;
  unit->mCollider = col;

  // The figure, one unit tall in its own space.
  eng::GameObject* root = eng::GameObject::Create("robot_root", go->transform());
  // Only this child carries the height scale. The capsule and the shadow sit outside it and take
  // sizes already multiplied by the height.
  root->transform()->SetLocalScale(eng::Vec3(height));
  BuildUnitFigure(*unit, root->transform(), kind, star);
  unit->mAnimPlayer = go->AddComponent<eng::MeshAnimPlayer>();

  // Shadow on the ground under the unit.
  eng::GameObject* shadow = eng::GameObject::Create("shadow", go->transform());
  // The blob is 1.6 times as wide as the capsule, so it shows around the feet.
  shadow->AddComponent<eng::BlobShadow>(body.radius * height * 1.6f);
  shadow->AddComponent<RobotShadow>();
  return unit;
}

RobotBase* BuildUnit(int unit_id, eng::Transform* parent) {
  return BuildUnit(unit_id, UnitTypeOfUnitId(unit_id), parent);
}

}  // namespace gs::content

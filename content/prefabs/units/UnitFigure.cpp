/*
 * Builds the visible robot of a unit out of simple primitives and hands the unit the pointers it
 * needs later. A temporary builder lays out legs, body, head and arms from the kind's proportions,
 * remembering the joints and the head's top edge. Weapons and gear are then hung on those joints
 * by kind, and trim by star, so both rely on the skeleton being finished. Team-coloured parts are
 * listed in the unit as they are made, and a hidden trail is added last. All sizes are in figure
 * units and the root's scale turns them into the final size.
 */
#include "content/prefabs/units/UnitFigure.h"

#include <cmath>

#include "content/prefabs/Primitives.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/ColorManager.h"
#include "game/battle/RobotArcher.h"
#include "game/battle/RobotBase.h"

namespace gs::content {

namespace {

using eng::Color;
using eng::PrimitiveMesh;
using eng::Vec3;
using Kind = eng::gfx::MaterialKind;

constexpr Color kTrim{0.22f, 0.24f, 0.29f, 1};
constexpr Color kJoint{0.68f, 0.70f, 0.74f, 1};
constexpr Color kVisor{0.45f, 0.95f, 1.0f, 1};
constexpr Color kSteel{0.82f, 0.84f, 0.88f, 1};
constexpr Color kDark{0.13f, 0.13f, 0.15f, 1};
constexpr Color kWood{0.55f, 0.36f, 0.18f, 1};
constexpr Color kGold{0.96f, 0.76f, 0.22f, 1};
constexpr Color kFuse{1.0f, 0.55f, 0.1f, 1};
constexpr Color kOrb{0.75f, 0.45f, 1.0f, 1};
constexpr Color kOrbHalo{0.85f, 0.7f, 1.0f, 0.35f};

// Proportions per kind: torso bulk, limb thickness, head size.
struct Build {
  // Factors around the soldier's 1. Bulk widens the torso and spreads the hips, limb thickens arms
  // and legs, head scales the skull; joint heights do not depend on them.
  float bulk = 1, limb = 1, head = 1;
};

Build BuildOf(RobotUnitType kind) {
  switch (kind) {
    case RobotUnitType::giant:
      return {1.5f, 1.6f, 0.8f};
    case RobotUnitType::warrior:
      return {1.2f, 1.2f, 1.0f};
    case RobotUnitType::archer:
      return {0.9f, 0.9f, 1.05f};
    case RobotUnitType::spear:
      return {0.95f, 0.9f, 1.0f};
    case RobotUnitType::magic:
      return {0.9f, 0.9f, 1.1f};
    case RobotUnitType::bomber:
      return {1.1f, 1.0f, 1.0f};
    default:
      return {1, 1, 1};
  }
}

// A builder that lives for a single BuildUnitFigure call, while the objects it creates stay in the
// scene. Its transform pointers only remember where to attach parts and own nothing.
class Figure {
 public:
  Figure(RobotBase& unit, RobotUnitType kind, int star)
      : mUnit(unit), mKind(kind), mStar(star), mB(BuildOf(kind)), mBody(ColorManager::PlayerBodyColor()) {}

  // A joint is an empty object whose scale is left alone, so parts hung on it keep their own sizes
  // and swing around the joint instead of around their own centres.
  eng::Transform* Pivot(const char* name, eng::Transform* parent, const Vec3& at) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    return go->transform();
  }

  // A primitive of `size` metres (figure units) centred at `at`, turned by `euler` degrees.
  eng::MeshRenderer* Mesh(eng::Transform* parent, PrimitiveMesh mesh, const Vec3& at, const Vec3& size,
                          const Color& color, Kind kind = Kind::Lit, const Vec3& euler = Vec3(0)) {
    return AddPrimitive(parent, mesh, at, MeshScale(mesh, size), color, kind, euler);
  }

  // The same in the team colour: enemy units recolour these.
  eng::MeshRenderer* BodyMesh(eng::Transform* parent, PrimitiveMesh mesh, const Vec3& at, const Vec3& size,
                              const Vec3& euler = Vec3(0)) {
    eng::MeshRenderer* r = Mesh(parent, mesh, at, size, mBody, Kind::Lit, euler);
    // This list is what recolouring works from. A team-coloured part made with plain Mesh would
    // miss it and keep the player's colour on an enemy.
    mUnit.mBodyRenderers.emplace_back(r);
    return r;
  }

  // The order matters: Gear and Ornaments read mBodyT, mHead, both arms, mHand and mHeadTop, which
  // are all set by the steps before them. The arm pointers are null until the arm loop has run.
  void BuildAll(eng::Transform* root) {
    const float hip = 0.42f;
    const float tw = 0.42f * mB.bulk, td = 0.28f * mB.bulk;
    // The shoulder sits just outside the torso's side: 0.21 + 0.06 = 0.27 for a soldier, 0.315 +
    // 0.096 = 0.411 for a giant.
    const float armX = tw * 0.5f + 0.06f * mB.limb;

    // Legs turn at the hips.
    for (int side = -1; side <= 1; side += 2) {
      // Side -1 is the left, at negative x. The leg and foot below hang from the hip, and the sole
      // ends at 0.42 - 0.415 = 0.005, just above the ground.
      eng::Transform* leg = Pivot(side < 0 ? "leg_l" : "leg_r", root, Vec3(0.1f * side * mB.bulk, hip, 0));
      BodyMesh(leg, PrimitiveMesh::Box, Vec3(0, -0.15f, 0), Vec3(0.14f * mB.limb, 0.28f, 0.16f * mB.limb));
      Mesh(leg, PrimitiveMesh::Box, Vec3(0, -0.37f, 0.03f), Vec3(0.16f * mB.limb, 0.09f, 0.24f * mB.limb),
           kTrim);
    }

    // Body: hips, torso, chest plate; carries head and arms.
    eng::Transform* body = Pivot("body", root, Vec3(0, hip, 0));
    mBodyT = body;
    Mesh(body, PrimitiveMesh::Box, Vec3(0, 0.03f, 0), Vec3(tw * 0.8f, 0.1f, td * 0.8f), kTrim);
    eng::MeshRenderer* torso = BodyMesh(body, PrimitiveMesh::Box, Vec3(0, 0.24f, 0), Vec3(tw, 0.34f, td));
    // The torso is held twice: here as the unit's main renderer and in mBodyRenderers through
    // BodyMesh.
    mUnit.mRenderer = torso;
    // The plate's centre is half its 0.02 thickness in front of the torso, so its back touches the
    // torso's front face and the two do not overlap.
    Mesh(body, PrimitiveMesh::Box, Vec3(0, 0.27f, td * 0.5f + 0.01f), Vec3(tw * 0.7f, 0.15f, 0.02f), kTrim);

    eng::Transform* head = Pivot("head", body, Vec3(0, 0.40f, 0));
    mHead = head;
    const float hs = mB.head;
    Mesh(head, PrimitiveMesh::Cylinder, Vec3(0, 0.02f, 0), Vec3(0.1f, 0.05f, 0.1f), kJoint);
    BodyMesh(head, PrimitiveMesh::Box, Vec3(0, 0.15f * hs, 0), Vec3(0.30f * hs, 0.24f * hs, 0.28f * hs));
    // The visor reaches 0.016 beyond the face at any head size, because the offset and depth are
    // not scaled with the head. Five stars and up turn it gold.
    Mesh(head, PrimitiveMesh::Box, Vec3(0, 0.17f * hs, 0.14f * hs + 0.006f),
         Vec3(0.22f * hs, 0.06f * hs, 0.02f), mStar >= 5 ? kGold : kVisor, Kind::Unlit);
    // Top edge of the head box above the head joint: centre 0.15 plus half of 0.24, times the head
    // factor. Hats, helmets and crowns are placed from it, so they follow the head's size.
    mHeadTop = 0.27f * hs;

    for (int side = -1; side <= 1; side += 2) {
      eng::Transform* arm = Pivot(side < 0 ? "arm_l" : "arm_r", body, Vec3(armX * side, 0.36f, 0));
      Mesh(arm, PrimitiveMesh::Sphere, Vec3(0), Vec3(0.13f * mB.limb), kJoint);
      BodyMesh(arm, PrimitiveMesh::Capsule, Vec3(0, -0.14f, 0), Vec3(0.11f * mB.limb, 0.3f, 0.11f * mB.limb));
      Mesh(arm, PrimitiveMesh::Sphere, Vec3(0, -0.3f, 0), Vec3(0.11f * mB.limb), kJoint);
      (side < 0 ? mArmL : mArmR) = arm;
    }
    // Relative to the arm joint and the same for both arms. Weapon offsets are added to it, so
    // held items follow the arm's swing.
    mHand = Vec3(0, -0.3f, 0);

    Gear();
    Ornaments(tw, td);
    Tail(root);
  }

 private:
  // Turns a wanted size into a mesh scale. A cylinder meant to be 0.34 tall gets a y scale of
  // 0.17; the other shapes use the size unchanged.
  static Vec3 MeshScale(PrimitiveMesh mesh, const Vec3& size) {
    // Capsules and cylinders are two units tall at scale 1.
    if (mesh == PrimitiveMesh::Capsule || mesh == PrimitiveMesh::Cylinder)
      return Vec3(size.x, size.y * 0.5f, size.z);
    return size;
  }

  void Gear() {
    const Vec3 h = mHand;
    switch (mKind) {
      case RobotUnitType::archer: {
        // Bow in the left hand, quiver on the back.
        // Big enough to read from behind and above, as the battle camera sees the player's side.
        const Vec3 bow = h + Vec3(0, 0, 0.08f);
        Mesh(mArmL, PrimitiveMesh::Cylinder, bow, Vec3(0.055f, 0.46f, 0.055f), kWood);
        // The two tips lean back towards the archer, by -35 degrees above and +35 below, and end
        // near z = -0.13 from the grip, close to the string at -0.15.
        Mesh(mArmL, PrimitiveMesh::Cylinder, bow + Vec3(0, 0.32f, -0.07f), Vec3(0.05f, 0.22f, 0.05f), kWood,
             Kind::Lit, Vec3(-35, 0, 0));
        Mesh(mArmL, PrimitiveMesh::Cylinder, bow + Vec3(0, -0.32f, -0.07f), Vec3(0.05f, 0.22f, 0.05f), kWood,
             Kind::Lit, Vec3(35, 0, 0));
        // The string is 0.84 long, reaching 0.42 either way, which just covers the tips' ends at
        // about 0.41.
        Mesh(mArmL, PrimitiveMesh::Box, bow + Vec3(0, 0, -0.15f), Vec3(0.01f, 0.84f, 0.01f), kSteel,
             Kind::Unlit);
        Mesh(mBodyT, PrimitiveMesh::Cylinder, Vec3(0.07f, 0.34f, -0.18f), Vec3(0.13f, 0.34f, 0.13f), kWood,
             Kind::Lit, Vec3(0, 0, 18));
        for (int i = -1; i <= 1; ++i)
          Mesh(mBodyT, PrimitiveMesh::Box, Vec3(0.12f + 0.035f * i, 0.56f, -0.18f), Vec3(0.03f, 0.09f, 0.05f),
               Color(0.97f, 0.97f, 0.95f, 1), Kind::Flat);
        // The firing point is a child of the bow arm, 0.14 in front of the hand, so it moves with
        // the arm's pose.
        eng::Transform* fire = Pivot("fire_point", mArmL, bow + Vec3(0, 0, 0.06f));
        // The kind and the component's class are separate inputs here. The cast leaves the pointer
        // unset when the unit is not really a RobotArcher.
        if (auto* archer = dynamic_cast<RobotArcher*>(&mUnit)) archer->mFirePoint = fire;
        break;
      }
      case RobotUnitType::spear: {
        // A long spear raised forward over the head, so it shows from behind, and a pointed helmet.
        const Vec3 up(0, 0.574f, 0.819f);  // 35 degrees above the march
        Mesh(mArmR, PrimitiveMesh::Cylinder, h + up * 0.22f, Vec3(0.04f, 1.1f, 0.04f), kWood, Kind::Lit,
             Vec3(55, 0, 0));
        // Along that direction the shaft runs from -0.33 to 0.77 and the tip starts at 0.72, so
        // they overlap by 0.05 and show no gap.
        Mesh(mArmR, PrimitiveMesh::Cone, h + up * 0.82f, Vec3(0.09f, 0.2f, 0.09f), kSteel, Kind::Lit,
             Vec3(55, 0, 0));
        Mesh(mHead, PrimitiveMesh::Cone, Vec3(0, mHeadTop + 0.06f, 0),
             Vec3(0.26f * mB.head, 0.14f, 0.26f * mB.head), kSteel);
        break;
      }
      case RobotUnitType::warrior: {
        // Sword and shield, a crest on the helmet.
        Mesh(mArmR, PrimitiveMesh::Box, h + Vec3(0, 0, 0.28f), Vec3(0.05f, 0.015f, 0.44f), kSteel);
        Mesh(mArmR, PrimitiveMesh::Box, h + Vec3(0, 0, 0.05f), Vec3(0.18f, 0.035f, 0.035f), kGold);
        // The shield's face takes the team colour. The trim panel and the gold boss are each set a
        // little further forward, so every layer stays visible.
        BodyMesh(mArmL, PrimitiveMesh::Box, h + Vec3(-0.02f, 0.1f, 0.1f), Vec3(0.28f, 0.34f, 0.04f));
        Mesh(mArmL, PrimitiveMesh::Box, h + Vec3(-0.02f, 0.1f, 0.125f), Vec3(0.2f, 0.26f, 0.015f), kTrim);
        Mesh(mArmL, PrimitiveMesh::Sphere, h + Vec3(-0.02f, 0.1f, 0.14f), Vec3(0.07f), kGold);
        Mesh(mHead, PrimitiveMesh::Box, Vec3(0, mHeadTop + 0.06f, -0.02f),
             Vec3(0.06f, 0.12f, 0.32f * mB.head), kGold);
        break;
      }
      case RobotUnitType::giant: {
        // Huge fists, shoulder armour and a heavy chest plate.
        Mesh(mArmL, PrimitiveMesh::Sphere, h, Vec3(0.22f), kSteel);
        Mesh(mArmR, PrimitiveMesh::Sphere, h, Vec3(0.22f), kSteel);
        // These fixed sizes fit the giant's bulk of 1.5: the torso's front is at 0.21 and the trim
        // plate ends at 0.23, while this plate reaches 0.24 and covers it.
        Mesh(mBodyT, PrimitiveMesh::Box, Vec3(0, 0.26f, 0.22f), Vec3(0.44f, 0.24f, 0.04f), kSteel);
        break;
      }
      case RobotUnitType::bomber: {
        // Bomb pack on the back with lit fuses, a bomb in the right hand.
        for (int side = -1; side <= 1; side += 2) {
          // The two bombs sit partly in the back, whose face is at about -0.154 for this kind, so
          // the pack looks attached.
          Mesh(mBodyT, PrimitiveMesh::Sphere, Vec3(0.1f * side, 0.3f, -0.24f), Vec3(0.21f), kDark);
          Mesh(mBodyT, PrimitiveMesh::Cylinder, Vec3(0.1f * side, 0.44f, -0.24f), Vec3(0.025f, 0.08f, 0.025f),
               kFuse, Kind::Unlit);
        }
        Mesh(mBodyT, PrimitiveMesh::Box, Vec3(0, 0.3f, -0.15f), Vec3(0.36f, 0.06f, 0.04f), kTrim);
        Mesh(mArmR, PrimitiveMesh::Sphere, h + Vec3(0, -0.02f, 0.06f), Vec3(0.13f), kDark);
        Mesh(mArmR, PrimitiveMesh::Cylinder, h + Vec3(0, 0.06f, 0.06f), Vec3(0.02f, 0.05f, 0.02f), kFuse,
             Kind::Unlit);
        break;
      }
      case RobotUnitType::magic: {
        // A staff with a glowing orb, and a pointed hat.
        Mesh(mArmR, PrimitiveMesh::Cylinder, h + Vec3(0, 0.14f, 0.06f), Vec3(0.035f, 0.7f, 0.035f), kWood);
        Mesh(mArmR, PrimitiveMesh::Sphere, h + Vec3(0, 0.52f, 0.06f), Vec3(0.16f), kOrb, Kind::Unlit);
        // The halo shares the orb's centre and is larger, with an alpha of 0.35.
        Mesh(mArmR, PrimitiveMesh::Sphere, h + Vec3(0, 0.52f, 0.06f), Vec3(0.27f), kOrbHalo, Kind::Unlit);
        // The hat takes the team colour, so it changes on enemies too. Its base starts 0.01 below
        // the head's top and the brim below hides that edge.
        BodyMesh(mHead, PrimitiveMesh::Cone, Vec3(0, mHeadTop + 0.17f, 0),
                 Vec3(0.36f * mB.head, 0.36f, 0.36f * mB.head));
        Mesh(mHead, PrimitiveMesh::Cylinder, Vec3(0, mHeadTop + 0.0f, 0),
             Vec3(0.5f * mB.head, 0.025f, 0.5f * mB.head), kTrim);
        Mesh(mHead, PrimitiveMesh::Sphere, Vec3(0, mHeadTop + 0.2f, 0.1f), Vec3(0.07f), kGold, Kind::Unlit);
        break;
      }
      default: {
        // Soldier: a rifle held forward and a round helmet.
        Mesh(mArmR, PrimitiveMesh::Box, h + Vec3(0, 0, 0.12f), Vec3(0.05f, 0.07f, 0.34f), kDark);
        // Turned 90 degrees so its length lies along z. It starts at 0.27, inside the stock that
        // ends at 0.29.
        Mesh(mArmR, PrimitiveMesh::Cylinder, h + Vec3(0, 0.01f, 0.34f), Vec3(0.028f, 0.14f, 0.028f), kSteel,
             Kind::Lit, Vec3(90, 0, 0));
        Mesh(mArmR, PrimitiveMesh::Box, h + Vec3(0, -0.06f, 0.06f), Vec3(0.03f, 0.08f, 0.04f), kDark);
        Mesh(mHead, PrimitiveMesh::Sphere, Vec3(0, mHeadTop - 0.03f, 0),
             Vec3(0.32f * mB.head, 0.14f, 0.30f * mB.head), kTrim);
        break;
      }
    }
  }

  // The more stars, the more trim.
  void Ornaments(float tw, float td) {
    // The pads use the team colour and hang on the arm joints, so they turn with the shoulders.
    if (mStar >= 2)
      for (eng::Transform* arm : {mArmL, mArmR})
        BodyMesh(arm, PrimitiveMesh::Box, Vec3(0, 0.06f, 0), Vec3(0.16f * mB.limb, 0.05f, 0.15f * mB.limb));
    if (mStar >= 3) {
      Mesh(mHead, PrimitiveMesh::Cylinder, Vec3(0.1f * mB.head, mHeadTop + 0.07f, -0.05f),
           Vec3(0.015f, 0.14f, 0.015f), kJoint);
      Mesh(mHead, PrimitiveMesh::Sphere, Vec3(0.1f * mB.head, mHeadTop + 0.15f, -0.05f), Vec3(0.045f), kGold,
           Kind::Unlit);
    }
    if (mStar >= 4) {
      // The belt is 2% larger than the torso in width and depth, so it stands out on all four
      // sides instead of sharing its faces.
      Mesh(mBodyT, PrimitiveMesh::Box, Vec3(0, 0.09f, 0), Vec3(tw * 1.02f, 0.05f, td * 1.02f), kGold);
      Mesh(mBodyT, PrimitiveMesh::Sphere, Vec3(0, 0.27f, td * 0.5f + 0.025f), Vec3(0.07f), kGold,
           Kind::Unlit);
    }
    if (mStar >= 5) {
      // The fin is sunk 0.02 into the back and sticks out 0.08, following the torso's depth.
      BodyMesh(mBodyT, PrimitiveMesh::Box, Vec3(0, 0.3f, -td * 0.5f - 0.03f), Vec3(0.04f, 0.3f, 0.1f));
      // The sign of the side also goes into the tilt, so both horns lean outwards by 25 degrees.
      for (int side = -1; side <= 1; side += 2)
        Mesh(mHead, PrimitiveMesh::Cone, Vec3(0.13f * side * mB.head, mHeadTop, 0), Vec3(0.05f, 0.12f, 0.05f),
             kGold, Kind::Lit, Vec3(0, 0, -25.0f * side));
    }
    if (mStar >= 6) {
      const float y = mHeadTop + 0.05f;
      Mesh(mHead, PrimitiveMesh::Cylinder, Vec3(0, y, 0), Vec3(0.26f, 0.05f, 0.26f), kGold);
      // Five spikes 72 degrees apart on a circle of 0.11, inside the band's radius of 0.13. The
      // first one, at angle 0, faces forward along +z.
      for (int i = 0; i < 5; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 5.0f;
        Mesh(mHead, PrimitiveMesh::Cone, Vec3(0.11f * std::sin(a), y + 0.06f, 0.11f * std::cos(a)),
             Vec3(0.05f, 0.08f, 0.05f), kGold);
      }
    }
  }

  // The streak behind a unit after a perfect start; hidden until then.
  void Tail(eng::Transform* root) {
    eng::GameObject* tail = eng::GameObject::Create("perfect_tail", root);
    // The trail hangs from the root and not from the body joint, so posing the body does not swing
    // it. With its length of 0.8 it runs from z = -0.15 back to -0.95.
    tail->transform()->SetLocalPosition(Vec3(0, 0.55f, -0.55f));
    tail->transform()->SetLocalScale(Vec3(0.07f, 0.07f, 0.8f));
    auto* r = tail->AddComponent<eng::MeshRenderer>(PrimitiveMesh::Box, Color(0.9f, 0.97f, 1.0f, 0.7f),
                                                    Kind::Unlit);
    tail->SetActive(false);
    // The unit gets the object, to show or hide the trail, and its renderer, to colour it. Both
    // stay usable while the object is inactive.
    mUnit.mPerfectTail = tail;
    mUnit.mTailColor = r;
  }

  RobotBase& mUnit;
  RobotUnitType mKind;
  int mStar;
  Build mB;
  // Read once from ColorManager when the builder is made, so a whole figure has a single starting
  // colour.
  Color mBody;
  eng::Transform* mBodyT = nullptr;
  eng::Transform* mHead = nullptr;
  eng::Transform* mArmL = nullptr;
  eng::Transform* mArmR = nullptr;
  Vec3 mHand{0};
  float mHeadTop = 0.27f;
};

}  // namespace

void BuildUnitFigure(RobotBase& unit, eng::Transform* root, RobotUnitType kind, int star) {
  Figure(unit, kind, star).BuildAll(root);
}

}  // namespace gs::content

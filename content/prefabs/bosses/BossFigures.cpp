/*
 * Builds each boss figure from coloured primitives under a model transform and returns a BossRig
 * with its strike points, radius and height. BuildBossFigure picks one builder by look, and the
 * builder creates its parts through Art. Fixed parts hang straight on the model, while moving
 * parts hang on named pivots placed at the joint, so that turning the pivot swings everything
 * below it. Coordinates under a pivot count from that pivot, not from the ground. The figures
 * stand on y = 0 and face +Z, with the left side at negative x.
 */
#include "content/prefabs/bosses/BossFigures.h"

#include <cmath>

#include "content/prefabs/Primitives.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace gs::content {

namespace {

using eng::Color;
using eng::PrimitiveMesh;
using eng::Vec3;
using Kind = eng::gfx::MaterialKind;

constexpr Color kBlack{0.08f, 0.08f, 0.09f, 1};
constexpr Color kWhite{0.97f, 0.97f, 0.97f, 1};

// Builds primitives in figure space under the model.
class Art {
 public:
  // The model is borrowed and must stay alive while the figure is built. A null parent in the
  // methods below stands for this model.
  explicit Art(eng::Transform* model) : mModel(model) {}

  eng::Transform* model() const { return mModel; }

  // Makes an empty object whose origin is the joint. The name is the handle for finding the limb
  // later, so renaming a pivot here cuts it off from the code that moves it. `at` is in the
  // parent's space.
  eng::Transform* Pivot(const char* name, eng::Transform* parent, const Vec3& at,
                        const Vec3& euler = Vec3(0)) {
    eng::GameObject* go = eng::GameObject::Create(name, parent ? parent : mModel);
    go->transform()->SetLocalPosition(at);
    if (euler != Vec3(0)) go->transform()->SetLocalEulerAngles(euler);
    return go->transform();
  }
  // A point hangs on the model itself, so it stays put while limbs swing and follows only the
  // whole figure.
  eng::Transform* Point(const char* name, const Vec3& at) { return Pivot(name, mModel, at); }

  // A primitive `size` units across (capsules and cylinders: size.y is the full height).
  eng::MeshRenderer* Mesh(eng::Transform* parent, PrimitiveMesh mesh, const Vec3& at, const Vec3& size,
                          const Color& color, Kind kind = Kind::Lit, const Vec3& euler = Vec3(0)) {
    return AddPrimitive(parent ? parent : mModel, mesh, at, Scaled(mesh, size), color, kind, euler);
  }

  // A capsule, cylinder or cone from a to b (a cone points at b), `thick` across.
  eng::MeshRenderer* Segment(eng::Transform* parent, PrimitiveMesh mesh, const Vec3& a, const Vec3& b,
                             float thick, const Color& color, Kind kind = Kind::Lit) {
    // The mesh's own Y axis is laid along b - a and stretched to that distance. The lizard's first
    // tail piece, from the pivot to (0, -0.15, -0.5), comes out about 0.52 long with its centre at
    // (0, -0.075, -0.25).
    const Vec3 d = b - a;
    const float len = glm::length(d);
    eng::GameObject* go = eng::GameObject::Create("mesh", parent ? parent : mModel);
    // A cone is placed by its base, so it starts at a; the other shapes are placed by their centre
    // and go halfway.
    go->transform()->SetLocalPosition(mesh == PrimitiveMesh::Cone ? a : 0.5f * (a + b));
    // Two ends in the same place have no direction, and dividing by a zero length would put NaN
    // into the rotation.
    if (len > 1e-5f) go->transform()->SetLocalRotation(FromUp(d / len));
    go->transform()->SetLocalScale(Scaled(mesh, Vec3(thick, len, thick)));
    return go->AddComponent<eng::MeshRenderer>(mesh, color, kind);
  }

 private:
  // Capsule and cylinder meshes are two units tall at scale 1, so a wanted height of 0.5 needs a Y
  // scale of 0.25. Other shapes take the size unchanged.
  static Vec3 Scaled(PrimitiveMesh mesh, const Vec3& size) {
    if (mesh == PrimitiveMesh::Capsule || mesh == PrimitiveMesh::Cylinder)
      return Vec3(size.x, size.y * 0.5f, size.z);
    return size;
  }
  // The turn that takes +Y onto `dir`.
  static eng::Quat FromUp(const Vec3& dir) {
    // `dir` must have length 1, since the dot product is used directly as the cosine of the angle.
    // For (0, 0, 1) the cosine is 0 and the axis is +X, which gives a quarter turn from +Y to +Z.
    const Vec3 up(0, 1, 0);
    const float c = glm::dot(up, dir);
    // When the directions are parallel the cross product is close to zero and cannot be
    // normalised, so both ends of the range are handled before it. Here no turn is needed.
    if (c > 0.9999f) return eng::Quat(1, 0, 0, 0);
    // Straight down is a half turn; any axis at right angles to Y would do, and X is one.
    if (c < -0.9999f) return glm::angleAxis(eng::kPi, Vec3(1, 0, 0));
    return glm::angleAxis(std::acos(c), glm::normalize(glm::cross(up, dir)));
  }
  eng::Transform* mModel;
};

// Two legs at the hips (pivots named for the poser), blocky, with feet.
void BlockLegs(Art& a, float hip, float apart, const Vec3& leg, const Color& color, const Color& foot) {
  for (int side = -1; side <= 1; side += 2) {
    // The pivot sits at hip height, and that height is also the leg's length. leg.y is not read,
    // which is why callers pass 0 for it.
    eng::Transform* p = a.Pivot(side < 0 ? "leg_l" : "leg_r", nullptr, Vec3(apart * side, hip, 0));
    // The box is as tall as the hip is high and centred half that below it, so it ends on the
    // ground. With a hip of 0.5 it runs from 0.5 down to 0.
    a.Mesh(p, PrimitiveMesh::Box, Vec3(0, -hip * 0.5f, 0), Vec3(leg.x, hip, leg.z), color);
    // The foot is 0.1 tall and centred 0.05 above the leg's end, so its sole is also at y = 0. It
    // is pushed forward to show toes.
    a.Mesh(p, PrimitiveMesh::Box, Vec3(0, -hip + 0.05f, 0.06f), Vec3(leg.x * 1.25f, 0.1f, leg.z * 1.4f),
           foot);
  }
}

// --- Metalon: armoured brute with hammer fists -------------------------------------------------

BossRig Metalon(Art& a) {
  const Color steel{0.42f, 0.45f, 0.50f, 1}, dark{0.20f, 0.21f, 0.24f, 1}, glow{1.0f, 0.5f, 0.1f, 1};
  BlockLegs(a, 0.5f, 0.24f, Vec3(0.28f, 0, 0.32f), steel, dark);
  a.Mesh(nullptr, PrimitiveMesh::Box, {0, 0.56f, 0}, {0.62f, 0.2f, 0.42f}, dark);
  a.Mesh(nullptr, PrimitiveMesh::Box, {0, 0.93f, 0}, {0.98f, 0.58f, 0.62f}, steel);
  // The steel chest ends at z = 0.31 and this plate reaches 0.345. Flat parts need such an offset,
  // because two faces in the same plane would flicker.
  a.Mesh(nullptr, PrimitiveMesh::Box, {0, 0.95f, 0.32f}, {0.72f, 0.36f, 0.05f}, dark);
  a.Mesh(nullptr, PrimitiveMesh::Sphere, {0, 0.96f, 0.35f}, Vec3(0.17f), glow, Kind::Unlit);
  for (int i = -1; i <= 1; ++i)
    a.Mesh(nullptr, PrimitiveMesh::Cylinder, {0.22f * i, 1.1f, -0.36f}, {0.1f, 0.3f, 0.1f}, dark);
  // Head sunk between the shoulders, a glowing slit.
  a.Mesh(nullptr, PrimitiveMesh::Box, {0, 1.3f, 0.1f}, {0.36f, 0.27f, 0.34f}, steel);
  a.Mesh(nullptr, PrimitiveMesh::Box, {0, 1.32f, 0.28f}, {0.27f, 0.06f, 0.02f}, glow, Kind::Unlit);
  for (int side = -1; side <= 1; side += 2) {
    a.Mesh(nullptr, PrimitiveMesh::Cone, {0.14f * side, 1.43f, 0.05f}, {0.08f, 0.16f, 0.08f}, dark);
    // The shoulder ball hangs on the model and not on the arm, so it covers the joint while the
    // arm turns.
    a.Mesh(nullptr, PrimitiveMesh::Sphere, {0.56f * side, 1.13f, 0}, Vec3(0.38f), dark);
    eng::Transform* arm = a.Pivot(side < 0 ? "arm_l" : "arm_r", nullptr, {0.62f * side, 1.12f, 0});
    a.Mesh(arm, PrimitiveMesh::Capsule, {0, -0.25f, 0}, {0.22f, 0.5f, 0.22f}, steel);
    a.Mesh(arm, PrimitiveMesh::Box, {0, -0.6f, 0.05f}, Vec3(0.4f), dark);
    // The fist's front face is at z = 0.25 and this plate spans 0.24 to 0.28, so it stands out by
    // 0.03.
    a.Mesh(arm, PrimitiveMesh::Box, {0, -0.6f, 0.26f}, {0.3f, 0.3f, 0.04f}, glow, Kind::Unlit);
    for (int k = -1; k <= 1; k += 2)
      a.Mesh(arm, PrimitiveMesh::Cone, {0.12f * k, -0.38f, 0.05f}, {0.08f, 0.14f, 0.08f}, steel);
  }
  BossRig rig;
  // Only the front point is made here; mLeft and mRight keep the defaults of BossRig.
  rig.mFront = a.Point("front_point", {0, 0.3f, 1.0f});
  // Radius and height are set by hand and not measured from the meshes: the fists reach x = 0.82,
  // well outside the 0.45. After reshaping a figure, check these two numbers as well.
  rig.mRadius = 0.45f;
  rig.mHeight = 1.5f;
  return rig;
}

// --- ToonLizard: round cartoon lizard with big eyes and a long tail ----------------------------

BossRig ToonLizard(Art& a) {
  const Color green{0.36f, 0.78f, 0.30f, 1}, belly{0.98f, 0.86f, 0.40f, 1}, spike{0.95f, 0.45f, 0.15f, 1},
      cheek{1.0f, 0.55f, 0.6f, 1};
  a.Mesh(nullptr, PrimitiveMesh::Sphere, {0, 0.66f, 0}, {0.92f, 0.76f, 1.2f}, green);
  a.Mesh(nullptr, PrimitiveMesh::Sphere, {0, 0.6f, 0.12f}, {0.72f, 0.56f, 0.92f}, belly);
  // The spikes run back along the spine from y = 1.02, z = 0.3 to y = 0.93, z = -0.45, sinking as
  // the body curves away.
  for (int i = 0; i < 4; ++i)
    a.Mesh(nullptr, PrimitiveMesh::Cone, {0, 1.02f - 0.03f * i, 0.3f - 0.25f * i}, {0.16f, 0.2f, 0.16f},
           spike);
  // Head with a hinged jaw and googly eyes.
  a.Mesh(nullptr, PrimitiveMesh::Sphere, {0, 0.98f, 0.7f}, {0.62f, 0.5f, 0.66f}, green);
  // The hinge is near the back of the mouth and the jaw reaches 0.45 ahead of it, so a turn about
  // X opens the front.
  eng::Transform* jaw = a.Pivot("jaw", nullptr, {0, 0.84f, 0.62f});
  a.Mesh(jaw, PrimitiveMesh::Sphere, {0, -0.03f, 0.2f}, {0.5f, 0.18f, 0.5f}, belly);
  for (int side = -1; side <= 1; side += 2) {
    a.Mesh(nullptr, PrimitiveMesh::Sphere, {0.17f * side, 1.2f, 0.86f}, Vec3(0.24f), kWhite);
    // The white ends at z = 0.98 and the pupil at 1.025, so just its front shows.
    a.Mesh(nullptr, PrimitiveMesh::Sphere, {0.17f * side, 1.21f, 0.97f}, Vec3(0.11f), kBlack, Kind::Unlit);
    a.Mesh(nullptr, PrimitiveMesh::Sphere, {0.26f * side, 0.96f, 0.96f}, {0.12f, 0.08f, 0.04f}, cheek);
    // Front legs turn like arms, hind legs like legs.
    eng::Transform* front = a.Pivot(side < 0 ? "arm_l" : "arm_r", nullptr, {0.36f * side, 0.5f, 0.3f});
    a.Mesh(front, PrimitiveMesh::Capsule, {0, -0.22f, 0}, {0.2f, 0.44f, 0.2f}, green);
    a.Mesh(front, PrimitiveMesh::Sphere, {0, -0.44f, 0.07f}, {0.22f, 0.1f, 0.28f}, spike);
    // The hip is at 0.5 and the foot's underside 0.5 below it, so the hind feet rest on the
    // ground.
    eng::Transform* hind = a.Pivot(side < 0 ? "leg_l" : "leg_r", nullptr, {0.38f * side, 0.5f, -0.3f});
    a.Mesh(hind, PrimitiveMesh::Capsule, {0, -0.22f, 0}, {0.24f, 0.46f, 0.24f}, green);
    a.Mesh(hind, PrimitiveMesh::Sphere, {0, -0.45f, 0.07f}, {0.24f, 0.1f, 0.3f}, spike);
  }
  // One pivot carries the whole tail, which therefore swings as a stiff piece. Each segment starts
  // where the last one ended, and a changed end point must be changed in both.
  eng::Transform* tail = a.Pivot("tail", nullptr, {0, 0.62f, -0.55f});
  a.Segment(tail, PrimitiveMesh::Capsule, {0, 0, 0}, {0, -0.15f, -0.5f}, 0.36f, green);
  a.Segment(tail, PrimitiveMesh::Capsule, {0, -0.15f, -0.5f}, {0, -0.3f, -0.95f}, 0.24f, green);
  a.Segment(tail, PrimitiveMesh::Cone, {0, -0.3f, -0.95f}, {0, -0.35f, -1.3f}, 0.16f, spike);
  BossRig rig;
  rig.mFront = a.Point("front_area", {0, 0.4f, 1.15f});
  rig.mRadius = 0.5f;
  rig.mHeight = 1.35f;
  return rig;
}

// --- SpiderlingVenom: six-legged spider bot ----------------------------------------------------

BossRig SpiderlingVenom(Art& a) {
  const Color body{0.25f, 0.12f, 0.35f, 1}, dark{0.12f, 0.08f, 0.16f, 1}, venom{0.45f, 1.0f, 0.3f, 1},
      eye{1.0f, 0.15f, 0.15f, 1};
  a.Mesh(nullptr, PrimitiveMesh::Sphere, {0, 0.72f, -0.38f}, {0.92f, 0.72f, 1.02f}, body);
  for (int i = 0; i < 3; ++i)
    a.Mesh(nullptr, PrimitiveMesh::Box, {0, 1.05f - 0.04f * i, -0.2f - 0.22f * i}, {0.5f, 0.04f, 0.08f},
           venom, Kind::Unlit);
  a.Mesh(nullptr, PrimitiveMesh::Sphere, {0, 0.64f, 0.28f}, {0.7f, 0.5f, 0.7f}, dark);
  for (int side = -1; side <= 1; side += 2) {
    a.Mesh(nullptr, PrimitiveMesh::Sphere, {0.1f * side, 0.78f, 0.6f}, Vec3(0.1f), eye, Kind::Unlit);
    a.Mesh(nullptr, PrimitiveMesh::Sphere, {0.2f * side, 0.74f, 0.55f}, Vec3(0.07f), eye, Kind::Unlit);
    // The fang is a cone that starts slightly above its pivot and points down, forward and a
    // little outward.
    eng::Transform* fang = a.Pivot(side < 0 ? "fang_l" : "fang_r", nullptr, {0.12f * side, 0.52f, 0.6f});
    a.Segment(fang, PrimitiveMesh::Cone, {0, 0.05f, 0}, {0.03f * side, -0.28f, 0.14f}, 0.1f, venom,
              Kind::Unlit);
    // Legs in two tripods that step in turn.
    const float zs[3] = {0.35f, 0.05f, -0.28f};
    for (int k = 0; k < 3; ++k) {
      // On the left, the front and rear legs are leg_a and the middle one leg_b; on the right it
      // is the other way round. Each group thus has two legs on one side and one on the other,
      // which keeps the body supported while the other group steps. Three pivots share each name.
      const bool group_a = (k % 2 == 0) == (side < 0);
      eng::Transform* leg = a.Pivot(group_a ? "leg_a" : "leg_b", nullptr, {0.32f * side, 0.68f, zs[k]});
      // The factor 1 - k is 1, 0 and -1 from front to rear, so the front leg reaches forward, the
      // middle one goes straight out and the rear one reaches back.
      const Vec3 knee(0.42f * side, 0.32f, 0.12f * (1 - k));
      const Vec3 foot(0.75f * side, -0.66f, 0.22f * (1 - k));
      a.Segment(leg, PrimitiveMesh::Capsule, Vec3(0), knee, 0.1f, dark);
      a.Segment(leg, PrimitiveMesh::Capsule, knee, foot, 0.08f, body);
      a.Mesh(leg, PrimitiveMesh::Sphere, knee, Vec3(0.12f), venom, Kind::Unlit);
    }
  }
  BossRig rig;
  rig.mFront = a.Point("front_area", {0, 0.35f, 0.95f});
  rig.mRadius = 0.55f;
  rig.mHeight = 1.15f;
  return rig;
}

// --- RobotBoss: big red robot with two huge fists ----------------------------------------------

BossRig RobotBoss(Art& a) {
  const Color red{0.85f, 0.18f, 0.14f, 1}, white{0.93f, 0.93f, 0.95f, 1}, grey{0.5f, 0.52f, 0.56f, 1},
      visor{0.4f, 0.95f, 1.0f, 1}, light{1.0f, 0.85f, 0.2f, 1};
  BlockLegs(a, 0.55f, 0.26f, Vec3(0.3f, 0, 0.32f), grey, red);
  a.Mesh(nullptr, PrimitiveMesh::Box, {0, 1.0f, 0}, {0.9f, 0.7f, 0.6f}, red);
  a.Mesh(nullptr, PrimitiveMesh::Box, {0, 0.95f, 0.31f}, {0.56f, 0.42f, 0.04f}, white);
  for (int i = -1; i <= 1; ++i)
    a.Mesh(nullptr, PrimitiveMesh::Sphere, {0.14f * i, 1.08f, 0.34f}, Vec3(0.08f), light, Kind::Unlit);
  a.Mesh(nullptr, PrimitiveMesh::Cylinder, {0, 1.42f, 0}, {0.2f, 0.12f, 0.2f}, grey);
  a.Mesh(nullptr, PrimitiveMesh::Sphere, {0, 1.6f, 0}, {0.46f, 0.42f, 0.46f}, white);
  a.Mesh(nullptr, PrimitiveMesh::Box, {0, 1.62f, 0.2f}, {0.34f, 0.1f, 0.06f}, visor, Kind::Unlit);
  for (int side = -1; side <= 1; side += 2) {
    // The antenna leans outward from the head, and the ball below sits just past its upper end.
    a.Segment(nullptr, PrimitiveMesh::Cylinder, {0.14f * side, 1.75f, 0}, {0.22f * side, 2.0f, 0}, 0.03f,
              grey);
    a.Mesh(nullptr, PrimitiveMesh::Sphere, {0.22f * side, 2.02f, 0}, Vec3(0.07f), red, Kind::Unlit);
    a.Mesh(nullptr, PrimitiveMesh::Box, {0.56f * side, 1.28f, 0}, {0.3f, 0.2f, 0.44f}, white);
    eng::Transform* arm = a.Pivot(side < 0 ? "arm_l" : "arm_r", nullptr, {0.6f * side, 1.22f, 0});
    a.Mesh(arm, PrimitiveMesh::Capsule, {0, -0.28f, 0}, {0.2f, 0.5f, 0.2f}, grey);
    a.Mesh(arm, PrimitiveMesh::Sphere, {0, -0.62f, 0.08f}, Vec3(0.46f), white);
    a.Mesh(arm, PrimitiveMesh::Box, {0, -0.62f, 0.3f}, {0.3f, 0.08f, 0.06f}, red);
  }
  BossRig rig;
  // One point for each fist, at z = 0.85. The resting fists reach only about z = 0.31, so the
  // points lie out in front of them.
  rig.mLeft = a.Point("left_point", {-0.5f, 0.7f, 0.85f});
  rig.mRight = a.Point("right_point", {0.5f, 0.7f, 0.85f});
  rig.mRadius = 0.45f;
  rig.mHeight = 1.65f;
  return rig;
}

// --- AlienHorror: one-eyed head on a skirt of tentacles ----------------------------------------

BossRig AlienHorror(Art& a) {
  const Color skin{0.70f, 0.25f, 0.65f, 1}, spot{0.2f, 0.75f, 0.7f, 1}, tentacle{0.85f, 0.45f, 0.7f, 1},
      iris{0.55f, 1.0f, 0.25f, 1};
  a.Mesh(nullptr, PrimitiveMesh::Sphere, {0, 1.0f, 0}, {1.0f, 1.1f, 1.0f}, skin);
  for (int i = 0; i < 6; ++i) {
    // The spots are 60 degrees apart, so 3t grows by half a turn at each step and the cosine flips
    // its sign. Their heights alternate between about 1.29 and 1.21.
    const float t = 6.2831853f * static_cast<float>(i) / 6.0f + 0.4f;
    a.Mesh(nullptr, PrimitiveMesh::Sphere,
           {0.42f * std::sin(t), 1.25f + 0.12f * std::cos(3 * t), 0.42f * std::cos(t) - 0.05f}, Vec3(0.14f),
           spot);
  }
  // White, iris and pupil end at z = 0.63, 0.71 and 0.73, so each shows in front of the one
  // before.
  a.Mesh(nullptr, PrimitiveMesh::Sphere, {0, 1.15f, 0.38f}, Vec3(0.5f), kWhite);
  a.Mesh(nullptr, PrimitiveMesh::Sphere, {0, 1.16f, 0.58f}, Vec3(0.26f), iris, Kind::Unlit);
  a.Mesh(nullptr, PrimitiveMesh::Sphere, {0, 1.17f, 0.67f}, Vec3(0.12f), kBlack, Kind::Unlit);
  a.Mesh(nullptr, PrimitiveMesh::Box, {0, 0.78f, 0.46f}, {0.36f, 0.06f, 0.04f}, kBlack);
  // Six tentacles to stand on, two long ones in front that strike.
  for (int i = 0; i < 6; ++i) {
    // The half step puts the tentacles at 30, 90, 150 degrees and so on, counted from +Z, so that
    // none points straight ahead.
    const float t = 6.2831853f * (static_cast<float>(i) + 0.5f) / 6.0f;
    const Vec3 dir(std::sin(t), 0, std::cos(t));
    // All six pivots have the same name, so a lookup by name alone cannot tell them apart.
    eng::Transform* p = a.Pivot("tentacle", nullptr, Vec3(0.3f * dir.x, 0.62f, 0.3f * dir.z));
    // Both points count from the pivot at y = 0.62, so the tip ends at 0.02, just above the
    // ground, and 0.92 out from the centre.
    const Vec3 mid = dir * 0.3f + Vec3(0, -0.35f, 0), tip = dir * 0.62f + Vec3(0, -0.6f, 0);
    a.Segment(p, PrimitiveMesh::Capsule, Vec3(0), mid, 0.2f, tentacle);
    a.Segment(p, PrimitiveMesh::Capsule, mid, tip, 0.13f, tentacle);
  }
  for (int side = -1; side <= 1; side += 2) {
    // The two striking tentacles share a name as well, unlike arms, which are named by side.
    eng::Transform* p = a.Pivot("tentacle_f", nullptr, {0.28f * side, 0.85f, 0.35f});
    const Vec3 mid(0.15f * side, -0.2f, 0.35f), tip(0.1f * side, -0.5f, 0.7f);
    a.Segment(p, PrimitiveMesh::Capsule, Vec3(0), mid, 0.18f, tentacle);
    a.Segment(p, PrimitiveMesh::Capsule, mid, tip, 0.12f, tentacle);
    a.Mesh(p, PrimitiveMesh::Sphere, tip, Vec3(0.16f), spot);
  }
  BossRig rig;
  rig.mFront = a.Point("front_point", {0, 0.3f, 1.0f});
  rig.mRadius = 0.5f;
  rig.mHeight = 1.6f;
  return rig;
}

// --- AlienSerpent: coiled serpent rearing up, hooded, with two claws ---------------------------

BossRig AlienSerpent(Art& a) {
  const Color scale{0.12f, 0.55f, 0.55f, 1}, belly{0.95f, 0.9f, 0.7f, 1}, hood{0.8f, 0.15f, 0.2f, 1},
      eye{1.0f, 0.9f, 0.1f, 1}, claw{0.9f, 0.9f, 0.85f, 1};
  eng::Transform* coil = a.Pivot("coil", nullptr, Vec3(0));
  // Nine balls stand 40 degrees apart, about 0.34 from centre to centre. At 0.46 across they
  // overlap and read as one body. Each is 0.02 higher than the last, from 0.22 to 0.38, which
  // makes the coil climb.
  for (int i = 0; i < 9; ++i) {
    const float t = 6.2831853f * static_cast<float>(i) / 9.0f;
    a.Mesh(coil, PrimitiveMesh::Sphere, {0.5f * std::sin(t), 0.22f + 0.02f * i, 0.5f * std::cos(t) - 0.1f},
           Vec3(0.46f), i % 2 ? scale : belly);
  }
  // Hood, head, fangs and arms all hang on this pivot, so bending the neck carries them along.
  eng::Transform* neck = a.Pivot("neck", nullptr, {0, 0.4f, 0});
  a.Segment(neck, PrimitiveMesh::Capsule, Vec3(0), {0, 0.5f, 0.06f}, 0.44f, scale);
  a.Segment(neck, PrimitiveMesh::Capsule, {0, 0.5f, 0.06f}, {0, 0.92f, 0.16f}, 0.38f, scale);
  a.Mesh(neck, PrimitiveMesh::Box, {0, 0.45f, 0.21f}, {0.22f, 0.7f, 0.04f}, belly);
  a.Mesh(neck, PrimitiveMesh::Sphere, {0, 1.0f, 0.05f}, {0.95f, 0.72f, 0.14f}, hood);
  a.Mesh(neck, PrimitiveMesh::Sphere, {0, 1.02f, 0.28f}, {0.44f, 0.34f, 0.56f}, scale);
  for (int side = -1; side <= 1; side += 2) {
    a.Mesh(neck, PrimitiveMesh::Sphere, {0.13f * side, 1.1f, 0.46f}, Vec3(0.09f), eye, Kind::Unlit);
    a.Segment(neck, PrimitiveMesh::Cone, {0.06f * side, 0.92f, 0.5f}, {0.06f * side, 0.8f, 0.54f}, 0.05f,
              claw);
    // The parent is the neck, so the shoulder's height in the figure is 0.4 + 0.55 = 0.95. The arm
    // turns on its own on top of the neck's motion.
    eng::Transform* arm = a.Pivot(side < 0 ? "arm_l" : "arm_r", neck, {0.26f * side, 0.55f, 0.16f});
    const Vec3 hand(0.2f * side, -0.3f, 0.4f);
    a.Segment(arm, PrimitiveMesh::Capsule, Vec3(0), hand, 0.14f, scale);
    for (int k = -1; k <= 1; ++k)
      a.Segment(arm, PrimitiveMesh::Cone, hand, hand + Vec3(0.07f * k, -0.12f, 0.18f), 0.06f, claw);
  }
  BossRig rig;
  // These points hang on the model despite their names and do not follow the hands. At rest the
  // claw tips are at about y = 0.53, z = 0.74, close to them.
  rig.mLeft = a.Point("left_hand", {-0.45f, 0.5f, 0.8f});
  rig.mRight = a.Point("right_hand", {0.45f, 0.5f, 0.8f});
  rig.mRadius = 0.55f;
  rig.mHeight = 1.6f;
  return rig;
}

// --- FireDemon: horned, winged, burning --------------------------------------------------------

BossRig FireDemon(Art& a) {
  const Color skin{0.6f, 0.08f, 0.05f, 1}, black{0.1f, 0.07f, 0.07f, 1}, fire{1.0f, 0.5f, 0.05f, 1},
      flame{1.0f, 0.85f, 0.2f, 1};
  for (int side = -1; side <= 1; side += 2) {
    eng::Transform* leg = a.Pivot(side < 0 ? "leg_l" : "leg_r", nullptr, {0.26f * side, 0.62f, 0});
    // The knee is 0.14 ahead of the hip and the ankle slightly behind it, which bends the leg.
    // Both segments share the hip pivot, so the knee itself does not flex.
    a.Segment(leg, PrimitiveMesh::Capsule, Vec3(0), {0, -0.3f, 0.14f}, 0.24f, skin);
    a.Segment(leg, PrimitiveMesh::Capsule, {0, -0.3f, 0.14f}, {0, -0.58f, -0.04f}, 0.18f, skin);
    a.Mesh(leg, PrimitiveMesh::Box, {0, -0.58f, 0.04f}, {0.2f, 0.08f, 0.26f}, black);
  }
  a.Mesh(nullptr, PrimitiveMesh::Sphere, {0, 1.05f, 0}, {0.88f, 0.82f, 0.56f}, skin);
  // abs(i) lifts the two outer stripes by 0.08, from 1.0 to 1.08, so the three form a shallow V.
  for (int i = -1; i <= 1; ++i)
    a.Mesh(nullptr, PrimitiveMesh::Box, {0.15f * i, 1.0f + 0.08f * std::abs(i), 0.28f}, {0.05f, 0.3f, 0.02f},
           fire, Kind::Unlit);
  a.Mesh(nullptr, PrimitiveMesh::Sphere, {0, 1.55f, 0.06f}, Vec3(0.42f), skin);
  for (int side = -1; side <= 1; side += 2) {
    a.Mesh(nullptr, PrimitiveMesh::Sphere, {0.1f * side, 1.58f, 0.24f}, Vec3(0.08f), flame, Kind::Unlit);
    a.Segment(nullptr, PrimitiveMesh::Cone, {0.16f * side, 1.7f, 0}, {0.42f * side, 1.98f, -0.08f}, 0.12f,
              black);
    eng::Transform* wing = a.Pivot(side < 0 ? "wing_l" : "wing_r", nullptr, {0.22f * side, 1.28f, -0.28f});
    a.Segment(wing, PrimitiveMesh::Cylinder, Vec3(0), {0.75f * side, 0.45f, -0.25f}, 0.05f, black);
    // Mirroring across the middle flips the turns about Y and Z, so both angles are multiplied by
    // side. Without that, one wing would tilt the wrong way.
    a.Mesh(wing, PrimitiveMesh::Box, {0.42f * side, 0.12f, -0.16f}, {0.7f, 0.55f, 0.03f}, black, Kind::Lit,
           {0, -20.0f * side, 25.0f * side});
    eng::Transform* arm = a.Pivot(side < 0 ? "arm_l" : "arm_r", nullptr, {0.52f * side, 1.32f, 0});
    a.Segment(arm, PrimitiveMesh::Capsule, Vec3(0), {0.1f * side, -0.55f, 0.1f}, 0.24f, skin);
    a.Mesh(arm, PrimitiveMesh::Sphere, {0.1f * side, -0.64f, 0.14f}, Vec3(0.34f), black);
    // It has the same centre as the fist but is 0.42 across against 0.34, which leaves a shell
    // 0.04 thick around it.
    a.Mesh(arm, PrimitiveMesh::Sphere, {0.1f * side, -0.64f, 0.14f}, Vec3(0.42f), {1, 0.45f, 0.05f, 0.35f},
           Kind::Unlit);
  }
  // Crown of flames.
  for (int i = 0; i < 5; ++i) {
    // The flames are 72 degrees apart. Odd ones are 0.30 tall and yellow, even ones 0.24 and
    // orange; as five is odd, the last and the first are both orange.
    const float t = 6.2831853f * static_cast<float>(i) / 5.0f;
    a.Mesh(nullptr, PrimitiveMesh::Cone, {0.15f * std::sin(t), 1.78f, 0.15f * std::cos(t)},
           {0.12f, 0.24f + 0.06f * (i % 2), 0.12f}, i % 2 ? flame : fire, Kind::Unlit);
  }
  BossRig rig;
  rig.mLeft = a.Point("left_hand", {-0.6f, 0.6f, 0.9f});
  rig.mRight = a.Point("right_hand", {0.6f, 0.6f, 0.9f});
  rig.mRadius = 0.5f;
  rig.mHeight = 1.8f;
  return rig;
}

// --- Golem: stacked stone with blue crystals ---------------------------------------------------

BossRig Golem(Art& a) {
  const Color stone{0.52f, 0.49f, 0.44f, 1}, dark{0.38f, 0.36f, 0.33f, 1}, moss{0.35f, 0.55f, 0.25f, 1},
      crystal{0.35f, 0.75f, 1.0f, 1};
  BlockLegs(a, 0.55f, 0.3f, Vec3(0.42f, 0, 0.46f), dark, stone);
  // This slab and the one above it are turned a few degrees in opposite directions, so the stones
  // look stacked by hand and not cut to fit.
  a.Mesh(nullptr, PrimitiveMesh::Box, {0, 1.05f, 0}, {1.1f, 0.6f, 0.7f}, stone, Kind::Lit, {0, 4, 2});
  a.Mesh(nullptr, PrimitiveMesh::Box, {0, 1.42f, 0}, {1.25f, 0.36f, 0.78f}, dark, Kind::Lit, {0, -3, -2});
  a.Mesh(nullptr, PrimitiveMesh::Box, {0.2f, 1.61f, -0.1f}, {0.6f, 0.04f, 0.5f}, moss);
  a.Mesh(nullptr, PrimitiveMesh::Box, {-0.3f, 1.25f, 0.36f}, {0.3f, 0.2f, 0.03f}, moss);
  a.Mesh(nullptr, PrimitiveMesh::Sphere, {0, 1.1f, 0.36f}, {0.26f, 0.3f, 0.1f}, crystal, Kind::Unlit);
  a.Mesh(nullptr, PrimitiveMesh::Box, {0, 1.72f, 0.1f}, {0.36f, 0.3f, 0.36f}, stone);
  for (int side = -1; side <= 1; side += 2) {
    a.Mesh(nullptr, PrimitiveMesh::Box, {0.09f * side, 1.75f, 0.28f}, {0.08f, 0.05f, 0.02f}, crystal,
           Kind::Unlit);
    a.Mesh(nullptr, PrimitiveMesh::Sphere, {0.7f * side, 1.5f, 0}, Vec3(0.45f), dark);
    a.Segment(nullptr, PrimitiveMesh::Cone, {0.25f * side, 1.6f, -0.3f}, {0.35f * side, 1.95f, -0.42f}, 0.16f,
              crystal, Kind::Unlit);
    // The arm pivot is at 1.42 and the fist's centre 0.9 below it, so the fists hang to about 0.3
    // above the ground.
    eng::Transform* arm = a.Pivot(side < 0 ? "arm_l" : "arm_r", nullptr, {0.75f * side, 1.42f, 0});
    a.Mesh(arm, PrimitiveMesh::Box, {0, -0.35f, 0}, {0.3f, 0.55f, 0.32f}, stone, Kind::Lit,
           {0, 0, 4.0f * side});
    // The upper arm's roll changes sign with the side, but this turn is the same on both, so the
    // fists are not mirror images.
    a.Mesh(arm, PrimitiveMesh::Box, {0, -0.9f, 0.05f}, {0.5f, 0.45f, 0.5f}, dark, Kind::Lit, {8, 10, 0});
  }
  a.Segment(nullptr, PrimitiveMesh::Cone, {0, 1.6f, -0.35f}, {0, 2.05f, -0.5f}, 0.2f, crystal, Kind::Unlit);
  // The golem makes no strike points, so mFront, mLeft and mRight keep their defaults.
  BossRig rig;
  rig.mRadius = 0.58f;
  rig.mHeight = 1.85f;
  return rig;
}

}  // namespace

// Adds the parts to whatever the model already holds; a second call on the same model would stack
// another figure into the first. The builder object ends with the call, but the scene objects it
// created remain under the model.
BossRig BuildBossFigure(BossLook look, eng::Transform* model) {
  Art a(model);
  // The switch has no default, so a compiler can warn when a new look gets no case. Golem leaves
  // by break to the final return, which also gives a value outside the enum a figure.
  switch (look) {
    case BossLook::Metalon:
      return Metalon(a);
    case BossLook::ToonLizard:
      return ToonLizard(a);
    case BossLook::SpiderlingVenom:
      return SpiderlingVenom(a);
    case BossLook::RobotBoss:
      return RobotBoss(a);
    case BossLook::AlienHorror:
      return AlienHorror(a);
    case BossLook::AlienSerpent:
      return AlienSerpent(a);
    case BossLook::FireDemon:
      return FireDemon(a);
    case BossLook::Golem:
      break;
  }
  return Golem(a);
}

}  // namespace gs::content

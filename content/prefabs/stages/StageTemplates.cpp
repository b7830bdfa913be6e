/*
 * Turns a named stage description into scene objects: coloured ground with small marks, a floor
 * collider, scattered props, weather settings and an optional scaler. RegisterStageTemplates
 * stores one factory per known stage, and each factory calls BuildStage with its name. That name
 * also seeds a private random generator, passed by reference through the ground marks and then the
 * props, so the same data gives the same stage each time. The sequence of draws is therefore part
 * of a stage's look: adding, removing or reordering one changes what is placed after it.
 */
#include "content/prefabs/stages/StageTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "content/prefabs/Primitives.h"
#include "content/prefabs/enemies/FormationData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/BattleStageScaler.h"
#include "game/presentation/StageWeather.h"

namespace gs::content {

// Reads exactly "#RRGGBB" in either letter case; any other length, a missing # or a bad digit
// gives the fallback as a whole, never a half-read colour. Each pair of digits becomes 0 to 255
// and is divided by 255, and alpha is 1. For example "#6EBA45" gives 110, 186 and 69, or about
// 0.43, 0.73 and 0.27.
eng::Color ParseHexColor(const std::string& text, eng::Color fallback) {
  if (text.size() != 7 || text[0] != '#') return fallback;
  float c[3];
  for (int i = 0; i < 3; ++i) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      // Skips the # and then takes two characters per channel: green (i = 1) reads text[3] and
      // text[4].
      const char ch = text[1 + 2 * i + k];
      int d;
      if (ch >= '0' && ch <= '9')
        d = ch - '0';
      else if (ch >= 'a' && ch <= 'f')
        d = ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F')
        d = ch - 'A' + 10;
      else
        return fallback;
      v = v * 16 + d;
    }
    c[i] = static_cast<float>(v) / 255.0f;
  }
  return {c[0], c[1], c[2], 1};
}

namespace {
using eng::Color;
using eng::PrimitiveMesh;
using eng::Vec3;

// A small generator of its own: stage looks must not move the battle's random sequence.
struct Dice {
  uint32_t state;
  // An FNV-1a hash of the name. The cast to uint8_t keeps bytes above 127 from being
  // sign-extended, so the seed is the same whether char is signed or not, and the unsigned product
  // wraps by definition.
  explicit Dice(const std::string& seed) : state(2166136261u) {
    for (char c : seed) state = (state ^ static_cast<uint8_t>(c)) * 16777619u;
  }
  // A 32-bit xorshift step. The low 24 bits are divided by 2^24, which a float holds exactly, so
  // the result starts at 0 and stays below 1; the largest is 16777215 / 16777216. Callers that
  // turn it into an index or a count rely on that upper limit.
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0xffffff) / static_cast<float>(0x1000000);
  }
  // Uses up exactly one draw. Range(0.8, 1.4) with a draw of 0.5 gives 1.1.
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

// Caps each channel at 1 so that brightening cannot leave the colour range, and keeps alpha. A
// factor of 1.15 turns 0.5 into 0.575.
Color Shade(Color c, float f) {
  return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a};
}

// Adds one primitive under the parent, by default lit and unturned. AddPrimitive takes the kind
// before the angles, the reverse of the order here.
eng::GameObject* Part(eng::Transform* parent, const char* name, PrimitiveMesh mesh, const Vec3& pos,
                      const Vec3& scale, Color color, const Vec3& euler = Vec3(0),
                      eng::gfx::MaterialKind kind = eng::gfx::MaterialKind::Lit) {
  return AddPrimitive(parent, mesh, pos, scale, color, kind, euler, name)->gameObject();
}

// Props are built at unit size around their foot point; `s` scales them.
using PropFn = std::function<void(eng::Transform*, float s, Dice&)>;

// Puts the box on the prop's root, so it turns with the prop but not with the turn of a single
// part. The y is the height of the box's centre: half the height makes it stand on the ground, as
// for a pine of size 1, where height 2 and centre 1 cover 0 to 2.
void Solid(eng::Transform* prop, const Vec3& size, float y) {
  auto* c = prop->gameObject()->AddComponent<eng::BoxCollider>(size);
  c->SetCenter({0, y, 0});
}

// Cylinders are placed by their centre with half their height as y scale, and cones by their foot.
// At size 1 the trunk covers 0 to 1, the lower crown starts at 0.9 inside it, and the upper one
// starts at 1.9, below the lower tip at 2.5. The collider covers just the trunk's surroundings, so
// the wide crown blocks nothing.
void Pine(eng::Transform* t, float s, Dice&, Color leaf) {
  Part(t, "trunk", PrimitiveMesh::Cylinder, {0, 0.5f * s, 0}, {0.3f * s, 0.5f * s, 0.3f * s},
       Color(0.45f, 0.3f, 0.18f, 1));
  Part(t, "crown_low", PrimitiveMesh::Cone, {0, 0.9f * s, 0}, {1.8f * s, 1.6f * s, 1.8f * s}, leaf);
  Part(t, "crown_top", PrimitiveMesh::Cone, {0, 1.9f * s, 0}, {1.2f * s, 1.3f * s, 1.2f * s},
       Shade(leaf, 1.15f));
  Solid(t, {0.4f * s, 2 * s, 0.4f * s}, s);
}

// The names a stage may list in mProps, with their builders. The map is built on first use and
// then left unchanged, so BuildStage can keep pointers to its entries. How many numbers a builder
// draws matters beyond its own prop, because later props continue the same sequence.
const std::map<std::string, PropFn>& PropKinds() {
  static const std::map<std::string, PropFn> kinds = {
      {"pine", [](eng::Transform* t, float s, Dice& d) { Pine(t, s, d, Color(0.18f, 0.5f, 0.22f, 1)); }},
      {"fir",
       [](eng::Transform* t, float s, Dice& d) {
         Pine(t, s, d, Color(0.2f, 0.4f, 0.35f, 1));
         // At height 2.6 the upper crown has narrowed to about 0.55, so a cap 0.6 wide shows
         // outside it.
         Part(t, "snow_cap", PrimitiveMesh::Cone, {0, 2.6f * s, 0}, {0.6f * s, 0.5f * s, 0.6f * s},
              Color(0.95f, 0.97f, 1, 1));
       }},
      {"palm",
       [](eng::Transform* t, float s, Dice&) {
         Part(t, "trunk", PrimitiveMesh::Cylinder, {0, 1.2f * s, 0}, {0.25f * s, 1.2f * s, 0.25f * s},
              Color(0.6f, 0.45f, 0.25f, 1), {0, 0, 6});
         // Four boxes centred on the trunk's top, yawed to 45, 135, 225 and 315 degrees and each
         // pitched by 20.
         for (int i = 0; i < 4; ++i)
           Part(t, "leaf", PrimitiveMesh::Box, {0, 2.4f * s, 0}, {0.3f * s, 0.06f * s, 1.8f * s},
                Color(0.25f, 0.6f, 0.2f, 1), {20, 45.0f + 90.0f * static_cast<float>(i), 0});
         Solid(t, {0.4f * s, 2.4f * s, 0.4f * s}, 1.2f * s);
       }},
      {"rock",
       [](eng::Transform* t, float s, Dice& d) {
         // Only the stone takes the random turn; the pebble and the collider keep the prop's own
         // direction.
         Part(t, "stone", PrimitiveMesh::Sphere, {0, 0.35f * s, 0}, {1.4f * s, 0.8f * s, 1.1f * s},
              Color(0.55f, 0.55f, 0.52f, 1), {0, d.Range(0, 180), 0}, eng::gfx::MaterialKind::Flat);
         Part(t, "pebble", PrimitiveMesh::Sphere, {0.7f * s, 0.15f * s, 0.3f * s}, eng::Vec3(0.4f * s),
              Color(0.5f, 0.5f, 0.48f, 1));
         Solid(t, {1.3f * s, 0.7f * s, 1.0f * s}, 0.35f * s);
       }},
      {"basalt",
       [](eng::Transform* t, float s, Dice&) {
         // i % 2 makes the middle column the tall one: half heights 0.6, 0.9 and 0.6 give columns
         // of 1.2, 1.8 and 1.2. The collider takes the tallest, 1.8, for the full width.
         for (int i = 0; i < 3; ++i)
           Part(t, "column", PrimitiveMesh::Cylinder,
                {0.45f * s * static_cast<float>(i - 1), (0.6f + 0.3f * static_cast<float>(i % 2)) * s, 0},
                {0.5f * s, (0.6f + 0.3f * static_cast<float>(i % 2)) * s, 0.5f * s},
                Color(0.16f, 0.14f, 0.15f, 1), Vec3(0), eng::gfx::MaterialKind::Flat);
         Solid(t, {1.5f * s, 1.8f * s, 0.6f * s}, 0.9f * s);
       }},
      {"fence",
       [](eng::Transform* t, float s, Dice&) {
         const Color wood(0.6f, 0.42f, 0.25f, 1);
         // Posts stand at -1.5, -0.5, 0.5 and 1.5. One collider spans the whole fence, so nothing
         // slips between them.
         for (int i = 0; i < 4; ++i)
           Part(t, "post", PrimitiveMesh::Box, {(static_cast<float>(i) - 1.5f) * s, 0.45f * s, 0},
                {0.12f * s, 0.9f * s, 0.12f * s}, wood);
         Part(t, "rail_top", PrimitiveMesh::Box, {0, 0.7f * s, 0}, {3.2f * s, 0.1f * s, 0.06f * s}, wood);
         Part(t, "rail_low", PrimitiveMesh::Box, {0, 0.35f * s, 0}, {3.2f * s, 0.1f * s, 0.06f * s}, wood);
         Solid(t, {3.2f * s, 0.9f * s, 0.15f * s}, 0.45f * s);
       }},
      {"bush",
       [](eng::Transform* t, float s, Dice&) {
         // No Solid call, so a bush does not block movement. The same holds for dune, snow_mound,
         // vent and ember.
         Part(t, "leaves", PrimitiveMesh::Sphere, {0, 0.35f * s, 0}, {1.1f * s, 0.7f * s, 1.1f * s},
              Color(0.25f, 0.55f, 0.2f, 1));
         Part(t, "leaves2", PrimitiveMesh::Sphere, {0.45f * s, 0.25f * s, 0.2f * s}, eng::Vec3(0.6f * s),
              Color(0.3f, 0.6f, 0.22f, 1));
       }},
      {"cactus",
       [](eng::Transform* t, float s, Dice&) {
         const Color g(0.3f, 0.58f, 0.3f, 1);
         Part(t, "stem", PrimitiveMesh::Capsule, {0, 0.9f * s, 0}, {0.4f * s, 0.9f * s, 0.4f * s}, g);
         Part(t, "arm", PrimitiveMesh::Capsule, {0.35f * s, 1.0f * s, 0}, {0.25f * s, 0.3f * s, 0.25f * s},
              g);
         Solid(t, {0.4f * s, 1.8f * s, 0.4f * s}, 0.9f * s);
       }},
      {"dune",
       [](eng::Transform* t, float s, Dice&) {
         // The sphere is centred at ground level, so its lower half is buried and a dome 0.6 high
         // shows at size 1.
         Part(t, "sand", PrimitiveMesh::Sphere, {0, 0, 0}, {5 * s, 1.2f * s, 3 * s},
              Color(0.86f, 0.72f, 0.42f, 1), Vec3(0), eng::gfx::MaterialKind::Flat);
       }},
      {"column",
       [](eng::Transform* t, float s, Dice& d) {
         // Drawn once and reused, so that the shaft and the collider end at the same height.
         const float h = d.Range(1.2f, 2.6f) * s;
         Part(t, "shaft", PrimitiveMesh::Cylinder, {0, 0.5f * h, 0}, {0.6f * s, 0.5f * h, 0.6f * s},
              Color(0.85f, 0.78f, 0.62f, 1));
         Part(t, "base", PrimitiveMesh::Box, {0, 0.1f * s, 0}, {0.9f * s, 0.2f * s, 0.9f * s},
              Color(0.8f, 0.72f, 0.58f, 1));
         Solid(t, {0.7f * s, h, 0.7f * s}, 0.5f * h);
       }},
      {"ice_block",
       [](eng::Transform* t, float s, Dice& d) {
         // A quarter turn is enough, since a square block looks the same after 90 degrees.
         Part(t, "ice", PrimitiveMesh::Box, {0, 0.5f * s, 0}, eng::Vec3(1.0f * s),
              Color(0.7f, 0.88f, 1, 0.85f), {0, d.Range(0, 90), 0});
         Solid(t, eng::Vec3(1.0f * s), 0.5f * s);
       }},
      {"snow_mound",
       [](eng::Transform* t, float s, Dice&) {
         Part(t, "snow", PrimitiveMesh::Sphere, {0, 0, 0}, {3 * s, 1 * s, 2.2f * s},
              Color(0.96f, 0.98f, 1, 1), Vec3(0), eng::gfx::MaterialKind::Flat);
       }},
      {"cabin",
       [](eng::Transform* t, float s, Dice&) {
         Part(t, "walls", PrimitiveMesh::Box, {0, 0.8f * s, 0}, {2.4f * s, 1.6f * s, 2 * s},
              Color(0.55f, 0.36f, 0.2f, 1));
         Part(t, "roof", PrimitiveMesh::Cone, {0, 1.6f * s, 0}, {3.4f * s, 1.2f * s, 3 * s},
              Color(0.95f, 0.97f, 1, 1));
         Solid(t, {2.4f * s, 1.6f * s, 2 * s}, 0.8f * s);
       }},
      {"vent",
       [](eng::Transform* t, float s, Dice&) {
         Part(t, "cone", PrimitiveMesh::Cone, {0, 0, 0}, {1.6f * s, 0.8f * s, 1.6f * s},
              Color(0.2f, 0.17f, 0.16f, 1));
         Part(t, "glow", PrimitiveMesh::Cylinder, {0, 0.8f * s, 0}, {0.4f * s, 0.02f * s, 0.4f * s},
              Color(1, 0.45f, 0.1f, 1), Vec3(0), eng::gfx::MaterialKind::Unlit);
       }},
      {"crystal",
       [](eng::Transform* t, float s, Dice& d) {
         // Three shards at x -0.3, 0 and 0.3, tilted by -12, 0 and 12 degrees, with the middle one
         // moved 0.2 along z. Each draws its own height, while the collider has a fixed one.
         for (int i = 0; i < 3; ++i)
           Part(t, "shard", PrimitiveMesh::Cone,
                {0.3f * s * static_cast<float>(i - 1), 0, 0.2f * s * static_cast<float>(i % 2)},
                {0.45f * s, d.Range(1.0f, 2.2f) * s, 0.45f * s}, Color(0.75f, 0.3f, 0.95f, 1),
                {0, 0, 12.0f * static_cast<float>(i - 1)}, eng::gfx::MaterialKind::Unlit);
         Solid(t, {1.0f * s, 1.6f * s, 0.8f * s}, 0.8f * s);
       }},
      {"ember",
       [](eng::Transform* t, float s, Dice&) {
         // The height and thickness are not multiplied by s, so a pool of any size stays a thin
         // sheet from 0 to 0.02.
         Part(t, "pool", PrimitiveMesh::Cylinder, {0, 0.01f, 0}, {2.4f * s, 0.01f, 1.6f * s},
              Color(1, 0.38f, 0.05f, 1), Vec3(0), eng::gfx::MaterialKind::Unlit);
       }},
      {"neon_sign",
       [](eng::Transform* t, float s, Dice& d) {
         // One draw per sign picks pink or cyan, evenly.
         const Color neon = d.Next() < 0.5f ? Color(1, 0.2f, 0.8f, 1) : Color(0.2f, 0.95f, 1, 1);
         Part(t, "pole", PrimitiveMesh::Cylinder, {0, 1.2f * s, 0}, {0.12f * s, 1.2f * s, 0.12f * s},
              Color(0.3f, 0.32f, 0.38f, 1));
         Part(t, "sign", PrimitiveMesh::Box, {0, 2.5f * s, 0}, {1.6f * s, 0.6f * s, 0.1f * s}, neon, Vec3(0),
              eng::gfx::MaterialKind::Unlit);
         Solid(t, {0.2f * s, 2.4f * s, 0.2f * s}, 1.2f * s);
       }},
      {"crate",
       [](eng::Transform* t, float s, Dice& d) {
         Part(t, "box", PrimitiveMesh::Box, {0, 0.45f * s, 0}, eng::Vec3(0.9f * s),
              Color(0.42f, 0.45f, 0.52f, 1), {0, d.Range(0, 90), 0});
         Part(t, "stripe", PrimitiveMesh::Box, {0, 0.45f * s, 0}, {0.92f * s, 0.1f * s, 0.92f * s},
              Color(1, 0.75f, 0.1f, 1));
         Solid(t, eng::Vec3(0.9f * s), 0.45f * s);
       }},
      {"pylon",
       [](eng::Transform* t, float s, Dice&) {
         Part(t, "mast", PrimitiveMesh::Box, {0, 1.5f * s, 0}, {0.3f * s, 3 * s, 0.3f * s},
              Color(0.35f, 0.38f, 0.45f, 1));
         Part(t, "light", PrimitiveMesh::Sphere, {0, 3.1f * s, 0}, eng::Vec3(0.35f * s),
              Color(0.2f, 1, 0.6f, 1), Vec3(0), eng::gfx::MaterialKind::Unlit);
         Solid(t, {0.3f * s, 3 * s, 0.3f * s}, 1.5f * s);
       }},
      {"rail",
       [](eng::Transform* t, float s, Dice&) {
         Part(t, "bar", PrimitiveMesh::Box, {0, 0.8f * s, 0}, {4 * s, 0.08f * s, 0.08f * s},
              Color(0.2f, 0.95f, 1, 1), Vec3(0), eng::gfx::MaterialKind::Unlit);
         Part(t, "foot_l", PrimitiveMesh::Box, {-1.9f * s, 0.4f * s, 0}, {0.1f * s, 0.8f * s, 0.1f * s},
              Color(0.3f, 0.32f, 0.38f, 1));
         Part(t, "foot_r", PrimitiveMesh::Box, {1.9f * s, 0.4f * s, 0}, {0.1f * s, 0.8f * s, 0.1f * s},
              Color(0.3f, 0.32f, 0.38f, 1));
         Solid(t, {4 * s, 0.8f * s, 0.15f * s}, 0.4f * s);
       }},
  };
  return kinds;
}

// Ground marks by ground type: tufts, ripples, cracks, grid lines.
void GroundDetail(eng::Transform* root, const StageLook& look, Color ground, Dice& dice) {
  const std::string& g = look.mGround;
  for (int i = 0; i < 24; ++i) {
    // One draw per statement: the order of draws inside one call's arguments is up to the
    // compiler (it differs between x86-64 and arm64), and every stage must look alike everywhere.
    const float z = dice.Range(-19, 19);
    const Vec3 p(dice.Range(-30, 30), 0.005f, z);
    if (g == "lava") {
      const float turn = dice.Range(0, 180);
      Part(root, "crack", PrimitiveMesh::Box, p, {dice.Range(1.5f, 4), 0.01f, 0.12f},
           Color(1, 0.35f, 0.05f, 1), {0, turn, 0}, eng::gfx::MaterialKind::Unlit);
    } else if (g == "metal") {
      // Twelve lines at fixed steps of 6, from x = -33 to 33, instead of the random point. The
      // other twelve passes add nothing but still use up their two draws.
      if (i < 12)
        Part(root, "line", PrimitiveMesh::Box, {-33.0f + 6.0f * static_cast<float>(i), 0.005f, 0},
             {0.05f, 0.01f, 40}, Color(0.2f, 0.9f, 1, 0.6f), Vec3(0), eng::gfx::MaterialKind::Unlit);
    } else {
      const Color shade = Shade(ground, dice.Range(0.85f, 1.1f));
      // The two draws inside the braces are in a fixed order, because C++ evaluates a braced list
      // from left to right. In plain call arguments they would need statements of their own.
      Part(root, "patch", PrimitiveMesh::Cylinder, p, {dice.Range(1, 3), 0.005f, dice.Range(1, 3)}, shade,
           Vec3(0), eng::gfx::MaterialKind::Flat);
    }
  }
  // Small things on the field itself (no colliders: nothing here stops a team): tufts of grass,
  // pebbles, lumps of snow, glints of metal.
  const Color tuft = g == "grass"  ? Color(0.3f, 0.62f, 0.22f, 1)
                     : g == "sand" ? Color(0.78f, 0.62f, 0.36f, 1)
                     : g == "snow" ? Color(0.85f, 0.9f, 0.97f, 1)
                     : g == "lava" ? Color(0.12f, 0.1f, 0.1f, 1)
                                   : Color(0.4f, 0.45f, 0.55f, 1);
  // These stay within 24 by 11 of the centre, short of the long rows of props that begin at 11.5.
  for (int i = 0; i < 40; ++i) {
    const float z = dice.Range(-11, 11);
    const Vec3 p(dice.Range(-24, 24), 0, z);
    if (g == "grass") {
      Part(root, "tuft", PrimitiveMesh::Cone, p, {0.25f, dice.Range(0.15f, 0.3f), 0.25f}, tuft, Vec3(0),
           eng::gfx::MaterialKind::Flat);
    } else {
      // Drawn before the call, since the size in the same argument list draws as well.
      const float turn = dice.Range(0, 180);
      Part(root, "pebble", PrimitiveMesh::Sphere, p,
           {dice.Range(0.15f, 0.4f), 0.12f, dice.Range(0.15f, 0.35f)}, tuft, {0, turn, 0},
           eng::gfx::MaterialKind::Flat);
    }
  }
}
}  // namespace

// Builds a new object tree for one stage, or returns nullptr for a name the data does not have. An
// unreadable ground colour becomes the default green.
eng::GameObject* BuildStage(const std::string& name) {
  const FormationData& data = Formations();
  auto it = data.mStages.find(name);
  if (it == data.mStages.end()) return nullptr;
  const StageLook& look = it->second;
  const Color ground = ParseHexColor(look.mGroundColor, Color(0.43f, 0.73f, 0.27f, 1));
  Dice dice(name);

  eng::GameObject* root = eng::GameObject::Create(name);
  Part(root->transform(), "Ground", PrimitiveMesh::Plane, Vec3(0), {72, 1, 46}, ground, Vec3(0),
       eng::gfx::MaterialKind::Flat);
  // The top lies at -0.3 + 0.29 = -0.01, just under the ground plane, so the two do not flicker.
  // It sticks out by 1 on each side as a darker rim.
  Part(root->transform(), "GroundEdge", PrimitiveMesh::Box, {0, -0.3f, 0}, {74, 0.58f, 48},
       Shade(ground, 0.75f), Vec3(0), eng::gfx::MaterialKind::Flat);
  eng::GameObject* floor = eng::GameObject::Create("Floor", root->transform());
  // The collider is wider than the visible ground, 90 by 60 against 72 by 46, so there is still
  // floor beyond the drawn edge.
  auto* floor_collider = floor->AddComponent<eng::BoxCollider>(Vec3(90, 1, 60));
  floor_collider->SetCenter({0, -0.52f, 0});  // top at -0.02
  // Units push themselves with a few newtons; a frictionless floor leaves their drag to slow them.
  floor_collider->SetFriction(0);
  GroundDetail(root->transform(), look, ground, dice);

  eng::GameObject* props = eng::GameObject::Create("Props", root->transform());
  const auto& kinds = PropKinds();
  std::vector<const PropFn*> fns;
  std::vector<std::string> names;
  // Names without a builder are skipped silently. A name listed twice is kept twice and is picked
  // more often: pine, pine, rock gives pine two times out of three. If none remains, the stage has
  // no props and no more numbers are drawn.
  for (const std::string& p : look.mProps)
    if (auto k = kinds.find(p); k != kinds.end()) {
      fns.push_back(&k->second);
      names.push_back(p);
    }
  if (!fns.empty()) {
    // Gives 16 to 23 props, since the draw stays below 1 and the product below 8.
    const int count = 16 + static_cast<int>(dice.Next() * 8);
    for (int i = 0; i < count; ++i) {
      // With three kinds a draw of 0.5 gives 1.5 and so index 1. The remainder keeps the index
      // inside the list, and the check for an empty list above keeps it from dividing by zero.
      const size_t k = static_cast<size_t>(dice.Next() * static_cast<float>(fns.size())) % fns.size();
      // Along the two long sides, and a few at the far ends; the field in between stays clear.
      Vec3 p;
      // Props 4, 9, 14 and 19 go to the far ends, so a stage has three or four there. The others
      // alternate by index, even ones at positive z and odd ones at negative z.
      if (i % 5 == 4) {
        const float side = dice.Next() < 0.5f ? -1.0f : 1.0f;
        p = {side * dice.Range(25, 32), 0, dice.Range(-14, 14)};
      } else {
        p = {dice.Range(-30, 30), 0, (i % 2 ? -1.0f : 1.0f) * dice.Range(11.5f, 18)};
      }
      eng::GameObject* prop = eng::GameObject::Create(names[k], props->transform());
      prop->transform()->SetLocalPosition(p);
      prop->transform()->SetLocalEulerAngles({0, dice.Range(0, 360), 0});
      (*fns[k])(prop->transform(), dice.Range(0.8f, 1.4f), dice);
    }
  }
  // Done once the ground, floor and props are all attached, so that the whole tree gets the layer.
  // If the name is not defined and the lookup gives a negative number, layer 0 is used.
  root->SetLayerRecursively(std::max(0, eng::Layers::NameToLayer("Scenery")));

  const std::optional<Weather> weather = WeatherNamed(look.mWeather);
  if (!weather)
    eng::Log::Warn("layouts/formations.json: stage {}: unknown weather \"{}\", none shown", name,
                   look.mWeather);
  // The component is added even for an unknown weather name, with a default Weather in its place.
  auto* stage_weather = root->AddComponent<StageWeather>();
  stage_weather->mWeather = weather.value_or(Weather{});
  // Chapters 1 to 9 become two digits, such as 3 to "03"; any other number becomes "01".
  stage_weather->mChapter =
      look.mChapter >= 1 && look.mChapter <= 9 ? "0" + std::to_string(look.mChapter) : "01";
  // The scaler is added only for a positive boost; at zero or below the stage has none.
  if (look.mBoost > 0) root->AddComponent<BattleStageScaler>()->mScaler = look.mBoost;
  return root;
}

void RegisterStageTemplates() {
  for (const auto& [name, look] : Formations().mStages) {
    // The factory captures this copy, so it does not depend on the loop's variables after the loop
    // has moved on. The stage is built when the factory is called, not here.
    const std::string n = name;
    eng::Resources::Register("Stage/" + n, [n] { return BuildStage(n); });
  }
}

}  // namespace gs::content

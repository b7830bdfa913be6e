/*
 * Builds the player's team objects and registers one factory for each roster id. A build looks up
 * the roster entry, lays out unit slots, adds the marching body, places the units, measures the
 * figures to find the board scale, and then adds glows and the show-up animator. The body comes
 * before the units because each unit targets the move target created with it, and measuring comes
 * before the root is scaled. The animation clips and the team meet through two event names, which
 * must be spelled alike in both places.
 */
#include "content/prefabs/teams/TeamTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/prefabs/enemies/FormationData.h"
#include "content/prefabs/teams/TeamUnits.h"
#include "content/prefabs/ui/TeamPictures.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/IdText.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamCollider.h"

namespace gs::content {

// Rows run along z and are stacked along x, each centred on its own count, so a short last row
// still sits in the middle. With 5 units at spacing 1, per_row is 3 and rows is 2: three stand at
// x -0.5 with z -1, 0, 1, and two at x 0.5 with z -0.5, 0.5. A count of zero or less gives no
// slots.
std::vector<eng::Vec3> TeamSlots(int count, float spacing) {
  std::vector<eng::Vec3> slots;
  if (count <= 0) return slots;
  const int per_row = count <= 2 ? count : count <= 4 ? 2 : 3;
  const int rows = (count + per_row - 1) / per_row;
  for (int r = 0; r < rows; ++r) {
    const int in_row = std::min(per_row, count - r * per_row);
    const float x = (static_cast<float>(r) - 0.5f * static_cast<float>(rows - 1)) * spacing;
    for (int c = 0; c < in_row; ++c) {
      const float z = (static_cast<float>(c) - 0.5f * static_cast<float>(in_row - 1)) * spacing;
      slots.emplace_back(x, 0.0f, z);
    }
  }
  return slots;
}

// Needs a team already attached to its object. The slots must be centred on the root, because the
// box is sized from the largest absolute offset and would otherwise be too wide on one side.
void BuildTeamBody(RobotTeam* team, const std::vector<eng::Vec3>& slots, float spacing) {
  eng::GameObject* go = team->gameObject();
  float max_x = 0, max_z = 0;
  for (const eng::Vec3& s : slots) {
    max_x = std::max(max_x, std::fabs(s.x));
    max_z = std::max(max_z, std::fabs(s.z));
  }
  // Half a spacing is left beyond the outermost slots on every side. Two units at spacing 1 stand
  // at z ±0.5, so the box is 1 by 1 by 2; with no slots it is one spacing square.
  const eng::Vec3 size(2 * max_x + spacing, 1.0f, 2 * max_z + spacing);
  auto* col = go->AddComponent<eng::BoxCollider>(size);
  col->SetCenter({0, 0.6f, 0});
  col->SetEnabled(false);
  auto* rb = go->AddComponent<eng::Rigidbody>();
  rb->SetIsKinematic(true);
  rb->SetUseGravity(false);
  rb->SetMass(1);
  rb->SetDrag(0.6f);  // a march force of 3.5 settles near 3.5 m/s
  rb->SetConstraints(eng::kFreezePositionY | eng::kFreezeRotation);
  go->AddComponent<RobotTeamCollider>()->mTeam = team;
  team->mRigidbody = rb;
  team->mCollider = col;
  eng::GameObject* target = eng::GameObject::Create("MoveTarget", go->transform());
  team->mMoveTarget = target->transform();
}

namespace {
// Built on the first call and then shared by every player team, so it is const: a change here
// would reach all of them.
std::shared_ptr<const eng::AnimatorController> ShowUpController() {
  static const std::shared_ptr<const eng::AnimatorController> controller = [] {
    eng::AnimatorController c;
    c.defaultState = "Idle";
    c.parameters = {{"ShowUp", eng::ParameterType::Trigger, 0},
                    {"Selected", eng::ParameterType::Trigger, 0},
                    {"Idle", eng::ParameterType::Trigger, 0}};
    eng::AnimatorState idle{"Idle", {}, 1};
    idle.clip.length = 1;
    idle.clip.loop = true;
    eng::AnimatorState show{"ShowUp", {}, 1};
    show.clip.length = 0.6f;
    // The second event is timed with the offset track: the team drops from 3 m up and touches down
    // at 0.45 s, just when "RobotTeamShowUp" fires. Move both times together. The scale overshoots
    // to 1.15 on the way and settles at 1.
    show.clip.events = {{0.01f, "RobotTeamShowUpAnimStart"}, {0.45f, "RobotTeamShowUp"}};
    show.clip.scale.keys = {{0, eng::Vec3(0.2f)}, {0.35f, eng::Vec3(1.15f)}, {0.6f, eng::Vec3(1)}};
    show.clip.offset.keys = {{0, {0, 3, 0}}, {0.45f, {0, 0, 0}}};
    eng::AnimatorState selected{"Selected", {}, 1};
    selected.clip.length = 0.5f;
    selected.clip.loop = true;
    selected.clip.scale.keys = {{0, eng::Vec3(1.1f)}, {0.25f, eng::Vec3(1.15f)}, {0.5f, eng::Vec3(1.1f)}};
    selected.clip.offset.keys = {{0, {0, 0.4f, 0}}};
    c.states = {idle, show, selected};
    eng::AnimatorTransition to_show;
    to_show.to = "ShowUp";
    to_show.trigger = "ShowUp";
    // Lets a new trigger restart the show-up while one is still playing.
    to_show.canTransitionToSelf = true;
    eng::AnimatorTransition to_selected;
    to_selected.to = "Selected";
    to_selected.trigger = "Selected";
    eng::AnimatorTransition to_idle;
    to_idle.to = "Idle";
    to_idle.trigger = "Idle";
    eng::AnimatorTransition show_done;
    show_done.from = "ShowUp";
    show_done.to = "Idle";
    // Leaves at the end of the clip, after 0.6 s, without a trigger; "Selected" loops until
    // another trigger arrives.
    show_done.exitTime = 1.0f;
    c.transitions = {to_show, to_selected, to_idle, show_done};
    c.Finalize();
    return std::make_shared<const eng::AnimatorController>(std::move(c));
  }();
  return controller;
}

eng::GameObject* Decoration(const char* name, eng::Transform* parent, eng::PrimitiveMesh mesh,
                            const eng::Vec3& pos, const eng::Vec3& scale, eng::Color color) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(pos);
  go->transform()->SetLocalScale(scale);
  go->AddComponent<eng::MeshRenderer>(mesh, color, eng::gfx::MaterialKind::Unlit);
  return go;
}
}  // namespace

float BoardScale(eng::GameObject* team, float height) {
  constexpr float kHalfTile = 0.72f;  // metres from a cell's centre, leaving the parts' own size
  constexpr float kTallest = 2.4f;    // metres on the board
  const eng::Vec3 centre = team->transform()->position();
  float reach = 0;
  for (const eng::MeshRenderer* part : team->GetComponentsInChildren<eng::MeshRenderer>(true)) {
    // Offsets are taken in world space between centres, so the root must still have scale 1 here,
    // and a part's own extent is not counted.
    const eng::Vec3 d = part->transform()->position() - centre;
    reach = std::max({reach, std::fabs(d.x), std::fabs(d.z)});
  }
  float scale = 1;
  if (reach > kHalfTile) scale = kHalfTile / reach;
  if (height * scale > kTallest) scale = kTallest / height;
  return scale;
}

eng::GameObject* BuildPlayerTeam(int team_id) {
  const FormationData& data = Formations();
  auto it = data.mRoster.find(team_id);
  if (it == data.mRoster.end()) return nullptr;
  const RosterEntry& entry = it->second;

  eng::GameObject* go = eng::GameObject::Create(IdText("Team_", team_id));
  auto* team = go->AddComponent<RobotTeam>();
  team->mTeamID = team_id;
  team->mTeamName = entry.mName;
  team->mTeamIconSprite = {TeamPictureName(team_id)};
  team->mForceDirection = eng::Vec3(-1, 0, 0);
  const float spacing = UnitSpacing(entry.mUnitID);
  const std::vector<eng::Vec3> slots = TeamSlots(entry.mUnits, spacing);
  BuildTeamBody(team, slots, spacing);

  for (size_t i = 0; i < slots.size(); ++i) {
    RobotBase* unit = MakeTeamUnit(entry.mUnitID, go->transform());
    unit->transform()->SetLocalPosition(slots[i]);
    unit->transform()->SetLocalEulerAngles({0, kPlayerUnitYaw, 0});
    unit->mTarget = team->mMoveTarget;
    unit->mRobotTeam = team;
    team->mRobotList.emplace_back(unit);
  }

  // Measured on the figures as built, before the glows that sit under the whole team.
  team->mBoardScale = BoardScale(go, UnitHeightOf(entry.mUnitID));
  // Scales body, units and move target together. The glows added below are children too, so their
  // sizes are given in unscaled team units.
  go->transform()->SetLocalScale(eng::Vec3(team->mBoardScale));

  // One unit at spacing 1 gives 0.9, and two or more give 1.4; the radius does not grow further
  // with the count.
  const float radius = 0.5f * static_cast<float>(slots.size() > 1 ? 2 : 1) * spacing + 0.4f;
  if (entry.mLevel == 5)
    team->m5StarGrow = Decoration("5StarGrow", go->transform(), eng::PrimitiveMesh::Cylinder, {0, 0.02f, 0},
                                  {2 * radius, 0.01f, 2 * radius}, eng::Color(1, 0.82f, 0.2f, 0.6f));
  if (entry.mLevel >= 6) {
    eng::GameObject* glow = Decoration("UnLockSixEffect", go->transform(), eng::PrimitiveMesh::Sphere,
                                       {0, 1, 0}, eng::Vec3(2.2f * radius), eng::Color(1, 0.9f, 0.4f, 0.35f));
    glow->SetActive(false);
    team->mUnLockSixEffect = glow;
  }

  auto* anim = go->AddComponent<eng::Animator>(ShowUpController());
  team->mAnimator = anim;
  // The callbacks hold a Ref and test it on each call, so an event that arrives when the team is
  // gone does nothing.
  eng::Ref<RobotTeam> ref(team);
  anim->RegisterEvent(
      "RobotTeamShowUpAnimStart",
      [ref] {
        if (RobotTeam* t = ref.Get()) t->RobotTeamShowUpAnimStart();
      },
      team);
  anim->RegisterEvent(
      "RobotTeamShowUp",
      [ref] {
        if (RobotTeam* t = ref.Get()) t->RobotTeamShowUp();
      },
      team);

  // Done last so that units and glows get the layer as well. A negative lookup result falls back
  // to layer 0.
  go->SetLayerRecursively(std::max(0, eng::Layers::NameToLayer("Player")));
  return go;
}

void RegisterTeamTemplates() {
  for (const auto& [id, entry] : Formations().mRoster) {
    // A plain copy, because a structured binding cannot be captured by a lambda before C++20. The
    // factory keeps only the id and looks the entry up again when it runs.
    const int team_id = id;
    eng::Resources::Register(IdText("Team/", team_id), [team_id] { return BuildPlayerTeam(team_id); });
  }
}

}  // namespace gs::content

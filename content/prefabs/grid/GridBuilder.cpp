/*
 * Builds the player's roster objects for the battle scene: the team and unit managers, the board
 * of 49 cells, the drag overlay and the star badges. BuildRoster runs the steps and hands back the
 * managers and the overlay; the badges live on their own canvas and are not returned. CellPosition
 * and GridLayer are the shared source for where a cell lies and which physics layer it is on, so
 * the colliders and the grid manager's mask agree. The overlay and the badges start hidden.
 */
#include "content/prefabs/grid/GridBuilder.h"

#include <memory>
#include <string>

#include "content/prefabs/enemies/EnemyLayouts.h"
#include "content/prefabs/ui/TeamPictures.h"
#include "content/prefabs/ui/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/battle/RobotTeamManager.h"
#include "game/roster/RobotGridManager.h"
#include "game/roster/RobotTeamUI.h"
#include "game/roster/RobotUnitManager.h"
#include "game/roster/TeamStarBadges.h"

namespace gs::content {

namespace {

// Where the search for an unnamed layer starts when "Grid" is not defined yet.
constexpr int kPreferredGridLayer = 12;

// Built on the first call and then shared by the animators of the overlay's stars. It is handed
// out as const, so no star can change it for the others.
std::shared_ptr<const eng::AnimatorController> StarController() {
  static const auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    auto state = [&](const char* name, float length, eng::Vec3Curve scale) {
      eng::AnimatorState s;
      s.name = name;
      s.clip.length = length;
      s.clip.scale = std::move(scale);
      c->states.push_back(std::move(s));
    };
    const eng::Vec3Curve still{{{0, eng::Vec3(1)}}};
    // Grows from 1 to 1.8 in 0.15 s and is back at 1 by 0.45 s, the length of the two upgrade
    // clips, so a star ends at its normal size.
    const eng::Vec3Curve pop{{{0, eng::Vec3(1)}, {0.15f, eng::Vec3(1.8f)}, {0.45f, eng::Vec3(1)}}};
    state("Idle", 0.1f, still);
    state("Normal", 0.1f, still);
    state("Red", 0.3f, {{{0, eng::Vec3(1.25f)}, {0.3f, eng::Vec3(1)}}});
    state("Upgrade", 0.45f, pop);
    state("Upgrade_Red", 0.45f, pop);
    // Each trigger has the same name as the state it leads to, so renaming a state means renaming
    // its trigger as well. No source state is set here, unlike in the return transitions below.
    for (const char* t : {"Normal", "Red", "Upgrade", "Upgrade_Red"}) {
      c->parameters.push_back({t, eng::ParameterType::Trigger, 0});
      eng::AnimatorTransition tr;
      tr.to = t;
      tr.trigger = t;
      // rfind with position 0 is a prefix test: true for "Upgrade" and "Upgrade_Red", false for
      // "Normal" and "Red".
      tr.canTransitionToSelf = std::string(t).rfind("Upgrade", 0) == 0;  // a new merge pops again
      c->transitions.push_back(tr);
    }
    // These have an exit time and no trigger, so a star goes back to Idle without a call from game
    // code. Normal and Red have no way back; their clips end at scale 1.
    for (const char* from : {"Upgrade", "Upgrade_Red"}) {
      eng::AnimatorTransition back;
      back.from = from;
      back.to = "Idle";
      back.exitTime = 1;
      c->transitions.push_back(back);
    }
    // Comes after the last state, parameter and transition has been added.
    c->Finalize();
    return std::shared_ptr<const eng::AnimatorController>(c);
  }();
  return controller;
}

// The component sits on the canvas object while the visible parts hang under a child node. Only
// that child is switched off at the end, so the component itself stays active while the overlay is
// hidden.
RobotTeamUI* BuildOverlay() {
  EnsureTeamPictures();
  eng::Canvas* canvas = eng::CreateCanvas("RobotTeamUICanvas", 30);
  auto* overlay = canvas->gameObject()->AddComponent<RobotTeamUI>();
  overlay->mStarNormal = {"star", eng::Color(1.0f, 0.84f, 0.15f, 1)};
  overlay->mStarEmpty = {"star", eng::Color(0.3f, 0.32f, 0.38f, 0.9f)};
  overlay->mUpgradeSprite = {"star", eng::Color(1.0f, 0.25f, 0.2f, 1)};
  overlay->mOKSprite = {"circle", eng::Color(0.3f, 0.9f, 0.35f, 1)};
  overlay->mErrorSprite = {"circle", eng::Color(0.95f, 0.25f, 0.2f, 1)};

  eng::RectTransform* root = ui::Node("RobotTeamUI", canvas->transform(), {{0.5f, 0.5f}, {0, 0}, {420, 170}});
  overlay->mRect = root;
  auto image = [](const std::string& name, eng::Transform* parent, ui::Box box, eng::Color color,
                  const std::string& picture) {
    eng::Image* img = ui::Image(name, parent, box, color, picture);
    img->SetRaycastTarget(false);  // the overlay floats over the board and must not take the pointer
    return img;
  };
  image("Back", root->transform(), {{0.5f, 0.5f}, {0, 0}, {420, 170}}, eng::Color(0, 0, 0, 0.45f),
        "rounded_rect");
  overlay->mTeamIcon =
      image("TeamIcon", root->transform(), {{0, 0.5f}, {75, 0}, {120, 120}}, eng::Color(1, 1, 1, 1), "");
  overlay->mMoveOKIcon = image("MoveOK", root->transform(), {{1, 1}, {-10, -10}, {64, 64}},
                               overlay->mOKSprite.mColor, overlay->mOKSprite.mPicture);
  // Stars are 50 wide and 52 apart, starting at x = 170, so the third is centred at 274. Icon and
  // animator are added in the same pass, so one index fits both lists.
  for (int i = 0; i < RobotTeamUI::kStarSlots; ++i) {
    eng::Image* star = image("Star" + std::to_string(i), root->transform(),
                             {{0, 0.5f}, {170.0f + 52.0f * static_cast<float>(i), 0}, {50, 50}},
                             overlay->mStarEmpty.mColor, overlay->mStarEmpty.mPicture);
    overlay->mStarIcon.emplace_back(star);
    overlay->mStarAnimator.emplace_back(star->gameObject()->AddComponent<eng::Animator>(StarController()));
  }
  root->gameObject()->SetActive(false);
  return overlay;
}

// Under the drag overlay's canvas order: the overlay of a dragged team lies over the badges.
void BuildStarBadges() {
  eng::Canvas* canvas = eng::CreateCanvas("TeamStarBadgesCanvas", 25);
  auto* badges = canvas->gameObject()->AddComponent<TeamStarBadges>();
  // One badge for each cell of the 7 × 7 board, made up front and hidden; a larger board needs a
  // larger count here.
  for (int i = 0; i < 49; ++i) {
    // Small enough to leave most of the team in the cell behind it in view, and no wider than a
    // front-row cell of the whole board at 540 x 960.
    eng::Image* back =
        ui::Image("Badge" + std::to_string(i), canvas->transform(), {{0.5f, 0.5f}, {0, 0}, {62, 32}},
                  eng::Color(0.08f, 0.09f, 0.14f, 0.8f), "rounded_rect");
    back->SetRaycastTarget(false);
    eng::Image* star = ui::Image("Star", back->transform(), {{0, 0.5f}, {16, 0}, {26, 26}},
                                 eng::Color(1.0f, 0.84f, 0.15f, 1), "star");
    star->SetRaycastTarget(false);
    eng::Text* level = ui::Label("Level", back->transform(), {{1, 0.5f}, {-18, 0}, {34, 32}}, "1", 28);
    badges->mBadges.push_back({back->rectTransform(), star, level});
    back->gameObject()->SetActive(false);
  }
}

RobotGridManager* BuildBoard() {
  eng::GameObject* go = eng::GameObject::Create("RobotGridManager");
  auto* grid = go->AddComponent<RobotGridManager>();
  // The mask wants a bit, not a layer number: layer 12 becomes 1 << 12, or 4096.
  grid->mLayerMask = 1u << GridLayer();
  // About 1.6 m on a 1.7 m grid, which leaves a gap of some 0.1 m between tiles. The collider
  // below keeps the full spacing, so a pointer ray over a gap still meets a cell.
  const float tile = kCellSpacing * 0.94f;
  // Cells join the list row by row: 101 to 107, then 201 to 207, up to 707.
  for (int row = 1; row <= 7; ++row)
    for (int col = 1; col <= 7; ++col) {
      const int id = row * 100 + col;
      eng::GameObject* cell_go = eng::GameObject::Create("Grid_" + std::to_string(id), go->transform());
      cell_go->transform()->SetPosition(CellPosition(id));
      cell_go->SetLayer(GridLayer());
      cell_go->AddComponent<eng::BoxCollider>(eng::Vec3(kCellSpacing, 0.1f, kCellSpacing));
      auto* cell = cell_go->AddComponent<RobotGrid>();
      cell->mGridID = id;

      eng::GameObject* tile_go = eng::GameObject::Create("Tile", cell_go->transform());
      // Lowered by half its height of 0.08, so the tile's top is level with the cell's origin. The
      // marker lies 0.01 above that, clear of the tile's surface.
      tile_go->transform()->SetLocalPosition({0, -0.04f, 0});
      tile_go->transform()->SetLocalScale({tile, 0.08f, tile});
      cell->mGridRenderer = tile_go->AddComponent<eng::MeshRenderer>(eng::PrimitiveMesh::Box,
                                                                     eng::Color(0.42f, 0.47f, 0.55f, 1));
      eng::GameObject* marker_go = eng::GameObject::Create("Marker", cell_go->transform());
      marker_go->transform()->SetLocalPosition({0, 0.01f, 0});
      marker_go->transform()->SetLocalScale({tile * 0.88f, 1, tile * 0.88f});
      cell->mUI = marker_go->AddComponent<eng::MeshRenderer>(eng::PrimitiveMesh::Plane, grid->mGridLockColor);
      grid->mGridList.emplace_back(cell);
    }
  return grid;
}

}  // namespace

// Cell 203 is row 2, column 3: layout x = (3 - 4) × 1.7 = -1.7 and z = -3 - 1.7 = -4.7, which is
// (4.7, 0, -1.7) on the field. The id is not checked, so one outside the board gives a point
// outside it.
eng::Vec3 CellPosition(int grid_id) {
  const int row = grid_id / 100;
  const int col = grid_id % 100;
  // Board rows run back from the front line in layout space; the field puts the player's side at
  // +x facing the enemy along x, as the battle's run-past rule measures.
  return LayoutToField((static_cast<float>(col) - 4.0f) * kCellSpacing,
                       -3.0f - (static_cast<float>(row) - 1.0f) * kCellSpacing);
}

// An existing "Grid" layer is used as it is. Otherwise the first unnamed layer from the preferred
// one upward gets the name, and later calls find it by that name. With none free the result is 0,
// and the cells share that layer with whatever else is on it.
int GridLayer() {
  int layer = eng::Layers::NameToLayer("Grid");
  if (layer >= 0) return layer;
  for (int l = kPreferredGridLayer; l < eng::Layers::kCount; ++l)
    if (eng::Layers::LayerToName(l).empty()) {
      eng::Layers::Define(l, "Grid");
      return l;
    }
  return 0;
}

RosterObjects BuildRoster() {
  RosterObjects out;
  eng::GameObject* teams_go = eng::GameObject::Create("RobotTeamManager");
  out.mTeams = teams_go->AddComponent<RobotTeamManager>();
  // The list is gathered once, here, so a team registered later is not in it.
  out.mTeams->mTeamTemplateList = RobotTeamManager::TemplatesUnder("Team/");
  out.mUnits = eng::GameObject::Create("RobotUnitManager")->AddComponent<RobotUnitManager>();
  out.mGrid = BuildBoard();
  out.mOverlay = BuildOverlay();
  BuildStarBadges();
  return out;
}

}  // namespace gs::content

/*
 * Registers the battle's layers and templates, and builds the objects that run a battle: the
 * controller with its builder, two empty roots for stage and enemies, and the canvas with the
 * swinging arrow. BuildBattleObjects creates the objects from the outside in and connects them by
 * setting pointer fields, ending with the fields of the BattleManager it returns. The arrow is
 * animated by two controllers made here, one for the endless swing and one for short reactions to
 * triggers. Gauge pictures have to be added before the loop that turns off their raycasts, or they
 * would catch drags.
 */
#include "content/prefabs/stages/BattleStage.h"

#include <memory>
#include <string>

#include "content/prefabs/bosses/BossTemplates.h"
#include "content/prefabs/enemies/EnemyLayouts.h"
#include "content/prefabs/stages/StageTemplates.h"
#include "content/prefabs/teams/TeamTemplates.h"
#include "content/prefabs/ui/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/battle/BattleArrow.h"
#include "game/battle/BattleBuilder.h"
#include "game/battle/BattleManager.h"
#include "game/roster/ArrowGaugePlacement.h"

namespace gs::content {

void DefineBattleLayers() {
  eng::Layers::Define(kPlayerLayer, "Player");
  eng::Layers::Define(kAILayer, "AI");
  eng::Layers::Define(kSceneryLayer, "Scenery");
}

// The layers are defined on each call, but the templates are registered once per run. The flag is
// set before the registering starts, so a call made from inside one of those functions would
// return at once. It is a plain static with no locking of its own.
void RegisterBattleContent() {
  DefineBattleLayers();
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterStageTemplates();
  RegisterEnemyLayouts();
  RegisterTeamTemplates();
  RegisterBossTemplates();
}

namespace {
// One state that loops from -60 to 60 degrees and back in 1.6 seconds, an average of 150 degrees a
// second. The first and last keys are equal, so the loop restarts without a jump; change both
// together, and keep the last key's time equal to the clip length.
std::shared_ptr<const eng::AnimatorController> SwingController() {
  eng::AnimatorController c;
  eng::AnimatorState swing{"Swing", {}, 1};
  swing.clip.length = 1.6f;
  swing.clip.loop = true;
  swing.clip.rotation.keys = {{0, {0, 0, -60}}, {0.8f, {0, 0, 60}}, {1.6f, {0, 0, -60}}};
  c.states = {swing};
  c.Finalize();
  return std::make_shared<const eng::AnimatorController>(std::move(c));
}

// Three states driven by triggers of their own, with Idle as the start. Forward swells to 1.1 and
// is back at 1 after 0.3 seconds, while Perfect peaks at 1.35 and ends at 1.15, so the arrow is
// left enlarged until another trigger such as Reset moves it on.
std::shared_ptr<const eng::AnimatorController> ReactionController() {
  eng::AnimatorController c;
  c.defaultState = "Idle";
  c.parameters = {{"Perfect", eng::ParameterType::Trigger, 0},
                  {"Forward", eng::ParameterType::Trigger, 0},
                  {"Reset", eng::ParameterType::Trigger, 0}};
  eng::AnimatorState idle{"Idle", {}, 1};
  eng::AnimatorState perfect{"Perfect", {}, 1};
  perfect.clip.length = 0.5f;
  perfect.clip.scale.keys = {{0, eng::Vec3(1)}, {0.15f, eng::Vec3(1.35f)}, {0.5f, eng::Vec3(1.15f)}};
  eng::AnimatorState forward{"Forward", {}, 1};
  forward.clip.length = 0.3f;
  forward.clip.scale.keys = {{0, eng::Vec3(1)}, {0.1f, eng::Vec3(1.1f)}, {0.3f, eng::Vec3(1)}};
  c.states = {idle, perfect, forward};
  auto on = [](const char* trigger, const char* to) {
    eng::AnimatorTransition t;
    t.to = to;
    t.trigger = trigger;
    return t;
  };
  c.transitions = {on("Perfect", "Perfect"), on("Forward", "Forward"), on("Reset", "Idle")};
  // Called after the states, parameters and transitions are filled in, since the controller is
  // shared as const from here on.
  c.Finalize();
  return std::make_shared<const eng::AnimatorController>(std::move(c));
}
}  // namespace

BattleManager* BuildBattleObjects() {
  RegisterBattleContent();
  eng::GameObject* go = eng::GameObject::Create("BattleManager");
  auto* battle = go->AddComponent<BattleManager>();
  auto* builder = go->AddComponent<BattleBuilder>();
  builder->mSceneRoot = eng::GameObject::Create("StageRoot")->transform();
  builder->mEnemyRoot = eng::GameObject::Create("EnemyRoot")->transform();
  builder->mRobotEnemyList = EnemyUnitTemplates();
  battle->mBattleBuilder = builder;

  eng::Canvas* canvas = eng::CreateCanvas("BattleCanvas", 10);
  eng::Transform* root = canvas->transform();
  // Turning about its bottom centre; placed over the board's front row while the board shows.
  eng::RectTransform* gauge = ui::Node("ArrowGauge", root, {{0.5f, 0.5f}, {0, -160}, {560, 320}, {0.5f, 0}});
  canvas->gameObject()->AddComponent<ArrowGaugePlacement>()->mGauge = gauge;
  ui::Image("GaugeBack", gauge->transform(), {{0.5f, 0}, {0, 0}, {560, 300}, {0.5f, 0}},
            eng::Color(0, 0, 0, 0.25f), "circle");
  // Centred at height 150 and 300 tall, the zone runs from the pivot line up to 300. It is 35 wide
  // on each side, so the centre of the arrow's head, 268 from the pivot, lies over it up to about
  // 7.5 degrees from upright.
  ui::Image("PerfectZone", gauge->transform(), {{0.5f, 0}, {0, 150}, {70, 300}, {0.5f, 0.5f}},
            eng::Color(1, 0.85f, 0.2f, 0.6f));
  // The reaction node scales and the arrow node inside it turns. Each has its own animator, so a
  // reaction can play without disturbing the swing, and both share the gauge's bottom centre as
  // pivot.
  eng::RectTransform* reaction =
      ui::Node("ArrowReaction", gauge->transform(), {{0.5f, 0}, {0, 0}, {60, 280}, {0.5f, 0}});
  eng::RectTransform* arrow =
      ui::Node("Arrow", reaction->transform(), {{0.5f, 0}, {0, 0}, {60, 280}, {0.5f, 0}});
  // A chain of round beads: each bead's centre turns with the arrow, so the shaft tilts as one line
  // and the head's two barbs keep pointing along it.
  for (int i = 0; i < 13; ++i)
    ui::Image(("Shaft" + std::to_string(i)).c_str(), arrow->transform(),
              {{0.5f, 0}, {0, 12.0f + 19.0f * i}, {26, 26}}, eng::Color(1, 1, 1, 1), "circle");
  // The head is 36 across and centred at 268, so it starts at 250. The last shaft bead, at 12 + 19
  // * 12 = 240 and 26 across, ends at 253, which closes the gap.
  const eng::Color head(1, 0.3f, 0.25f, 1);
  ui::Image("Head", arrow->transform(), {{0.5f, 0}, {0, 268}, {36, 36}}, head, "circle");
  // Each step goes 15 outwards and 15 down, so the barbs run back at 45 degrees; the third pair
  // sits at x = -45 and 45, y = 223. Names run from Barb-3 to Barb3 with no Barb0.
  for (int k = 1; k <= 3; ++k)
    for (int side = -1; side <= 1; side += 2)
      ui::Image(("Barb" + std::to_string(k * side)).c_str(), arrow->transform(),
                {{0.5f, 0}, {15.0f * k * side, 268.0f - 15.0f * k}, {30, 30}}, head, "circle");
  eng::Image* flash = ui::Image("PerfectFlash", gauge->transform(), {{0.5f, 0.5f}, {0, 0}, {600, 360}},
                                eng::Color(1, 0.95f, 0.5f, 0.5f), "circle");
  flash->gameObject()->SetActive(false);
  // The gauge swings over the board on the main screen: it shows, it must not catch the drags.
  for (eng::Graphic* g : gauge->gameObject()->GetComponentsInChildren<eng::Graphic>(true))
    g->SetRaycastTarget(false);

  auto* arrow_component = canvas->gameObject()->AddComponent<BattleArrow>();
  arrow_component->mArrow = arrow->transform();
  auto* swing = arrow->gameObject()->AddComponent<eng::Animator>(SwingController());
  swing->SetWritesTransform(true);
  arrow_component->mAnimator = swing;
  arrow_component->mArrowAnimator = reaction->gameObject()->AddComponent<eng::Animator>(ReactionController());
  arrow_component->mPerfectParticle = flash->gameObject();
  battle->mBattleArrow = arrow_component;
  battle->mBattleCanvas = canvas->gameObject();

  // Order 20 puts this canvas above the battle canvas at 10. It is left empty here.
  eng::Canvas* debug = eng::CreateCanvas("DebugCanvas", 20);
  battle->mDebuCanvas = debug->gameObject();
  return battle;
}

}  // namespace gs::content

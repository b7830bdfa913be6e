/*
 * Assembles and clears the objects of a battle. BuildBattle loads stage and enemy layout under
 * their roots, has InitEnemy swap placeholders for units, then asks for the player's side and
 * schedules the camera. Templates that cannot be resolved are logged, counted and passed over, so
 * the rest of the build goes on. ReleaseBattle belongs between two builds.
 */
#include "game/battle/BattleBuilder.h"

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/log/Log.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/PlayerSideFallback.h"
#include "game/battle/RobotTeamEnemy.h"
#include "game/core/BattleTable.h"

namespace gs {

const char* BattleBuilder::BossLayout(int index) {
  static const char* const kLayouts[3] = {"Enemy/stage_polygen_metalon", "Enemy/stage_fire_demon",
                                          "Enemy/stage_polygen_golem"};
  // The double modulo keeps the index in range for negative values too: 4 gives 1, and -1 gives 2.
  return kLayouts[((index % 3) + 3) % 3];
}

namespace {
void ResetLocal(eng::Transform* t) {
  t->SetLocalPosition(eng::Vec3(0));
  t->SetLocalEulerAngles(eng::Vec3(0));
  t->SetLocalScale(eng::Vec3(1));
}
}  // namespace

eng::GameObject* BattleBuilder::Place(const std::string& path, eng::Transform* root) {
  eng::GameObject* go = eng::Resources::Instantiate(path, root);
  if (!go) {
    eng::Log::Info("BattleBuilder: nothing at '{}', skipped", path);
    ++mSkipped;
    return nullptr;
  }
  if (root && go->transform()->parent() != root) go->transform()->SetParent(root, false);
  // Reset after parenting, because local values are relative to the parent; the object ends up
  // exactly on its root.
  ResetLocal(go->transform());
  return go;
}

void BattleBuilder::BuildBattle() {
  BattleTable* table = BattleTable::mInstance;
  if (!table) return;
  table->PrepaireBattle();
  // This only forgets the objects of the last build; ReleaseBattle must have destroyed them
  // before.
  mSceneObject.Reset();
  mEnemyObject.Reset();
  mSkipped = 0;
  if (!mIsDebug) {
    mSceneObject = Place("Stage/" + table->mStageName, mSceneRoot.Get());
    mEnemyObject = Place("Enemy/" + table->mEnemyName, mEnemyRoot.Get());
    InitEnemy();
  }
  // Without events in use the player's side is still rebuilt, straight from the save.
  if (BattleEvents* ev = BattleEvents::Current())
    ev->RebuildPlayerSide();
  else
    RebuildPlayerSideFromSave();
  eng::Tweens::DelayedCall(0.5f, [] {
    // Looked up again when the call fires, since the events in use may have changed during the
    // half second.
    if (BattleEvents* ev = BattleEvents::Current()) ev->CameraReadyToFight();
  }).SetTarget(this);
}

void BattleBuilder::InitEnemy() {
  eng::GameObject* layout = mEnemyObject.Get();
  if (!layout) return;
  for (RobotTeamEnemy* team : layout->GetComponentsInChildren<RobotTeamEnemy>()) {
    for (const auto& ref : team->mRobotResourceObjList) {
      eng::GameObject* placeholder = ref.Get();
      if (!placeholder) continue;
      const std::string* path = GetRobotEnemy(placeholder->name());
      eng::GameObject* unit =
          path ? eng::Resources::Instantiate(*path, placeholder->transform()->parent()) : nullptr;
      if (!unit) {
        eng::Log::Info("BattleBuilder: placeholder '{}' in '{}' has no unit template, skipped",
                       placeholder->name(), layout->name());
        ++mSkipped;
        // An unresolved placeholder is hidden as well, so it never stands in the battle as a unit.
        placeholder->SetActive(false);
        continue;
      }
      unit->SetName(placeholder->name());
      eng::Transform* from = placeholder->transform();
      eng::Transform* to = unit->transform();
      // The local pose copied below only means the same place under the same parent.
      if (to->parent() != from->parent()) to->SetParent(from->parent(), false);
      to->SetLocalPosition(from->localPosition());
      to->SetLocalEulerAngles(from->localEulerAngles());
      to->SetLocalScale(from->localScale());
      // The layer marks the side: BlastArea compares the layer of each collider's own object, so
      // children need it too.
      unit->SetLayerRecursively(placeholder->layer());
      placeholder->SetActive(false);
    }
  }
}

const std::string* BattleBuilder::GetRobotEnemy(const std::string& robot_name) const {
  for (const RobotEnemyTemplate& entry : mRobotEnemyList)
    if (entry.mName == robot_name) return &entry.mRobot;
  return nullptr;
}

void BattleBuilder::ReleaseBattle() {
  if (eng::GameObject* stage = mSceneObject.Get()) eng::Destroy(stage);
  if (eng::GameObject* enemies = mEnemyObject.Get()) eng::Destroy(enemies);
  mSceneObject.Reset();
  mEnemyObject.Reset();
}

void BattleBuilder::AddBoss() {
  // The count advances even if the layout fails to load, so the next call moves on to the next
  // boss.
  const int index = mBossCount++;
  if (eng::GameObject* layout = Place(BossLayout(index), mEnemyRoot.Get())) mEnemyObject = layout;
}

}  // namespace gs

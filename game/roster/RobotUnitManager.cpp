/*
 * Finds unit templates in mUnitDBList, by id or by type and level, and instantiates the first
 * match under this object's transform. Both lookups go through Create, which records the new unit
 * in mBattleUnit. The random draw picks an id from mUnlockUnit, the list that is read from and
 * appended to the account save.
 */
#include "game/roster/RobotUnitManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/log/Log.h"
#include "game/core/AccountKeys.h"
#include "game/core/UnlockListSave.h"

namespace gs {

namespace {
constexpr const char* kUnlockUnitKey = key::kUnLockUnit;
}

RobotUnitManager* RobotUnitManager::mInstance = nullptr;

RobotUnitManager::RobotUnitManager() { mInstance = this; }
RobotUnitManager::~RobotUnitManager() {
  if (mInstance == this) mInstance = nullptr;
}

RobotUnit* RobotUnitManager::Create(const RobotUnitTemplate* entry) {
  if (!entry) return nullptr;
  eng::GameObject* go = eng::Resources::Instantiate(entry->mPath, transform());
  if (!go) {
    eng::Log::Warn("Unit {}: template \"{}\" is not registered", entry->mUnitID, entry->mPath);
    return nullptr;
  }
  RobotUnit* unit = go->GetComponent<RobotUnit>();
  if (!unit) {
    eng::Log::Warn("Unit {}: template \"{}\" has no RobotUnit", entry->mUnitID, entry->mPath);
    // Without this the unusable instance would stay under the transform with no entry in
    // mBattleUnit.
    eng::Destroy(go);
    return nullptr;
  }
  mBattleUnit.emplace_back(unit);
  return unit;
}

RobotUnit* RobotUnitManager::GetRobotUnit(int robot_id) {
  for (const auto& e : mUnitDBList)
    if (e.mUnitID == robot_id) return Create(&e);
  return nullptr;
}

RobotUnit* RobotUnitManager::GetRobotUnit(RobotUnitType unit_type, int level) {
  for (const auto& e : mUnitDBList)
    if (e.mRobotUnitType == unit_type && e.mLevel == level) return Create(&e);
  return nullptr;
}

RobotUnit* RobotUnitManager::GetARobotUnit() {
  // An empty list has no valid index to draw.
  if (mUnlockUnit.empty()) return nullptr;
  // A drawn id with no entry in mUnitDBList gives null; there is no second draw.
  return GetRobotUnit(
      mUnlockUnit[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(mUnlockUnit.size())))]);
}

void RobotUnitManager::ReadUnlockRobotUnit() {
  ReadUnlockList(
      kUnlockUnitKey, mUnlockUnit, [](int id) { return id > 0; }, "unit id");
}

void RobotUnitManager::UnLockRobotUnit(int robot_id) {
  AppendUnlockAndSave(kUnlockUnitKey, mUnlockUnit, robot_id);
}

}  // namespace gs

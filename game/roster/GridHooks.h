#pragma once
// Calls from the merge grid into parts of the game that are built elsewhere: the main panel (trash,
// recycle card, modal panels, refresh), telemetry, attribution events and sound. Whoever provides
// one sets it when it starts and clears it when it is destroyed; an empty one is skipped (no
// panel: no trash, nothing takes a release, touches are never blocked).
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace gs {

class RobotTeam;

struct GridHooks {
  // True while a panel that owns the touches is showing (shop, tutorial, unlock chart, new team
  // card, six-star upgrade): the board then ignores the pointer.
  static inline std::function<bool()> mIsInputBlocked;
  // Account level from which the trash and the recycle card are offered (main panel setting).
  static inline std::function<int()> mRecycleCardLevel;
  // Shows the trash that takes the team (true, level-1 teams) or the refusal sign (false).
  static inline std::function<void(bool can_recycle)> mShowTrash;
  // Shows the recycle card for a team id once the dragged team leaves the board.
  static inline std::function<void(int team_id)> mShowRecycleCard;
  // Hides the recycle card, the trash and the refusal sign.
  static inline std::function<void()> mHideRecycle;
  // Asks the panel's function items whether one takes the team at this screen point.
  static inline std::function<bool(RobotTeam* team, const eng::Vec3& screen_position)> mCheckReleaseOnUI;
  // Refreshes prices and buttons of the main panel after the board changed.
  static inline std::function<void()> mUpdatePanelInfo;

  // Telemetry: a record with a reason and an info text; the standard info prefix.
  static inline std::function<void(const std::string& reason, const std::string& info)> mSendBasicPlayerLog;
  static inline std::function<std::string()> mGetStandaMsg;
  // Attribution event with an addition text.
  static inline std::function<void(const std::string& name, const std::string& addition)> mTrackingRichEvent;
  // A sound clip of the clip library at a world position ("drop", "refuse").
  static inline std::function<void(const std::string& clip, const eng::Vec3& where)> mPlaySound;

  static void Reset() {
    mIsInputBlocked = {};
    mRecycleCardLevel = {};
    mShowTrash = {};
    mShowRecycleCard = {};
    mHideRecycle = {};
    mCheckReleaseOnUI = {};
    mUpdatePanelInfo = {};
    mSendBasicPlayerLog = {};
    mGetStandaMsg = {};
    mTrackingRichEvent = {};
    mPlaySound = {};
  }
};

}  // namespace gs

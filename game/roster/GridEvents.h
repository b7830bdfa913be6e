#pragma once
// What the merge grid asks of and tells the screens above it: the main panel (touch blocking,
// trash, recycle card, release on a panel item, refresh), telemetry, attribution and sound. The
// game's composer implements every call (a missing one does not build); tests use a recorder.
// With none in use the grid runs on its own: touches are never blocked, no recycling is offered
// and nothing takes a release.
#include <string>

#include "engine/core/Math.h"

namespace gs {

class RobotTeam;

class GridEvents {
 public:
  virtual ~GridEvents() = default;

  // The events in use, or null.
  static GridEvents* Current();
  // Puts `events` in use and returns the ones it replaces.
  static GridEvents* Use(GridEvents* events);

  // True while a panel that owns the touches is showing (shop, tutorial, unlock chart, new team
  // card, six-star upgrade): the board then ignores the pointer.
  virtual bool IsInputBlocked() = 0;
  // Account level from which the trash and the recycle card are offered.
  virtual int RecycleCardLevel() = 0;
  // Shows the trash that takes the team (true, level-1 teams) or the refusal sign (false).
  virtual void ShowTrash(bool can_recycle) = 0;
  // Shows the recycle card for a team id once the dragged team leaves the board.
  virtual void ShowRecycleCard(int team_id) = 0;
  // Hides the recycle card, the trash and the refusal sign.
  virtual void HideRecycle() = 0;
  // Whether one of the panel's function items takes the team at this screen point.
  virtual bool CheckReleaseOnUI(RobotTeam* team, const eng::Vec3& screen_position) = 0;
  // Refreshes prices and buttons of the main panel after the board changed.
  virtual void UpdatePanelInfo() = 0;

  // Telemetry: a record with a reason and an info text; the standard info prefix.
  virtual void SendBasicPlayerLog(const std::string& reason, const std::string& info) = 0;
  virtual std::string GetStandaMsg() = 0;
  // Attribution event with an addition text.
  virtual void TrackingRichEvent(const std::string& name, const std::string& addition) = 0;
  // A sound clip of the clip library at a world position ("drop", "refuse").
  virtual void PlaySound(const std::string& clip, const eng::Vec3& where) = 0;
};

// Puts a set of grid events in use for a scope and puts the previous one back after.
class UseGridEvents {
 public:
  explicit UseGridEvents(GridEvents* events) : mPrevious(GridEvents::Use(events)) {}
  ~UseGridEvents() { GridEvents::Use(mPrevious); }
  UseGridEvents(const UseGridEvents&) = delete;
  UseGridEvents& operator=(const UseGridEvents&) = delete;

 private:
  GridEvents* mPrevious;
};

}  // namespace gs

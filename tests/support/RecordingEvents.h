/*
 * Both recorders work alike: the constructor swaps itself in and keeps the events that were
 * current, and the destructor puts those back, so nested recorders of one kind must end in reverse
 * order of creation. Most calls go through a private Pass, which logs a line and then forwards the
 * call. A few are written out by hand, where a test may take over or a bare run needs a fallback.
 * The grid's questions are answered without a log line.
 */
#pragma once
// Recorders of the battle's and the grid's events for headless tests. Each one puts itself in use
// while it lives, writes every call as a line ("KillReward 10", "Effect meleeHit") and passes it on
// to the events it replaced (the game's in a full game run; none in a bare one). A test may take a
// call for itself (mOnBattleFinish) or answer the grid's questions (mInputBlocked ...).
#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "game/battle/BattleEvents.h"
#include "game/battle/PlayerSideFallback.h"
#include "game/roster/GridEvents.h"

namespace gs::test {

// The calls a recorder saw, one line each, in order.
struct CallLog {
  // Grows for the recorder's whole life unless a test clears it, so a test that looks at one phase
  // only must clear it or compare counts.
  std::vector<std::string> mCalls;
  // Calls whose line starts with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) const {
    // The match is on plain text: "Effect" also finds "EffectReleaseBattle", while "Effect " with
    // the space finds only effects. Likewise "KillReward 1" finds "KillReward 10". An empty prefix
    // returns every line.
    std::vector<std::string> out;
    for (const auto& c : mCalls)
      if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
  }
};

class RecordingBattleEvents final : public BattleEvents, public CallLog {
 public:
  // Use() hands back the events it replaces, which become the next in the chain, or null in a bare
  // run.
  RecordingBattleEvents() : mNext(BattleEvents::Use(this)) {}
  ~RecordingBattleEvents() override { BattleEvents::Use(mNext); }
  // The address of this object is what is registered, and a copy would restore mNext a second time
  // from its own destructor.
  RecordingBattleEvents(const RecordingBattleEvents&) = delete;
  RecordingBattleEvents& operator=(const RecordingBattleEvents&) = delete;

  // When set, the battle's end goes here instead of on to the game.
  std::function<void(bool enemy_all_dead, bool player_all_dead)> mOnBattleFinish;

  void CameraReadyToFight() override {
    Pass("CameraReadyToFight", [](BattleEvents& e) { e.CameraReadyToFight(); });
  }
  void CameraBattleStart() override {
    Pass("CameraBattleStart", [](BattleEvents& e) { e.CameraBattleStart(); });
  }
  void CameraUpdateFightingTarget() override {
    Pass("CameraUpdateFightingTarget", [](BattleEvents& e) { e.CameraUpdateFightingTarget(); });
  }
  void SetCameraRadiusOffset(float offset) override {
    Pass(fmt::format("SetCameraRadiusOffset {}", offset),
         [=](BattleEvents& e) { e.SetCameraRadiusOffset(offset); });
  }
  // Does not use Pass, because a bare run still needs the player's side built: with no next
  // events, the fallback builds it from the save.
  void RebuildPlayerSide() override {
    mCalls.push_back("RebuildPlayerSide");
    if (mNext)
      mNext->RebuildPlayerSide();
    else
      RebuildPlayerSideFromSave();
  }
  void GridReleaseBattle() override {
    Pass("GridReleaseBattle", [](BattleEvents& e) { e.GridReleaseBattle(); });
  }
  void EffectReleaseBattle() override {
    Pass("EffectReleaseBattle", [](BattleEvents& e) { e.EffectReleaseBattle(); });
  }
  void HideStageInfoPanel() override {
    Pass("HideStageInfoPanel", [](BattleEvents& e) { e.HideStageInfoPanel(); });
  }
  // The result is logged as its enum number, so reordering ArrowResult changes the lines tests
  // compare with.
  void ShowArrowResult(ArrowResult r) override {
    Pass(fmt::format("ShowArrowResult {}", static_cast<int>(r)),
         [=](BattleEvents& e) { e.ShowArrowResult(r); });
  }
  void SetGameFrameRate() override {
    Pass("SetGameFrameRate", [](BattleEvents& e) { e.SetGameFrameRate(); });
  }
  void BuildBattleFinish() override {
    Pass("BuildBattleFinish", [](BattleEvents& e) { e.BuildBattleFinish(); });
  }
  void KillReward(int reward) override {
    Pass(fmt::format("KillReward {}", reward), [=](BattleEvents& e) { e.KillReward(reward); });
  }
  // fmt writes a bool as a word, giving "BossHealth true" or "BossHealth false".
  void BossHealth(bool took_damage) override {
    Pass(fmt::format("BossHealth {}", took_damage), [=](BattleEvents& e) { e.BossHealth(took_damage); });
  }
  // The line is logged in every case. After that the test's hook takes the call if set, and the
  // game does not hear of it; otherwise it goes to the next events, if there are any.
  void BattleFinish(bool enemy_all_dead, bool player_all_dead) override {
    mCalls.push_back(fmt::format("BattleFinish {} {}", enemy_all_dead, player_all_dead));
    if (mOnBattleFinish)
      mOnBattleFinish(enemy_all_dead, player_all_dead);
    else if (mNext)
      mNext->BattleFinish(enemy_all_dead, player_all_dead);
  }
  void TrackRichEvent(const std::string& event, const std::string& info) override {
    Pass("TrackRichEvent " + event + "|" + info, [&](BattleEvents& e) { e.TrackRichEvent(event, info); });
  }
  // Only the effect's name is in the line. Position and scale are forwarded but cannot be checked
  // from the log.
  void Effect(BattleEffect effect, const eng::Vec3& at, float scale) override {
    Pass(std::string("Effect ") + Name(effect), [&](BattleEvents& e) { e.Effect(effect, at, scale); });
  }
  void DeadDot(const eng::Vec3& at, const RobotMaterial& material) override {
    Pass("DeadDot", [&](BattleEvents& e) { e.DeadDot(at, material); });
  }
  void FireAnArrow(const eng::Vec3& from, const eng::Vec3& to, bool is_player) override {
    Pass("FireAnArrow", [&](BattleEvents& e) { e.FireAnArrow(from, to, is_player); });
  }
  void Throw(ThrowKind kind, const eng::Vec3& from, const eng::Vec3& to, int layer, float damage, float scale,
             float exp_scale, float radius) override {
    // Any kind other than bomb is logged as magic, so a new ThrowKind needs its own text here.
    Pass(kind == ThrowKind::bomb ? "Throw bomb" : "Throw magic",
         [&](BattleEvents& e) { e.Throw(kind, from, to, layer, damage, scale, exp_scale, radius); });
  }
  void Vibrate(HitWeight weight) override {
    // The callback is empty, so a vibration is logged but does not reach the next events.
    Pass(weight == HitWeight::light ? "Vibrate light" : "Vibrate medium", [](BattleEvents&) {});
  }
  void TeamShowUpSound(bool is_get, const eng::Vec3& at) override {
    Pass(fmt::format("TeamShowUpSound {}", is_get), [&](BattleEvents& e) { e.TeamShowUpSound(is_get, at); });
  }

  // The switch has no default, which lets a compiler warn when a new effect lacks a name. The "?"
  // covers values outside the enum.
  static const char* Name(BattleEffect effect) {
    switch (effect) {
      case BattleEffect::meleeHit:
        return "meleeHit";
      case BattleEffect::coins:
        return "coins";
      case BattleEffect::perfectStart:
        return "perfectStart";
      case BattleEffect::bombExplosion:
        return "bombExplosion";
      case BattleEffect::magicExplosion:
        return "magicExplosion";
      case BattleEffect::bossDie:
        return "bossDie";
      case BattleEffect::teamShowUp:
        return "teamShowUp";
    }
    return "?";
  }

 private:
  // The callback runs before Pass returns and is not stored, which is why callers may capture
  // their arguments by reference.
  template <class F>
  void Pass(std::string line, F&& f) {
    // Logged before forwarding, so events raised while the next one handles this call appear after
    // it.
    mCalls.push_back(std::move(line));
    if (mNext) f(*mNext);
  }
  // Not owned: it must outlive this recorder, which calls it and registers it again at the end.
  BattleEvents* mNext;
};

class RecordingGridEvents final : public GridEvents, public CallLog {
 public:
  RecordingGridEvents() : mNext(GridEvents::Use(this)) {}
  ~RecordingGridEvents() override { GridEvents::Use(mNext); }
  RecordingGridEvents(const RecordingGridEvents&) = delete;
  RecordingGridEvents& operator=(const RecordingGridEvents&) = delete;

  // Answers of a bare run; a test changes them.
  bool mInputBlocked = false;
  int mRecycleCardLevel = 100;
  // Unlike the plain answers around it, this hook is asked first even when the game's events are
  // present.
  std::function<bool(RobotTeam*, const eng::Vec3&)> mReleaseOnUI;
  std::string mStandaMsg;

  // The next events' answer wins, so setting mInputBlocked has no effect in a full game run. The
  // card level and the message follow the same rule.
  bool IsInputBlocked() override { return mNext ? mNext->IsInputBlocked() : mInputBlocked; }
  int RecycleCardLevel() override { return mNext ? mNext->RecycleCardLevel() : mRecycleCardLevel; }
  void ShowTrash(bool can) override {
    // The two words differ at the start, so Calls("trash") does not pick up "no-trash".
    Pass(can ? "trash" : "no-trash", [=](GridEvents& e) { e.ShowTrash(can); });
  }
  void ShowRecycleCard(int id) override {
    Pass("card " + std::to_string(id), [=](GridEvents& e) { e.ShowRecycleCard(id); });
  }
  void HideRecycle() override {
    Pass("hide", [](GridEvents& e) { e.HideRecycle(); });
  }
  bool CheckReleaseOnUI(RobotTeam* team, const eng::Vec3& at) override {
    // The order is hook, then next events, then false. The question leaves no line in the log.
    if (mReleaseOnUI) return mReleaseOnUI(team, at);
    return mNext && mNext->CheckReleaseOnUI(team, at);
  }
  void UpdatePanelInfo() override {
    Pass("UpdatePanelInfo", [](GridEvents& e) { e.UpdatePanelInfo(); });
  }
  void SendBasicPlayerLog(const std::string& reason, const std::string& info) override {
    // Reason and info are joined by a bar: reason "RES" with info "level:1" reads "log
    // RES|level:1".
    Pass("log " + reason + "|" + info, [&](GridEvents& e) { e.SendBasicPlayerLog(reason, info); });
  }
  std::string GetStandaMsg() override { return mNext ? mNext->GetStandaMsg() : mStandaMsg; }
  void TrackingRichEvent(const std::string& name, const std::string& addition) override {
    Pass("track " + name + "|" + addition, [&](GridEvents& e) { e.TrackingRichEvent(name, addition); });
  }
  void PlaySound(const std::string& clip, const eng::Vec3& where) override {
    Pass("sound " + clip, [&](GridEvents& e) { e.PlaySound(clip, where); });
  }

 private:
  template <class F>
  void Pass(std::string line, F&& f) {
    mCalls.push_back(std::move(line));
    if (mNext) f(*mNext);
  }
  GridEvents* mNext;
};

}  // namespace gs::test

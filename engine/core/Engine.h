#pragma once
// One Engine per process at a time. Tick() runs one frame in this order:
//   input → pending Starts → fixed steps (FixedUpdate, physics, contacts) → Update → routines →
//   tweens → LateUpdate → animator events → main-thread queue → render → end-of-frame routines →
//   destruction → scene-load completion.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Component;
class GameObject;
class Transform;
class Scene;

struct EngineConfig {
  bool headless = true;                  // virtual clock, no sleeping
  double virtualFrameStep = 1.0 / 30.0;  // seconds per headless frame
  uint64_t seed = 1;
};

// Services that take part in the frame (physics, tweens, animators, input, audio, render).
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void PollInput() {}
  virtual void FixedStep(float fixed_dt) {}  // after every FixedUpdate of the step
  virtual void AfterRoutines(float dt, float unscaled_dt) {}
  virtual void AfterLateUpdate(float dt, float unscaled_dt) {}
  virtual void Render() {}
  virtual void EndOfFrame() {}
  virtual void OnComponentDestroyed(Component*) {}
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Instance() { return sInstance; }
  const EngineConfig& config() const { return mConfig; }

  void Tick();
  void RunFrames(int frames);
  // Headless: runs frames until `seconds` of scaled game time passed or `until` holds.
  template <class Pred>
  bool RunUntil(Pred until, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
      if (until()) return true;
      Tick();
    }
    return until();
  }

  // Ends the run after the current frame; a non-zero code reports a failure to the caller.
  void RequestQuit(int exit_code = 0) {
    mQuitRequested = true;
    if (exit_code != 0) mExitCode = exit_code;
  }
  bool quitRequested() const { return mQuitRequested; }

  // Windowed: sleeps until `sleep_margin` seconds before `realtime` (seconds since start-up on the
  // wall clock), then waits busily until it is reached. Headless runs are on the virtual clock
  // and do not wait.
  void WaitUntilRealtime(double realtime, double sleep_margin);
  int exitCode() const { return mExitCode; }

  // Recording and replaying runs: handed the frame step each frame measured (the wall clock's in a
  // window, the virtual step headless), returns the step the frame uses. Empty: the measured one.
  using FrameStepFn = std::function<double(double measured)>;
  void SetFrameStepHook(FrameStepFn fn) { mFrameStepHook = std::move(fn); }
  // Windowed: how much faster than the wall clock the frames are paced (a replay watched at 2×).
  // Above 1, a frame that starts behind the pace is not drawn (never more than rate - 1 in a row),
  // so a machine that cannot draw that fast still plays at the pace.
  void SetWallRate(double rate) { mWallRate = rate > 0 ? rate : 1; }
  double wallRate() const { return mWallRate; }
  // Whether the current (or last finished) frame ran its render phase.
  bool frameDrawn() const { return mFrameDrawn; }
  // Runs `fn` once at the very end of the frame being played (after scene loads complete), in the
  // order asked; at once when no frame is being played. Writes to disk use it so that many changes
  // in one frame cost one write.
  static void AtFrameEnd(std::function<void()> fn);
  // Told of every component exception the frame walk caught, with the line it logged.
  using FaultFn = std::function<void(const std::string& what)>;
  static void SetFaultHook(FaultFn fn);

  template <class T>
  T* AddSubsystem(std::unique_ptr<T> s) {
    T* raw = s.get();
    mSubsystems.push_back({std::type_index(typeid(T)), std::move(s)});
    return raw;
  }
  template <class T>
  T* GetSubsystem() const {
    for (auto& e : mSubsystems)
      if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.system.get());
    return nullptr;
  }

  // Scene and template builds: Awake/OnEnable of everything made inside run once the outermost
  // build finishes, so builders can wire fields first (as a loaded scene would have them).
  void BeginConstruction() { ++mConstructionDepth; }
  void EndConstruction();
  bool constructing() const { return mConstructionDepth > 0; }

  // Internals used by GameObject / Component.
  void QueueAwake(Component* c);
  void QueueStart(Component* c);
  void QueueDestroy(GameObject* go) { mDestroyQueue.push_back(go); }
  void QueueDestroy(Component* c);
  void FlushDestroyed();
  // Destroys a whole scene's objects at once (scene unload).
  void DestroySceneObjects(Scene& scene);
  // The frame walk's list of components with per-frame hooks is rebuilt after objects holding
  // such components join or leave a scene, or such components are added or removed.
  // `may_free`: an entry may be freed before the current walk ends.
  static void UpdateListChanged(bool may_free) {
    sUpdateListDirty = true;
    if (may_free) ++sUpdateListReleases;
  }
  static bool HasUpdatingComponents(const GameObject& go);
  // A component with per-frame hooks came alive: the walks take back their dropped entries.
  static void WalkEntryRevived() { sWalkListsStale = true; }
  enum Phase : int { kFixedPhase = 0, kUpdatePhase = 1, kLatePhase = 2 };

 private:
  void RunPendingStarts();
  template <class Fn>
  void ForEachLiveComponent(Phase phase, Fn&& fn);
  void AdvanceClock();
  bool SkipDrawing();

  void RebuildUpdateList();
  void RunFrameEnd();

  static Engine* sInstance;
  static bool sUpdateListDirty;
  static bool sWalkListsStale;
  static uint64_t sUpdateListReleases;
  // Per phase, every component that wants per-frame calls and whose hook of that phase is not
  // known to be the empty base one, in walk order: scenes in load order (the keep-alive scene
  // last), objects in creation order, components in add order. The object is kept beside its
  // component so the walk can fetch both ahead of their turn (they lie all over memory).
  struct Listed {
    Component* component;
    GameObject* object;
    Transform* transform;  // the component's, fetched ahead too: most hooks start from it
    ObjectId id;
  };
  std::vector<Listed> mUpdateList[3];
  // What the next walk of each phase visits: the full list less the entries found dead since it
  // was last copied.
  std::vector<Listed> mWalkList[3];
  EngineConfig mConfig;
  struct Entry {
    std::type_index type;
    std::unique_ptr<Subsystem> system;
  };
  std::vector<Entry> mSubsystems;
  // Ids beside the pointers: a queued component may be freed before its turn.
  std::vector<std::pair<Component*, ObjectId>> mPendingAwake;
  std::vector<std::pair<Component*, ObjectId>> mPendingStart;
  std::vector<GameObject*> mDestroyQueue;
  std::vector<Component*> mComponentDestroyQueue;
  int mConstructionDepth = 0;
  bool mQuitRequested = false;
  int mExitCode = 0;
  double mFixedAccumulator = 0;
  FrameStepFn mFrameStepHook;
  bool mInFrame = false;
  std::vector<std::function<void()>> mFrameEnd;
  double mWallRate = 1;
  bool mFrameDrawn = true;
  bool mBehind = false;  // the last frame ended past its time on the wall clock
  int mUndrawnInRow = 0;
  std::chrono::steady_clock::time_point mStartWall;
  std::chrono::steady_clock::time_point mLastWall;
  std::chrono::steady_clock::time_point mNextFrameWall;
};

}  // namespace eng

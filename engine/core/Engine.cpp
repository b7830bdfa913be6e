#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <unordered_set>

#include "engine/anim/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TimeState.h"
#include "engine/core/log/Log.h"
#include "engine/platform/MainThreadDispatcher.h"

namespace eng {

namespace {
// How far a fast-forwarded window may fall behind its pace and still make it up.
constexpr std::chrono::milliseconds kMaxPaceDebt{250};
}  // namespace

Engine* Engine::sInstance = nullptr;
bool Engine::sUpdateListDirty = true;
bool Engine::sWalkListsStale = true;
uint64_t Engine::sUpdateListReleases = 0;

bool Engine::HasUpdatingComponents(const GameObject& go) {
  for (const auto& c : go.components())
    if (c->mWantsUpdates) return true;
  return false;
}

Engine::Engine(EngineConfig config) : mConfig(config) {
  sInstance = this;
  sUpdateListDirty = true;
  Time::state() = Time::State{};
  Random::InitState(config.seed);
  mStartWall = mLastWall = mNextFrameWall = std::chrono::steady_clock::now();
}

Engine::~Engine() {
  RunFrameEnd();  // a frame that ended by an exception may have left work
  // Routines go first, while every object they may hold is alive: otherwise each of the
  // thousands of components the unload destroys would search and sweep the routine list.
  RoutineScheduler::Clear();
  SceneManager::UnloadAll();
  FlushDestroyed();
  RoutineScheduler::Clear();
  while (!mSubsystems.empty()) mSubsystems.pop_back();
  // Work posted for this engine's objects (the ad network's events) must not reach the next one.
  MainThreadDispatcher::Clear();
  if (sInstance == this) sInstance = nullptr;
}

void Engine::QueueAwake(Component* c) { mPendingAwake.emplace_back(c, c->GetInstanceID()); }
void Engine::QueueStart(Component* c) { mPendingStart.emplace_back(c, c->GetInstanceID()); }

void Engine::QueueDestroy(Component* c) {
  if (c->mIsDestroyed) return;
  c->MarkDestroyed();
  mComponentDestroyQueue.push_back(c);
}

void Engine::EndConstruction() {
  if (--mConstructionDepth > 0) return;
  mConstructionDepth = 0;
  // Awake in creation order; Awake may create more (those awake at once).
  std::vector<std::pair<Component*, ObjectId>> queued;
  queued.swap(mPendingAwake);
  std::vector<Component*> batch;
  for (auto& [c, id] : queued)
    if (ObjectRegistry::Resolve(id) == c) batch.push_back(c);
  for (Component* c : batch) {
    if (c->IsDestroyed() || c->mAwoken) continue;
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy()) continue;  // awakes when first activated
    c->mAwoken = true;
    c->Awake();
  }
  for (Component* c : batch)
    if (c->mAwoken && !c->IsDestroyed()) c->RefreshLive();
}

void Engine::RebuildUpdateList() {
  sUpdateListDirty = false;
  for (auto& list : mUpdateList) list.clear();
  std::vector<Scene*> scenes = SceneManager::LoadedScenes();
  scenes.push_back(SceneManager::DontDestroyOnLoadScene());
  for (Scene* scene : scenes)
    for (const auto& go : scene->objects())
      if (go)
        for (const auto& c : go->components())
          if (c->mWantsUpdates)
            for (int phase = 0; phase < 3; ++phase)
              if (!(c->mEmptyHooks & (1u << phase)))
                mUpdateList[phase].push_back({c.get(), go.get(), c->transform(), c->GetInstanceID()});
  sWalkListsStale = true;
}

namespace {

std::string TypeName(const Component& c) {
  const char* raw = typeid(c).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> nice(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  return status == 0 && nice ? std::string(nice.get()) : std::string(raw);
}

Engine::FaultFn& FaultHook() {
  static Engine::FaultFn hook;
  return hook;
}

// One broken object never stops the game: its exception is logged once, with what threw and
// where, and the component is switched off so it never runs again.
void Disable(Component* c, const char* phase, const char* what) {
  GameObject* go = c->gameObject();
  const std::string line = fmt::format("{} on '{}' threw in {}: {}; the component is disabled", TypeName(*c),
                                       go ? go->name() : "", phase, what);
  Log::Error("{}", line);
  if (FaultHook()) FaultHook()(line);
  try {
    c->SetEnabled(false);
  } catch (...) {
    // Its OnDisable may be as broken; it is off either way.
  }
}

template <class Fn>
void Contained(Component* c, const char* phase, Fn&& fn) {
  try {
    fn(c);
  } catch (const std::exception& e) {
    Disable(c, phase, e.what());
  } catch (...) {
    Disable(c, phase, "an exception of unknown type");
  }
}

constexpr const char* kPhaseNames[] = {"FixedUpdate", "Update", "LateUpdate"};

}  // namespace

void Engine::SetFaultHook(FaultFn fn) { FaultHook() = std::move(fn); }

void Engine::AtFrameEnd(std::function<void()> fn) {
  if (!fn) return;
  if (sInstance && sInstance->mInFrame)
    sInstance->mFrameEnd.push_back(std::move(fn));
  else
    fn();
}

void Engine::RunFrameEnd() {
  // What runs here may ask for more; that runs in this frame too.
  for (size_t i = 0; i < mFrameEnd.size(); ++i) {
    std::function<void()> fn = std::move(mFrameEnd[i]);
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error("frame-end work threw: {}", e.what());
      if (FaultHook()) FaultHook()(std::string("frame-end work threw: ") + e.what());
    } catch (...) {
      Log::Error("frame-end work threw an exception of unknown type");
    }
  }
  mFrameEnd.clear();
}

template <class Fn>
void Engine::ForEachLiveComponent(Phase phase, Fn&& fn) {
  if (sUpdateListDirty) RebuildUpdateList();
  // Each walk works on a copy of the full list from which it drops the entries it finds that
  // cannot run (switched off, on an inactive object, destroyed or freed), keeping the rest in
  // order; once anything comes alive again the copies start over from the full lists, so the
  // calls keep their order and dead units cost nothing frame after frame.
  if (sWalkListsStale) {
    sWalkListsStale = false;
    for (int p = 0; p < 3; ++p) mWalkList[p] = mUpdateList[p];
  }
  // Objects made during the walk wait for the next phase (they have not started yet anyway).
  // Once something may have been freed, entries are checked against the registry first.
  // A rebuild asked for during the walk (an empty hook found) waits for the next walk.
  // Each entry's component (its flags, and the fields its hook starts on), object and transform
  // are fetched a few entries ahead: they lie all over memory. A prefetch of a freed one is
  // harmless; it is read only after the registry check.
  std::vector<Listed>& list = mWalkList[phase];
  const uint64_t releases = sUpdateListReleases;
  const size_t n = list.size();
  size_t kept = 0;
  constexpr size_t kAhead = 6;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) {
      const Listed& next = list[i + kAhead];
      __builtin_prefetch(next.component);
      __builtin_prefetch(reinterpret_cast<const char*>(next.component) + 64);
      __builtin_prefetch(reinterpret_cast<const char*>(next.component) + 128);
      __builtin_prefetch(next.object);
      if (next.transform) next.transform->PrefetchChain();
    }
    const Listed entry = list[i];
    Component* const c = entry.component;
    GameObject* const go = entry.object;
    const ObjectId id = entry.id;
    if (sUpdateListReleases != releases && ObjectRegistry::Resolve(id) != c) continue;
    if (!c->mIsLive || c->IsDestroyed() || go->IsDestroyed() || !go->activeInHierarchy()) continue;
    list[kept++] = entry;
    if (!c->mStarted || !go->scene() || !go->scene()->isLoaded()) continue;
    Contained(c, kPhaseNames[phase], fn);
  }
  list.resize(kept);
}

void Engine::RunPendingStarts() {
  while (!mPendingStart.empty()) {
    std::vector<std::pair<Component*, ObjectId>> batch;
    batch.swap(mPendingStart);
    for (auto& [c, id] : batch) {
      if (ObjectRegistry::Resolve(id) != c) continue;  // freed or destroyed
      if (c->mStarted || !c->mIsLive) continue;
      c->mStarted = true;
      Contained(c, "Start", [](Component* s) { s->Start(); });
    }
  }
}

void Engine::AdvanceClock() {
  Time::State& t = Time::state();
  ++t.frameCount;
  double unscaled;
  const auto now = std::chrono::steady_clock::now();
  if (mConfig.headless)
    unscaled = mConfig.virtualFrameStep;
  else
    unscaled = std::chrono::duration<double>(now - mLastWall).count();
  if (mFrameStepHook) unscaled = mFrameStepHook(unscaled);
  // The sum of the steps (the wall clock's elapsed time in a window): a replay of the same steps
  // reads the same clock.
  t.realtime += unscaled;
  mLastWall = now;
  t.unscaledDeltaTime = static_cast<float>(unscaled);
  t.deltaTime = std::min(static_cast<float>(unscaled), t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += unscaled;
}

void Engine::Tick() {
  // Work put off to the frame's end runs even when an exception leaves the frame early.
  struct FrameScope {
    Engine& e;
    explicit FrameScope(Engine& engine) : e(engine) { e.mInFrame = true; }
    ~FrameScope() { End(); }
    void End() {
      if (!e.mInFrame) return;
      e.mInFrame = false;
      e.RunFrameEnd();
    }
  } frame(*this);
  AdvanceClock();
  Time::State& t = Time::state();
  for (auto& s : mSubsystems) s.system->PollInput();
  RunPendingStarts();

  mFixedAccumulator += t.deltaTime;
  const double fixed = t.fixedDeltaTime;
  while (fixed > 0 && mFixedAccumulator + 1e-9 >= fixed) {
    mFixedAccumulator -= fixed;
    t.inFixedStep = true;
    ForEachLiveComponent(kFixedPhase, [](Component* c) { c->FixedUpdate(); });
    for (auto& s : mSubsystems) s.system->FixedStep(static_cast<float>(fixed));
    t.inFixedStep = false;
  }

  RunPendingStarts();
  ForEachLiveComponent(kUpdatePhase, [](Component* c) { c->Update(); });
  RoutineScheduler::RunFrame();
  for (auto& s : mSubsystems) s.system->AfterRoutines(t.deltaTime, t.unscaledDeltaTime);
  ForEachLiveComponent(kLatePhase, [](Component* c) { c->LateUpdate(); });
  for (auto& s : mSubsystems) s.system->AfterLateUpdate(t.deltaTime, t.unscaledDeltaTime);
  MainThreadDispatcher::RunPending();
  mFrameDrawn = !SkipDrawing();
  if (mFrameDrawn)
    for (auto& s : mSubsystems) s.system->Render();
  RoutineScheduler::RunEndOfFrame();
  for (auto& s : mSubsystems) s.system->EndOfFrame();
  FlushDestroyed();
  SceneManager::CompletePending();
  frame.End();

  if (!mConfig.headless && t.targetFrameRate > 0) {
    mNextFrameWall += std::chrono::nanoseconds(static_cast<int64_t>(1e9 / (t.targetFrameRate * mWallRate)));
    const auto now = std::chrono::steady_clock::now();
    mBehind = mNextFrameWall <= now;
    if (!mBehind)
      std::this_thread::sleep_until(mNextFrameWall);
    else if (mWallRate <= 1 || now - mNextFrameWall > kMaxPaceDebt)
      mNextFrameWall = now;  // at 1× a slow frame is not made up; fast-forward makes up a little
  }
}

bool Engine::SkipDrawing() {
  // Behind: the last frame ended past its time.
  const bool skip = !mConfig.headless && mWallRate > 1 && mBehind &&
                    mUndrawnInRow + 1 < static_cast<int>(std::ceil(mWallRate));
  mUndrawnInRow = skip ? mUndrawnInRow + 1 : 0;
  return skip;
}

void Engine::WaitUntilRealtime(double realtime, double sleep_margin) {
  if (mConfig.headless || !std::isfinite(realtime)) return;
  const auto since_start = [this] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - mStartWall).count() * mWallRate;
  };
  const double sleep = realtime - since_start() - sleep_margin;
  // Never longer than a second: a target far ahead is a clock jump, not a frame.
  if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(sleep / mWallRate, 1.0)));
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (since_start() < realtime && std::chrono::steady_clock::now() < give_up) {
  }
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !mQuitRequested; ++i) Tick();
}

namespace {
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

void Engine::FlushDestroyed() {
  // Destroying may destroy more (OnDestroy handlers); loop until quiet.
  for (int round = 0; round < 64 && (!mDestroyQueue.empty() || !mComponentDestroyQueue.empty()); ++round) {
    std::vector<Component*> comps;
    comps.swap(mComponentDestroyQueue);
    for (Component* c : comps) {
      if (c->mDestroyNotified) continue;
      c->mDestroyNotified = true;
      c->MarkDestroyed();
      c->RefreshLive();
      if (c->mAwoken) c->OnDestroy();
      RoutineScheduler::StopAll(c);
      for (auto& s : mSubsystems) s.system->OnComponentDestroyed(c);
    }
    for (Component* c : comps) {
      GameObject* go = c->gameObject();
      if (c->mWantsUpdates) UpdateListChanged(true);
      auto& v = go->mComponents;
      v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
    }

    std::vector<GameObject*> roots;
    roots.swap(mDestroyQueue);
    std::vector<GameObject*> all;
    // What `all` holds, for the check below: a scene's unload queues hundreds of roots, and a
    // search of `all` for each one was most of its time.
    std::unordered_set<GameObject*> collected;
    for (GameObject* r : roots) {
      // Skip objects already taken (and freed) as part of an earlier root's subtree this round.
      if (collected.count(r)) continue;
      const size_t from = all.size();
      CollectSubtree(r, all);
      collected.insert(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    }
    for (GameObject* go : all) {
      for (size_t i = 0; i < go->mComponents.size(); ++i) {
        Component* c = go->mComponents[i].get();
        if (c->mDestroyNotified) continue;
        c->mDestroyNotified = true;
        c->RefreshLive();
        if (c->mAwoken) c->OnDestroy();
        RoutineScheduler::StopAll(c);
        for (auto& s : mSubsystems) s.system->OnComponentDestroyed(c);
      }
    }
    // Free: detach each destroyed subtree's top from a surviving parent, then release.
    for (GameObject* go : all) {
      Transform* p = go->transform()->parent();
      if (p && !p->gameObject()->IsDestroyed()) go->transform()->DetachFromParent();
    }
    std::vector<std::unique_ptr<GameObject>> doomed;
    for (GameObject* go : all)
      if (Scene* s = go->scene()) doomed.push_back(s->Release(go));
    // Children pointers inside the doomed set are left dangling only among themselves.
    for (auto& d : doomed)
      if (d) d->transform()->mChildren.clear();
    doomed.clear();
  }
}

void Engine::DestroySceneObjects(Scene& scene) {
  for (auto& o : scene.objects())
    if (o && !o->transform()->parent()) Destroy(o.get());
  // Objects already marked earlier in the frame are still queued; both are freed here.
  const std::unordered_set<GameObject*> queued(mDestroyQueue.begin(), mDestroyQueue.end());
  for (auto& o : scene.objects())
    if (o && o->IsDestroyed() && !o->transform()->parent() && !queued.count(o.get()))
      mDestroyQueue.push_back(o.get());
  FlushDestroyed();
}

}  // namespace eng

/*
 * Registers scene builders, runs them to make scenes and owns the results. Asynchronous requests
 * are checked and queued, then CompletePending carries them out in order through the same Build
 * and Unload that immediate calls use. One shared state holds the registry, the loaded scenes, the
 * active scene and the stack of scenes being built, which decides where new objects go.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace eng {
namespace {
struct PendingOp {
  enum class Kind { Load, Unload } kind;
  std::string path;
  LoadSceneMode mode;
  std::shared_ptr<AsyncOperation> op;
};

struct State {
  std::map<std::string, SceneManager::Builder, std::less<>> registry;
  std::vector<std::unique_ptr<Scene>> loaded;
  std::unique_ptr<Scene> ddol;
  // Not owned: points into `loaded`, so Unload has to replace it when that scene goes.
  Scene* active = nullptr;
  // A stack, since a builder may load another scene; the innermost one receives new objects.
  std::vector<Scene*> building;
  std::vector<PendingOp> pending;
};
State& st() {
  static State* s = new State;  // never freed: engines may end after static destruction began
  return *s;
}

std::string LastSegment(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// An exact path wins; otherwise the first path in map order whose last segment matches, so
// "MainUI" finds "Scenes/MainUI". The pointer is to the registry's own key and lasts as long as
// that entry.
const std::string* FindPath(std::string_view name_or_path) {
  auto& reg = st().registry;
  if (auto it = reg.find(name_or_path); it != reg.end()) return &it->first;
  for (auto& [path, b] : reg)
    if (LastSegment(path) == name_or_path) return &path;
  return nullptr;
}

}  // namespace

void SceneManager::RegisterScene(std::string path, Builder builder) {
  st().registry[std::move(path)] = std::move(builder);
}
bool SceneManager::IsRegistered(std::string_view name_or_path) { return FindPath(name_or_path) != nullptr; }
void SceneManager::ClearRegistryForTesting() { st().registry.clear(); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name_or_path,
                                                             LoadSceneMode mode) {
  const std::string* path = FindPath(name_or_path);
  // An unknown name fails here, at the caller, and not later when the queue is processed.
  if (!path) throw SceneError("Scene '" + std::string(name_or_path) + "' is not registered");
  auto op = std::make_shared<AsyncOperation>();
  st().pending.push_back({PendingOp::Kind::Load, *path, mode, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  // The scene must be loaded already; one whose load is still queued is not found and throws.
  Scene* scene = GetSceneByName(name);
  if (!scene) throw SceneError("Scene to unload is invalid: " + std::string(name));
  auto op = std::make_shared<AsyncOperation>();
  st().pending.push_back({PendingOp::Kind::Unload, scene->name(), LoadSceneMode::Additive, op});
  return op;
}

Scene* SceneManager::LoadScene(std::string_view name_or_path, LoadSceneMode mode) {
  const std::string* path = FindPath(name_or_path);
  if (!path) throw SceneError("Scene '" + std::string(name_or_path) + "' is not registered");
  return Build(*path, mode);
}

Scene* SceneManager::Build(const std::string& path, LoadSceneMode mode) {
  State& s = st();
  auto it = s.registry.find(path);
  // Checked again because the registry may have changed since a queued load was accepted.
  if (it == s.registry.end()) throw SceneError("Scene '" + path + "' is not registered");
  Builder builder = it->second;  // copy: the builder may register scenes
  if (mode == LoadSceneMode::Single) {
    while (!s.loaded.empty()) Unload(s.loaded.front().get());
  }
  s.loaded.push_back(std::make_unique<Scene>(LastSegment(path), path));
  Scene* scene = s.loaded.back().get();
  // Set before the builder runs, so it already sees the new scene as active. An additive load
  // takes over only when there is no active scene.
  if (mode == LoadSceneMode::Single || !s.active) s.active = scene;
  s.building.push_back(scene);
  Engine* engine = Engine::Instance();
  if (engine) engine->BeginConstruction();
  try {
    builder(*scene);
  } catch (...) {
    // Both exits pop the stack and end construction; otherwise later objects would go on landing
    // in this scene.
    s.building.pop_back();
    if (engine) engine->EndConstruction();
    throw;
  }
  s.building.pop_back();
  if (engine) engine->EndConstruction();
  return scene;
}

void SceneManager::Unload(Scene* scene) {
  State& s = st();
  auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [&](auto& p) { return p.get() == scene; });
  if (it == s.loaded.end()) return;
  scene->mIsLoaded = false;
  if (Engine* e = Engine::Instance()) e->DestroySceneObjects(*scene);
  // Held until the function returns, so the scene is destroyed after it has left the list and
  // `active` has moved on. The move leaves a null entry, which the erase below looks for.
  std::unique_ptr<Scene> owned = std::move(*it);
  s.loaded.erase(std::find_if(s.loaded.begin(), s.loaded.end(), [](auto& p) { return !p; }));
  if (s.active == scene) s.active = s.loaded.empty() ? nullptr : s.loaded.front().get();
}

Scene* SceneManager::GetActiveScene() { return st().active; }

bool SceneManager::SetActiveScene(Scene* scene) {
  for (auto& p : st().loaded)
    if (p.get() == scene) {
      st().active = scene;
      return true;
    }
  return false;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  // Takes the first match in load order when several loaded scenes share a name.
  for (auto& p : st().loaded)
    if (p->name() == name || p->path() == name) return p.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
  std::vector<Scene*> out;
  for (auto& p : st().loaded) out.push_back(p.get());
  return out;
}

Scene* SceneManager::CreationScene() {
  State& s = st();
  if (!s.building.empty()) return s.building.back();
  if (!s.active) {
    // Gives objects created before any scene load a home, and makes it the active scene.
    s.loaded.push_back(std::make_unique<Scene>("Untitled", "Untitled"));
    s.active = s.loaded.back().get();
  }
  return s.active;
}

Scene* SceneManager::DontDestroyOnLoadScene() {
  State& s = st();
  // Kept apart from `loaded`, so a Single load does not unload it and GetSceneByName does not find
  // it.
  if (!s.ddol) s.ddol = std::make_unique<Scene>("DontDestroyOnLoad", "DontDestroyOnLoad");
  return s.ddol.get();
}

void SceneManager::CompletePending() {
  State& s = st();
  // Builders may queue further loads; those complete at the end of the next frame.
  std::vector<PendingOp> ops;
  // Swapping also keeps the loop's list fixed while builders push to `pending`.
  ops.swap(s.pending);
  for (auto& p : ops) {
    if (p.kind == PendingOp::Kind::Load) {
      Build(p.path, p.mode);
    } else if (Scene* scene = GetSceneByName(p.path)) {
      Unload(scene);
    }
    // An unload whose scene has already gone still counts as finished, so its caller does not wait
    // forever.
    Finish(*p.op);
  }
}

void SceneManager::UnloadAll() {
  State& s = st();
  // Dropped first, so no queued load can bring a scene back after the shutdown.
  s.pending.clear();
  while (!s.loaded.empty()) Unload(s.loaded.front().get());
  if (s.ddol) {
    // The objects are destroyed while their scene still exists, and after those of the loaded
    // scenes.
    if (Engine* e = Engine::Instance()) e->DestroySceneObjects(*s.ddol);
    s.ddol.reset();
  }
  s.active = nullptr;
}

}  // namespace eng

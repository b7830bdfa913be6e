#pragma once
// Scenes are builder functions registered by name ("Scenes/MainUI"). Loads and unloads are
// asynchronous operations completed at the end of the frame and polled by their callers.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Scene;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
 public:
  bool isDone() const { return mIsDone; }
  float progress() const { return mIsDone ? 1.0f : mProgress; }

 private:
  friend class SceneManager;
  bool mIsDone = false;
  float mProgress = 0;
};

// Raised when unloading a scene that is not loaded, or loading one that is not registered.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static void RegisterScene(std::string path, Builder builder);
  static bool IsRegistered(std::string_view name_or_path);
  static void ClearRegistryForTesting();

  // Builds the scene at the end of the frame.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name_or_path,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  // Builds at once (used by start-up and tests; the game's own loads are asynchronous).
  static Scene* LoadScene(std::string_view name_or_path, LoadSceneMode mode = LoadSceneMode::Single);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);
  static std::vector<Scene*> LoadedScenes();
  // The scene new objects go into: the one being built, else the active one.
  static Scene* CreationScene();
  static Scene* DontDestroyOnLoadScene();

  // Engine internals.
  static void CompletePending();
  static void UnloadAll();

 private:
  static Scene* Build(const std::string& path, LoadSceneMode mode);
  static void Unload(Scene* scene);
  static void Finish(AsyncOperation& op) {
    op.mIsDone = true;
    op.mProgress = 1;
  }
};

}  // namespace eng

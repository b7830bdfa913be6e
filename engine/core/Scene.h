#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

// A loaded scene owns its objects (roots and children alike, in creation order). A released
// object leaves an empty entry (so releasing is O(1)); entries are packed, order kept, once
// they are half the list.
class Scene {
 public:
  explicit Scene(std::string name, std::string path) : mName(std::move(name)), mPath(std::move(path)) {}
  ~Scene();
  const std::string& name() const { return mName; }  // last segment of the path: "MainUI"
  const std::string& path() const { return mPath; }  // as loaded: "Scenes/MainUI"
  bool isLoaded() const { return mIsLoaded; }
  std::vector<GameObject*> GetRootGameObjects() const;
  size_t objectCount() const { return mObjects.size() - mHoles; }
  // May hold null entries.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return mObjects; }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Engine;
  friend class SceneManager;
  friend void DontDestroyOnLoad(GameObject*);
  void Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject* object);
  void Pack();
  std::string mName;
  std::string mPath;
  bool mIsLoaded = true;
  std::vector<std::unique_ptr<GameObject>> mObjects;
  size_t mHoles = 0;
};

}  // namespace eng

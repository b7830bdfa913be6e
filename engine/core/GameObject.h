#pragma once
// A named node of a scene: a Transform, a layer, an active flag and components.
// Create with GameObject::Create (it goes into the scene being built, else the active scene);
// remove with Destroy — the object stops at once and is freed at the end of the frame.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;
class GameObject;
void Destroy(GameObject* object);
void DontDestroyOnLoad(GameObject* object);

class GameObject final : public Object {
 public:
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return mName; }
  void SetName(std::string name) { mName = std::move(name); }
  Transform* transform() const { return mTransform; }
  Scene* scene() const { return mScene; }

  int layer() const { return mLayer; }
  void SetLayer(int layer) {
    if (layer != mLayer) ++sLayerChanges;
    mLayer = layer;
  }
  // Counts layer changes of all objects: a cheap "did any layer change" for the physics.
  static uint64_t layerChanges() { return sLayerChanges; }
  void SetLayerRecursively(int layer);
  const std::string& tag() const { return mTag; }
  void SetTag(std::string tag) { mTag = std::move(tag); }

  bool activeSelf() const { return mActiveSelf; }
  bool activeInHierarchy() const { return mActiveInHierarchy; }
  void SetActive(bool active);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->mClass = &detail::kComponentClass<T>;
    Attach(std::move(c));
    return raw;
  }
  // `c` as a T, or null. A final class has no subclasses, so its exact class says it all; for
  // other classes the answer for an exact class (where its T part sits, or none) is learnt from
  // one dynamic_cast and kept, as lookups in the frame ask the same few questions again and again.
  template <class T>
  static T* As(Component* c) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_final_v<U>) {
      return c->mClass == &detail::kComponentClass<U> ? static_cast<T*>(c) : nullptr;
    } else {
      struct Entry {
        const void* cls = nullptr;
        std::ptrdiff_t offset = 0;
      };
      constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
      static thread_local std::array<Entry, 64> cache{};
      const void* cls = c->mClass;
      if (!cls) return dynamic_cast<T*>(c);
      Entry& e = cache[(reinterpret_cast<std::uintptr_t>(cls) * 0x9E3779B97F4A7C15ull) >> 58];
      if (e.cls != cls) {
        T* t = dynamic_cast<T*>(c);
        e = {cls, t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNone};
      }
      return e.offset == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
    }
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : mComponents)
      if (!c->IsDestroyed())
        if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : mComponents)
      if (!c->IsDestroyed())
        if (auto* t = As<T>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (include_inactive || mActiveInHierarchy)
      if (T* t = GetComponent<T>()) return t;
    for (Transform* child : mTransform->children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool include_inactive = false) const {
    if (!include_inactive && !mActiveInHierarchy) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : mTransform->children())
      child->gameObject()->GetComponentsInChildren<T>(out, include_inactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, include_inactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = mTransform; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

  // First object with that name in any loaded scene (active ones only, as game engines do).
  static GameObject* Find(std::string_view name);

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend void Destroy(GameObject*);
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> c);
  void UpdateActiveInHierarchy(bool parent_active);
  void MarkDestroyedRecursive();

  // What the frame walk reads of every object sits beside Object's destroyed flag, in one line.
  bool mActiveSelf = true;
  bool mActiveInHierarchy = true;
  int mLayer = 0;
  Scene* mScene = nullptr;
  static inline uint64_t sLayerChanges = 0;
  std::string mName;
  std::string mTag;
  size_t mSceneIndex = 0;  // place in mScene's object list
  Transform* mTransform = nullptr;
  std::vector<std::unique_ptr<Component>> mComponents;
};

// Destroys an object (with its children) or a single component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps an object alive across single-mode scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* Component::GetComponent() const {
  return mGameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool include_inactive) const {
  return mGameObject->GetComponentInChildren<T>(include_inactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return mGameObject->GetComponentInParent<T>();
}

}  // namespace eng

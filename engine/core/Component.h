#pragma once
// Base of all behaviour. The engine calls the virtual operations in a fixed order:
// Awake (once, when added to an active object — or after a scene/template build completes),
// OnEnable, Start (before the first Update), FixedUpdate / Update / LateUpdate each frame,
// OnDisable, OnDestroy (once). Inactive or disabled components get no updates.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Collision.h"
#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
class Routine;
struct RoutineHandle;

namespace detail {
// One address per component class: what AddComponent notes, so a lookup of a final class is a
// pointer compare instead of a dynamic_cast (which compares type names on every miss).
template <class T>
inline char kComponentClass = 0;  // not const: distinct objects, never merged
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return mGameObject; }
  // Kept beside the object pointer: the frame's hottest lookup should not go through the object.
  Transform* transform() const { return mTransform; }

  bool enabled() const { return mEnabled; }
  void SetEnabled(bool enabled);
  // Enabled, awake, and on an object active in the hierarchy.
  bool isActiveAndEnabled() const { return mIsLive; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Routines run after Update each frame; they end when their owner is destroyed or disabled.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base hooks do nothing but note that this class has no such hook, so the frame walk of
  // that phase leaves the component out from then on. Overrides never call them.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}

  // Which per-frame hooks this class overrides is not knowable in C++; components that need
  // none can say so to keep the frame walk short. Asked once, when the component is added.
  virtual bool WantsUpdates() const { return true; }

 private:
  friend class GameObject;
  friend class Engine;
  void RefreshLive();  // calls OnEnable / OnDisable on a change
  void NoteEmptyHook(int phase);
  void LearnEmptyHooks();
  // The flags first, beside Object's destroyed flag: the frame walk reads them and the object
  // pointer of every listed component, in one cache line.
  bool mEnabled = true;
  bool mAwoken = false;
  bool mStarted = false;
  bool mIsLive = false;
  bool mDestroyNotified = false;
  bool mWantsUpdates = false;  // WantsUpdates() as it answered when added
  uint8_t mEmptyHooks = 0;     // bit per phase (Engine::Phase) whose hook is the empty base one
  GameObject* mGameObject = nullptr;
  Transform* mTransform = nullptr;  // its object's transform
  const void* mClass = nullptr;     // &detail::kComponentClass<exact class>, set by AddComponent
};

}  // namespace eng

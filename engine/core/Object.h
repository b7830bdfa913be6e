#pragma once
// Every engine object (game objects and components) has a generation-checked id. Code outside the
// owner keeps `Ref<T>`, which reads as null once the target is destroyed: no dangling pointers.
#include <cstdint>
#include <string>

namespace eng {

struct ObjectId {
  uint32_t index = 0;       // 0 is the null id
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId GetInstanceID() const { return mId; }
  // True from the moment Destroy() was asked for; the memory is freed at the end of the frame.
  bool IsDestroyed() const { return mIsDestroyed; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Component;
  ObjectId mId;
  bool mIsDestroyed = false;
};

// The table behind Ref<T>. Resolve returns null for ids whose object is gone or marked destroyed.
class ObjectRegistry {
 public:
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);
  static Object* Resolve(ObjectId id);
  static size_t LiveCount();
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : mId(target ? static_cast<const Object*>(target)->GetInstanceID() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const {
    Object* o = ObjectRegistry::Resolve(mId);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return mId == o.mId; }
  bool operator==(const T* p) const { return Get() == p; }
  ObjectId id() const { return mId; }
  void Reset() { mId = {}; }

 private:
  ObjectId mId;
};

}  // namespace eng

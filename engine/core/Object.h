#pragma once
// Every engine object (game objects and components) has a generation-checked id. Code outside the
// owner keeps `Ref<T>`, which reads as null once the target is destroyed: no dangling pointers.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

struct ObjectId {
  uint32_t index = 0;  // 0 is the null id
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
  void MarkDestroyed();  // the flag here and in the registry slot, so Refs read null at once
  ObjectId mId;
  bool mIsDestroyed = false;
};

namespace detail {
// The slot keeps its own destroyed mark: a Ref resolves from the table alone, without reading
// the (cold) object it points at.
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
  bool destroyed = false;
};
struct ObjectTable {
  std::vector<ObjectSlot> slots{ObjectSlot{}};  // slot 0 is never used: index 0 means null
  std::vector<uint32_t> freeList;
  size_t live = 0;
  uint64_t losses = 0;  // destroy marks and releases so far
};
inline ObjectTable& Objects() {
  static ObjectTable* t = new ObjectTable;  // never freed: objects may outlive static destruction
  return *t;
}
}  // namespace detail

// The table behind Ref<T>. Resolve returns null for ids whose object is gone or marked destroyed.
// Resolve is inline: every Ref::Get() goes through it.
class ObjectRegistry {
 public:
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);
  static Object* Resolve(ObjectId id) {
    const detail::ObjectTable& t = detail::Objects();
    if (id.index >= t.slots.size()) return nullptr;
    const detail::ObjectSlot& s = t.slots[id.index];  // slot 0 holds no object
    return s.generation == id.generation && !s.destroyed ? s.object : nullptr;
  }
  // Also an object marked destroyed that the end of the frame has not freed yet: for letting go
  // of it before it is freed.
  static Object* ResolveUnfreed(ObjectId id) {
    const detail::ObjectTable& t = detail::Objects();
    if (id.index >= t.slots.size()) return nullptr;
    const detail::ObjectSlot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  // Asks for the table line `id` resolves from (a hint; nothing changes): a loop over many refs
  // can have all their misses in flight at once.
  static void Prefetch(ObjectId id) {
    const detail::ObjectTable& t = detail::Objects();
    if (id.index < t.slots.size()) __builtin_prefetch(&t.slots[id.index]);
  }
  static size_t LiveCount();
  // Rises whenever an id may stop resolving (a destroy mark, a release); an id never resolves
  // again once it has not, so a resolve that succeeded holds while this is unchanged.
  static uint64_t Losses() { return detail::Objects().losses; }
};

inline void Object::MarkDestroyed() {
  mIsDestroyed = true;
  detail::ObjectTable& t = detail::Objects();
  detail::ObjectSlot& s = t.slots[mId.index];
  if (s.object == this) s.destroyed = true;
  ++t.losses;
}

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
  void Prefetch() const { ObjectRegistry::Prefetch(mId); }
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

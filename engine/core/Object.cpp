/*
 * Gives each object a table slot on construction and takes it back on destruction. Freed slots are
 * reused, and the generation number tells an old id from the new occupant's.
 */
#include "engine/core/Object.h"

namespace eng {

Object::Object() { mId = ObjectRegistry::Register(this); }
Object::~Object() { ObjectRegistry::Unregister(mId); }

ObjectId ObjectRegistry::Register(Object* object) {
  detail::ObjectTable& t = detail::Objects();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(detail::ObjectSlot{});
  }
  t.slots[index].object = object;
  t.slots[index].destroyed = false;
  ++t.live;
  return {index, t.slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
  detail::ObjectTable& t = detail::Objects();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  detail::ObjectSlot& s = t.slots[id.index];
  if (s.generation != id.generation) return;
  s.object = nullptr;
  s.destroyed = false;
  // Raised before the slot can be reused: a kept id {5, 1} stops matching once slot 5 is at
  // generation 2.
  ++s.generation;
  t.freeList.push_back(id.index);
  --t.live;
  ++t.losses;
}

size_t ObjectRegistry::LiveCount() { return detail::Objects().live; }

}  // namespace eng

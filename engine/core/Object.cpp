#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace eng {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used: index 0 means null
  std::vector<uint32_t> freeList;
  size_t live = 0;
};
Table& table() {
  static Table* t = new Table;  // never freed: objects may outlive static destruction
  return *t;
}
}  // namespace

Object::Object() { mId = ObjectRegistry::Register(this); }
Object::~Object() { ObjectRegistry::Unregister(mId); }

ObjectId ObjectRegistry::Register(Object* object) {
  Table& t = table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = object;
  ++t.live;
  return {index, t.slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
  Table& t = table();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& s = t.slots[id.index];
  if (s.generation != id.generation) return;
  s.object = nullptr;
  ++s.generation;
  t.freeList.push_back(id.index);
  --t.live;
}

Object* ObjectRegistry::Resolve(ObjectId id) {
  Table& t = table();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  if (s.generation != id.generation || !s.object || s.object->IsDestroyed()) return nullptr;
  return s.object;
}

size_t ObjectRegistry::LiveCount() { return table().live; }

}  // namespace eng

// Contact begin / end from Bullet's manifolds, and their delivery to components.
//
// After each step every manifold with points marks its collider pair as touching (its stamp). A pair
// not in the list yet begins; a pair in the list that was not marked ends. Events are queued and
// then delivered; a collider removed while events are pending (a callback disabled it) ends its
// pairs at once, and queued enters of those pairs are dropped.
#include <algorithm>

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace eng::physics_internal {

namespace {

uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

bool IsCompound(const btCollisionObject* o) {
  return o->getUserIndex() == kBodyObject && static_cast<const BodySlot*>(o->getUserPointer())->compound;
}

Vec3 VelocityOf(const ColliderSlot* s) {
  return s->body && s->body->body ? ToVec3(s->body->body->getLinearVelocity()) : Vec3(0);
}

void Unlink(Pair& p, ColliderSlot* side) {
  auto& v = side->pairs;
  auto it = std::find(v.begin(), v.end(), &p);
  if (it == v.end()) return;
  *it = v.back();
  v.pop_back();
}

ContactEvent MakeEvent(const Pair& p, bool enter) {
  ContactEvent e;
  e.enter = enter;
  e.key = p.key;
  e.serial = p.serial;
  e.collider[0] = p.side[0]->collider;
  e.collider[1] = p.side[1]->collider;
  e.trigger = p.trigger;
  e.delivered[0] = p.delivered[0];
  e.delivered[1] = p.delivered[1];
  e.point = p.point;
  e.normal = p.normal;
  e.relativeVelocity = p.relativeVelocity;
  return e;
}

bool Alive(const Collider* c) {
  const GameObject* go = c->gameObject();
  return !c->IsDestroyed() && !go->IsDestroyed() && go->activeInHierarchy();
}

template <class Fn>
void SendTo(GameObject* go, Fn&& fn) {
  if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return;
  const auto& comps = go->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c->IsDestroyed()) fn(c);
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;
  }
}

// The collider's object hears it, and so does its body's object when that is another one.
template <class Fn>
void SendToSide(Collider* self, Fn&& fn) {
  GameObject* own = self->gameObject();
  Rigidbody* rb = self->attachedRigidbody();
  GameObject* owner = rb ? rb->gameObject() : nullptr;
  SendTo(own, fn);
  if (owner && owner != own) SendTo(owner, fn);
}

void Deliver(const ContactEvent& e, int side, bool enter) {
  Collider* self = e.collider[side];
  Collider* other = e.collider[1 - side];
  if (e.trigger) {
    if (enter)
      SendToSide(self, [other](Component* c) { c->OnTriggerEnter(other); });
    else
      SendToSide(self, [other](Component* c) { c->OnTriggerExit(other); });
    return;
  }
  Collision col;
  col.collider = other;
  col.rigidbody = other->attachedRigidbody();
  col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
  col.point = e.point;
  col.normal = side == 0 ? e.normal : -e.normal;
  col.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
  if (enter)
    SendToSide(self, [&col](Component* c) { c->OnCollisionEnter(col); });
  else
    SendToSide(self, [&col](Component* c) { c->OnCollisionExit(col); });
}

}  // namespace

void WorldImpl::CollectContacts() {
  ++stamp;
  events.clear();
  // No game code runs while manifolds are read, so a collider's eligibility holds for the step;
  // and from step to step until something is destroyed.
  if (ObjectRegistry::Losses() != eligibleLosses) {
    eligibleLosses = ObjectRegistry::Losses();
    ++eligibleEpoch;
  }
  auto eligible = [this](ColliderSlot* s) {
    if (s->eligibleEpoch != eligibleEpoch) {
      s->eligibleEpoch = eligibleEpoch;
      s->eligible = Eligible(s);
    }
    return s->eligible;
  };
  // A manifold between two single-shape objects stays one collider pair for its life; it carries
  // that pair's serial and place, so a known pair is found without searching.
  auto touch = [this, &eligible](ColliderSlot* c0, ColliderSlot* c1, const btManifoldPoint& pt,
                                 btPersistentManifold* tag) {
    if (!c0 || !c1 || c0 == c1) return;
    if (!eligible(c0) || !eligible(c1)) return;
    if (!(MaskOf(c0->layer) & Bit(c1->layer))) return;  // compound children on other layers
    const bool swap = c0->id > c1->id;
    ColliderSlot* a = swap ? c1 : c0;
    ColliderSlot* b = swap ? c0 : c1;
    if (tag) {
      // A serial names one pair for its life, and the manifold's two bodies for its own.
      const auto i = static_cast<size_t>(tag->m_companionIdB);
      if (i < pairSerials.size() && pairSerials[i] == static_cast<uint32_t>(tag->m_companionIdA)) {
        pairStamps[i] = stamp;
        return;
      }
    }
    const uint64_t key = (uint64_t{a->id} << 32) | b->id;
    Pair* known = FindPair(a, b, key);
    if (!known) {
      pairs.push_back(std::make_unique<Pair>());
      pairSerials.push_back(0);
      pairStamps.push_back(0);
      Pair& p = *pairs.back();
      p.index = static_cast<int>(pairs.size()) - 1;
      p.key = key;
      p.side[0] = a;
      p.side[1] = b;
      p.serial = nextSerial++;
      pairSerials.back() = p.serial;
      p.trigger = a->trigger || b->trigger;
      const Vec3 n = ToVec3(pt.m_normalWorldOnB);  // points from body 1 toward body 0
      p.normal = swap ? -n : n;
      p.point = ToVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
      p.relativeVelocity = VelocityOf(a) - VelocityOf(b);
      a->pairs.push_back(&p);
      b->pairs.push_back(&p);
      events.push_back(MakeEvent(p, true));
      known = &p;
    }
    pairStamps[static_cast<size_t>(known->index)] = stamp;
    if (tag) {
      tag->m_companionIdA = static_cast<int>(known->serial);
      tag->m_companionIdB = known->index;
    }
  };

  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!IsCompound(o0) && !IsCompound(o1)) {
      touch(ColliderOf(o0, -1), ColliderOf(o1, -1), m->getContactPoint(0), m);
      continue;
    }
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      touch(ColliderOf(o0, pt.m_index0), ColliderOf(o1, pt.m_index1), pt, nullptr);
    }
  }

  for (size_t i = 0; i < pairs.size();) {
    if (pairStamps[i] == stamp) {
      ++i;
      continue;
    }
    Pair& p = *pairs[i];
    if (p.delivered[0] || p.delivered[1]) events.push_back(MakeEvent(p, false));
    Unlink(p, p.side[0]);
    Unlink(p, p.side[1]);
    ErasePair(&p);  // the last pair moves to i
  }
}

// Through the shorter of the two colliders' pair lists (the ground touches every unit; a unit
// touches a few).
Pair* WorldImpl::FindPair(const ColliderSlot* a, const ColliderSlot* b, uint64_t key) const {
  const ColliderSlot* s = a->pairs.size() <= b->pairs.size() ? a : b;
  for (Pair* p : s->pairs)
    if (p->key == key) return p;
  return nullptr;
}

void WorldImpl::ErasePair(Pair* p) {
  const int i = p->index;
  if (i < 0 || i >= static_cast<int>(pairs.size()) || pairs[i].get() != p) return;
  std::swap(pairs[i], pairs.back());
  pairSerials[i] = pairSerials.back();
  pairStamps[i] = pairStamps.back();
  pairs[i]->index = i;
  pairs.pop_back();  // frees p
  pairSerials.pop_back();
  pairStamps.pop_back();
}

void WorldImpl::DispatchEvents() {
  for (size_t i = 0; i < events.size(); ++i) {
    const ContactEvent e = events[i];
    if (e.enter) {
      for (int side = 0; side < 2; ++side) {
        // A callback may have ended the pair (disabled a collider): then no more enters.
        const ColliderSlot* s0 = e.collider[0]->mSlot;
        const ColliderSlot* s1 = e.collider[1]->mSlot;
        Pair* p = s0 && s1 ? FindPair(s0, s1, e.key) : nullptr;
        if (!p || p->serial != e.serial) break;
        if (!Alive(e.collider[side])) continue;
        p->delivered[side] = true;
        Deliver(e, side, true);
      }
    } else {
      for (int side = 0; side < 2; ++side)
        if (e.delivered[side] && Alive(e.collider[side])) Deliver(e, side, false);
    }
  }
  events.clear();
}

void WorldImpl::EndPairsOf(ColliderSlot* s, std::vector<ContactEvent>& exits) {
  for (Pair* p : s->pairs) {
    ColliderSlot* other = p->side[0] == s ? p->side[1] : p->side[0];
    Unlink(*p, other);
    if (p->delivered[0] || p->delivered[1]) exits.push_back(MakeEvent(*p, false));
    ErasePair(p);
  }
  s->pairs.clear();
}

void WorldImpl::DeliverExitsToSurvivors(const std::vector<ContactEvent>& exits, const Collider* removed) {
  for (const ContactEvent& e : exits) {
    const int side = e.collider[0] == removed ? 1 : 0;
    if (e.delivered[side] && Alive(e.collider[side])) Deliver(e, side, false);
  }
}

}  // namespace eng::physics_internal

/*
 * Maintains a scene's owning list of objects. Adopt appends an object and records its position,
 * Release uses that position to take it out without a search, and Pack closes the gaps and renews
 * the positions.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (auto& o : mObjects)
    if (o && !o->IsDestroyed() && !o->transform()->parent()) roots.push_back(o.get());
  return roots;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
  if (!object) return;
  object->mScene = this;
  object->mSceneIndex = mObjects.size();
  if (Engine::HasUpdatingComponents(*object)) Engine::UpdateListChanged(false);
  mObjects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  if (!object || object->mScene != this) return nullptr;
  const size_t i = object->mSceneIndex;
  if (i >= mObjects.size() || mObjects[i].get() != object) return nullptr;
  std::unique_ptr<GameObject> out = std::move(mObjects[i]);
  ++mHoles;
  if (Engine::HasUpdatingComponents(*out)) Engine::UpdateListChanged(true);
  out->mScene = nullptr;
  // With 10 entries the sixth hole triggers packing, which shifts entries, so do not hold
  // iterators into the list across a release.
  if (mHoles * 2 > mObjects.size()) Pack();
  return out;
}

void Scene::Pack() {
  size_t n = 0;
  for (auto& o : mObjects) {
    if (!o) continue;
    o->mSceneIndex = n;
    // Entries move towards the front into holes already passed, so order is kept; one already in
    // place is left alone.
    if (&mObjects[n] != &o) mObjects[n] = std::move(o);
    ++n;
  }
  mObjects.resize(n);
  mHoles = 0;
}

}  // namespace eng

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
  if (Engine::HasUpdatingComponents(*object)) Engine::UpdateListChanged(false);
  mObjects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
    if (it->get() == object) {
      std::unique_ptr<GameObject> out = std::move(*it);
      mObjects.erase(std::next(it).base());
      if (Engine::HasUpdatingComponents(*out)) Engine::UpdateListChanged(true);
      out->mScene = nullptr;
      return out;
    }
  }
  return nullptr;
}

}  // namespace eng

/*
 * Creates scene objects, attaches components to them, and handles activation, lookup and
 * destruction. The scene owns each object through a unique_ptr and the object owns its components,
 * while other links are raw pointers. A component's Awake runs on attachment if the object is
 * active, is queued while the engine is constructing, and otherwise waits for the first
 * activation. Destruction here only marks and queues, and the engine finishes the job later.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace eng {

GameObject::GameObject(std::string name) : mName(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::CreationScene();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  // Adopted before any component is attached, so Attach already sees mScene. The Transform must
  // come first, since Attach takes the first component as the object's transform.
  scene->Adopt(std::move(owned));
  go->mTransform = go->AddComponent<Transform>();
  if (parent) go->mTransform->SetParent(parent, false);
  return go;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->mGameObject = this;
  raw->mTransform = mTransform ? mTransform : static_cast<Transform*>(raw);  // the first is the transform
  raw->mWantsUpdates = raw->WantsUpdates();
  if (raw->mWantsUpdates) raw->LearnEmptyHooks();
  mComponents.push_back(std::move(c));
  if (raw->mWantsUpdates && mScene) Engine::UpdateListChanged(false);
  Engine* engine = Engine::Instance();
  if (engine && engine->constructing()) {
    engine->QueueAwake(raw);
  } else if (mActiveInHierarchy && !IsDestroyed()) {
    // Set before Awake, so that toggling the object from inside Awake cannot run it a second time.
    raw->mAwoken = true;
    raw->Awake();
    raw->RefreshLive();
  }
}

void GameObject::SetActive(bool active) {
  if (mActiveSelf == active) return;
  mActiveSelf = active;
  const Transform* p = mTransform ? mTransform->parent() : nullptr;
  UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

// The result is the parent's state and mActiveSelf combined. A child switched off itself stays
// false when its parent turns on, so nothing changed and its subtree is not walked.
void GameObject::UpdateActiveInHierarchy(bool parent_active) {
  const bool now = parent_active && mActiveSelf;
  const bool changed = now != mActiveInHierarchy;
  mActiveInHierarchy = now;
  if (changed && !IsDestroyed()) {
    Engine* engine = Engine::Instance();
    const bool defer = engine && engine->constructing();
    // Indexed because Awake may add components and reallocate the vector, which would invalidate
    // iterators.
    for (size_t i = 0; i < mComponents.size(); ++i) {
      Component* c = mComponents[i].get();
      if (now && !c->mAwoken && !c->IsDestroyed()) {
        if (defer) {
          engine->QueueAwake(c);
          continue;
        }
        c->mAwoken = true;
        c->Awake();
      }
      c->RefreshLive();
    }
  }
  if (changed && mTransform)
    for (size_t i = 0; i < mTransform->childCount(); ++i)
      mTransform->GetChild(i)->gameObject()->UpdateActiveInHierarchy(now);
}

void GameObject::SetLayerRecursively(int layer) {
  if (layer != mLayer) ++sLayerChanges;
  mLayer = layer;
  for (Transform* c : mTransform->children()) c->gameObject()->SetLayerRecursively(layer);
}

// The early return keeps a repeated Destroy from walking the subtree again.
void GameObject::MarkDestroyedRecursive() {
  if (IsDestroyed()) return;
  MarkDestroyed();
  for (auto& c : mComponents) c->MarkDestroyed();
  for (Transform* child : mTransform->children()) child->gameObject()->MarkDestroyedRecursive();
}

GameObject* GameObject::Find(std::string_view name) {
  std::vector<Scene*> scenes = SceneManager::LoadedScenes();
  scenes.push_back(SceneManager::DontDestroyOnLoadScene());
  for (Scene* s : scenes)
    for (auto& o : s->objects())
      if (o && !o->IsDestroyed() && o->activeInHierarchy() && o->name() == name) return o.get();
  return nullptr;
}

void Destroy(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  object->MarkDestroyedRecursive();
  // Only the top object is queued; its descendants are just marked.
  if (Engine* e = Engine::Instance()) e->QueueDestroy(object);
}

void Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  if (dynamic_cast<Transform*>(component)) return;  // a transform goes only with its object
  if (Engine* e = Engine::Instance()) {
    // Marked after queueing so the engine can still call OnDisable on a live component.
    e->QueueDestroy(component);
  }
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform* root = object->transform()->root();
  GameObject* top = root->gameObject();
  Scene* ddol = SceneManager::DontDestroyOnLoadScene();
  if (top->scene() == ddol) return;
  std::vector<Transform*> stack{root};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // Ownership passes from scene to scene while the object stays in place, so t remains valid for
    // reading its children. For a root A with children B and C, the order is A, C, B.
    ddol->Adopt(t->gameObject()->scene()->Release(t->gameObject()));
    for (Transform* c : t->children()) stack.push_back(c);
  }
}

}  // namespace eng

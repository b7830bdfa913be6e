/*
 * Maps paths to builder functions and runs a builder to make a fresh object tree. Instantiate
 * brackets the builder and the parenting with the engine's construction calls when an engine
 * exists.
 */
#include "engine/core/Resources.h"

#include <map>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {
std::map<std::string, Resources::Builder, std::less<>>& registry() {
  static std::map<std::string, Resources::Builder, std::less<>> r;
  return r;
}
}  // namespace

void Resources::Register(std::string path, Builder builder) {
  registry()[std::move(path)] = std::move(builder);
}

void Resources::UnloadUnusedAssets() {
#if defined(__GLIBC__)
  // Asks glibc to return free heap pages to the system; elsewhere the call does nothing.
  malloc_trim(0);
#endif
}

bool Resources::Exists(std::string_view path) { return registry().find(path) != registry().end(); }

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
  auto it = registry().find(path);
  if (it == registry().end()) return nullptr;
  // Copied so that a builder which registers or clears templates cannot destroy the function while
  // it runs.
  Builder builder = it->second;
  Engine* engine = Engine::Instance();
  if (engine) engine->BeginConstruction();
  GameObject* go = nullptr;
  try {
    go = builder();
    // False keeps the local pose the builder set, now read relative to the parent.
    if (go && parent) go->transform()->SetParent(parent, false);
  } catch (...) {
    // Begin and End must stay paired even when a builder throws.
    if (engine) engine->EndConstruction();
    throw;
  }
  if (engine) engine->EndConstruction();
  return go;
}

std::vector<std::string> Resources::Paths(std::string_view prefix) {
  std::vector<std::string> out;
  for (auto& [p, b] : registry())
    if (p.compare(0, prefix.size(), prefix) == 0) out.push_back(p);
  return out;
}

void Resources::ClearForTesting() { registry().clear(); }

}  // namespace eng

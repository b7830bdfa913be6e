#pragma once
// Object templates by path ("Enemy/Line_S", "Robot/101"): each is a builder that makes a fresh
// object tree. An unknown path instantiates nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;
class Transform;

class Resources {
 public:
  using Builder = std::function<GameObject*()>;
  static void Register(std::string path, Builder builder);
  static bool Exists(std::string_view path);
  // Builds under `parent` (in its scene) or as a root of the creation scene. Null when unknown.
  static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
  static std::vector<std::string> Paths(std::string_view prefix = {});
  // Templates are builders: an instance's meshes, bodies and clips go with its objects at the end
  // of the frame they are destroyed in. This hands the memory they held back to the system, so a
  // long session stays at the size of what is alive.
  static void UnloadUnusedAssets();
  static void ClearForTesting();
};

}  // namespace eng

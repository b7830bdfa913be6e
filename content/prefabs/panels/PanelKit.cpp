/*
 * Gives the panel builders their animators and titled cards. AddAnimator asks Controller for a
 * controller by name, which builds it from panels.json on the first request and then serves it
 * from a cache. ReadAnimJson loads the file and turns a missing or malformed one into an error
 * with its name.
 */
#include "content/prefabs/panels/PanelKit.h"

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/StoragePaths.h"

namespace gs::content::panels {

nlohmann::json ReadAnimJson(const std::string& file) {
  auto text = eng::ReadFile(eng::StoragePaths::ContentDir() / "anim" / file);
  if (!text) throw std::runtime_error("anim/" + file + ": the file is missing");
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("anim/" + file + ": " + e.what());
  }
}

namespace {
const nlohmann::json& PanelsJson() {
  // Parsed on first use and then kept; if reading throws, the static stays unset and the next call
  // tries again.
  static const nlohmann::json doc = ReadAnimJson("panels.json");
  return doc;
}
}  // namespace

std::shared_ptr<const eng::AnimatorController> Controller(const std::string& name) {
  static std::map<std::string, std::shared_ptr<const eng::AnimatorController>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const nlohmann::json& doc = PanelsJson();
  // Indexing a const json object with a missing key is undefined, so the key is tested first.
  if (!doc.contains(name)) throw std::runtime_error("anim/panels.json: no controller '" + name + "'");
  try {
    auto controller =
        std::make_shared<const eng::AnimatorController>(eng::AnimatorController::FromJson(doc[name]));
    // Stored only after a successful build, so a broken entry throws on each request.
    cache[name] = controller;
    return controller;
  } catch (const eng::AnimatorDataError& e) {
    throw std::runtime_error("anim/panels.json: " + name + "." + e.what());
  }
}

eng::Animator* AddAnimator(eng::GameObject* go, const std::string& controller) {
  eng::Animator* a = go->AddComponent<eng::Animator>();
  a->SetController(Controller(controller));
  return a;
}

eng::RectTransform* Card(eng::Transform* panel, const std::string& title, ui::Box box) {
  ui::FullImage("Shade", panel, kShade);
  eng::Image* card = ui::Image("Card", panel, box, eng::Color(0.12f, 0.16f, 0.28f, 1), "rounded_rect");
  // Leaves 30 free on either side: a card 900 wide gets a title 840 wide.
  ui::Label("Title", card->transform(), {{0.5f, 1}, {0, -90}, {box.size.x - 60, 120}}, title, 72, kGold);
  return card->rectTransform();
}

}  // namespace gs::content::panels

#include "content/prefabs/bosses/BossData.h"

#include <nlohmann/json.hpp>

#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"

namespace gs::content {

namespace {
using nlohmann::json;

float Num(const json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}
std::string Str(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// Figures must be positive and finite; anything else keeps the fallback.
float Positive(const json& j, const char* key, float fallback) {
  const float v = Num(j, key, fallback);
  return v > 0 && v < 1e9f ? v : fallback;
}
}  // namespace

BossTable ParseBosses(const std::string& json_text) {
  BossTable table;
  const json doc = json::parse(json_text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    table.mError = "bosses: not a JSON object";
    return table;
  }
  if (auto it = doc.find("bosses"); it != doc.end() && it->is_object())
    for (const auto& [name, v] : it->items()) {
      if (!v.is_object()) continue;
      BossKind k;
      k.mName = name;
      k.mClass = Str(v, "class");
      k.mScale = Positive(v, "scale", k.mScale);
      k.mForce = Positive(v, "force", k.mForce);
      k.mAttackCD = Positive(v, "attackCD", k.mAttackCD);
      table.mKinds[name] = k;
    }
  if (auto it = doc.find("formations"); it != doc.end() && it->is_object())
    for (const auto& [name, v] : it->items()) {
      if (!v.is_object()) continue;
      auto b = v.find("boss");
      if (b == v.end() || !b->is_object()) continue;
      BossFigures f;
      f.mUnitID = b->contains("unitId") && (*b)["unitId"].is_number_integer() ? (*b)["unitId"].get<int>() : 0;
      f.mName = Str(*b, "name");
      if (f.mUnitID <= 0 || f.mName.empty()) continue;
      auto kind = table.mKinds.find(f.mName);
      const BossKind base = kind != table.mKinds.end() ? kind->second : BossKind{};
      f.mHP = Positive(*b, "hp", f.mHP);
      f.mDamage = Positive(*b, "damage", f.mDamage);
      f.mAttackCD = Positive(*b, "attackCD", base.mAttackCD);
      f.mForce = Positive(*b, "force", base.mForce);
      f.mScale = Positive(*b, "scale", base.mScale);
      // The first formation naming an id wins; a second one would be a content error.
      table.mBosses.emplace(f.mUnitID, f);
    }
  return table;
}

const BossTable& Bosses() {
  static const BossTable table = [] {
    const auto path = eng::StoragePaths::ContentDir() / "layouts" / "formations.json";
    auto text = eng::ReadFile(path);
    if (!text) {
      BossTable empty;
      empty.mError = "bosses: " + path.string() + " is missing";
      eng::Log::Error("{}", empty.mError);
      return empty;
    }
    BossTable parsed = ParseBosses(*text);
    if (!parsed.mError.empty()) eng::Log::Error("{}", parsed.mError);
    return parsed;
  }();
  return table;
}

const BossFigures* FindBoss(int unit_id) {
  const auto& bosses = Bosses().mBosses;
  auto it = bosses.find(unit_id);
  return it == bosses.end() ? nullptr : &it->second;
}

BossFigures DefaultFigures(const std::string& boss_name) {
  const BossTable& t = Bosses();
  for (const auto& [id, f] : t.mBosses)
    if (f.mName == boss_name) return f;  // ids ascend: the first chapter's
  BossFigures f;
  f.mName = boss_name;
  if (auto it = t.mKinds.find(boss_name); it != t.mKinds.end()) {
    f.mScale = it->second.mScale;
    f.mForce = it->second.mForce;
    f.mAttackCD = it->second.mAttackCD;
  }
  return f;
}

}  // namespace gs::content

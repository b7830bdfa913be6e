#pragma once
// Stage templates "Stage/<name>" for every stage of formations.json: a ground plane in the
// chapter's colour over a static floor collider on the layer "Scenery", and low-poly props around
// the field (rocks, trees, crystals, fences …) placed from the stage name, so a stage always looks
// the same. The field the teams fight on (x −24…24, z −11…11) holds nothing solid.
#include <string>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

namespace gs::content {

// "#RRGGBB" → colour; anything else gives `fallback`.
eng::Color ParseHexColor(const std::string& text, eng::Color fallback = eng::Color(0.5f, 0.5f, 0.5f, 1));
// Null when formations.json has no such stage.
eng::GameObject* BuildStage(const std::string& name);
void RegisterStageTemplates();

}  // namespace gs::content

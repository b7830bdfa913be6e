#pragma once
// The tables each part of the formations file decodes to, from the parsed document. The shipped
// file is read and parsed once for all of them (ShippedLayouts.cpp); tests parse their own text.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "content/prefabs/bosses/BossData.h"
#include "content/prefabs/enemies/FormationData.h"

namespace gs::content {

FormationData FormationsFromDocument(const nlohmann::json& doc);
BossTable BossesFromDocument(const nlohmann::json& doc);

// The shipped content's first fault (ShippedContentError), found on the one parse; "" when none.
const std::string& ShippedLayoutsFault();

}  // namespace gs::content

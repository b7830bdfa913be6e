#pragma once
// The shipped content as a whole, checked before anything plays: the layouts read and hold
// everything a battle needs, and the tables hold their rows and name only formations, stages and
// bosses that exist. A fault would otherwise give battles without enemies, won for free, or
// quiet defaults.
#include <string>

#include "content/prefabs/LayoutJson.h"

namespace gs::content {

// Table text by file name under tables/ ("level_01.csv"); a missing file raises TableError.
using TableReader = std::string (*)(const std::string& file_name);

// The first fault of the layouts document `text` (already parsed as `doc`), as
// "layouts/formations.json:<line>: <what>"; empty when there is none.
std::string LayoutContentError(const std::string& text, const layout::json& doc);

// The first fault of the tables read through `read` measured against the layouts document, as
// "tables/<file>:<line>: <what>"; empty when there is none.
std::string TableContentError(const layout::json& doc, TableReader read);

// Both checks above on the shipped layouts document `text` (parsed as `doc`) and the shipped tables.
std::string ShippedContentError(const std::string& text, const layout::json& doc);

// Everything above for the shipped content folder, the layouts' parse error included. The check
// runs once, on the same parse the game's formations and bosses are decoded from.
std::string ContentError();

}  // namespace gs::content

#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace game {

// The one layout of a level file (content/levels/N.json), written by the editor's export and by
// `roadhold --format-level`, so that a level read and written again keeps every byte.
//
// Two spaces of indent; the level's members a line each; below them a value stays on one line when that line, with its
// key and comma, fits in 120 columns, else each member or element gets a line of its own. The level's own keys stand in
// the documented order (unknown keys after them, as written, for the checker to name); the nodes
// of `base`, `scenery` and `emplacements` keep the order their author gave.
std::string WriteLevel(const nlohmann::ordered_json& level);

// The level text rewritten in that layout; throws nlohmann::json::parse_error if it is not JSON.
std::string FormatLevelText(const std::string& text);

}  // namespace game

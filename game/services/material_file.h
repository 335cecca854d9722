// Materials described in the packaged content: a JSON file naming a shader and the
// values of its parameters. Colours are written "rrggbb" or "rrggbbaa".
//
// Format: {"version": 1, "shader": "resources/mob_palette",
//          "params": {"palette_color": "64834e", "palette_strength": 0.8}}
#pragma once

#include <optional>
#include <string_view>

#include "engine/render/material.h"

namespace engine {
class Content;
class ShaderCache;
}  // namespace engine

namespace game {

// A colour written "rrggbb" or "rrggbbaa" (a leading '#' allowed); nullopt for anything else.
std::optional<engine::Color> parse_color(std::string_view text);

// A new material from the file at the content path; nullptr with a warning when the file
// is missing or is not a material. Parameters of an unknown kind are skipped with a warning.
// The shader comes through `shaders`; without a cache the material draws the plain texture.
engine::MaterialPtr load_material_file(const engine::Content& content, engine::ShaderCache* shaders,
                                       std::string_view path);

}  // namespace game

/*
 * Turns a JSON document from the packaged content into a render material. load_material_file
 * resolves and reads the file, gets a material for the named shader, then sets each parameter by
 * its JSON type, passing strings through parse_color. A document without a shader name yields no
 * material at all, while a bad parameter costs only itself.
 */
#include "game/services/material_file.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/content.h"
#include "engine/io/json_store.h"
#include "engine/render/shader_cache.h"

namespace game {

namespace {

using nlohmann::json;

}  // namespace

std::optional<engine::Color> parse_color(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // Counted after the '#' is gone, so "#64834e" and "64834e" read alike; a three-digit shorthand
    // is refused.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    std::uint32_t v = 0;
    // Eight hex digits fill 32 bits exactly, so the value cannot overflow. Comparing end with the
    // end of the text refuses a partial read such as "64834g", where parsing stops after five
    // digits.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return engine::Color::hex(v, text.size() == 8);
}

engine::MaterialPtr load_material_file(const engine::Content& content, engine::ShaderCache* shaders,
                                       std::string_view path) {
    static const std::vector<std::string> json_only{".json"};
    const auto where = content.resolve(path, json_only);
    if (!where) {
        spdlog::warn("MaterialFile: missing material {}", path);
        return nullptr;
    }
    const auto text = content.read(*where);
    if (!text) return nullptr;
    // A patch pack may replace the file: it is read within the document limits.
    const json doc = engine::parse_json(*text).value_or(json());
    if (!doc.is_object() || !doc.value("shader", json()).is_string()) {
        spdlog::warn("MaterialFile: {} is not a material", path);
        return nullptr;
    }
    const std::string shader = doc["shader"].get<std::string>();
    auto material = shaders ? shaders->material(shader) : std::make_shared<engine::Material>(nullptr);
    const json params = doc.value("params", json::object());
    // Parameters are optional: a missing or non-object "params" gives the material back with none
    // set.
    if (!params.is_object()) return material;
    // The first few skipped parameters are named, the rest counted in one line.
    constexpr std::size_t SHOWN = 5;
    std::size_t skipped = 0;
    // With seven bad parameters, five are named and the closing line reports 7 in all, 2 more.
    const auto skip = [&](const std::string& name, std::string_view why) {
        if (skipped++ < SHOWN) spdlog::warn("MaterialFile: {} parameter \"{}\" {}", path, name, why);
    };
    for (const auto& [name, value] : params.items()) {
        if (value.is_number()) {
            material->set(name, value.get<double>());
        } else if (value.is_boolean()) {
            material->set(name, value.get<bool>());
        } else if (value.is_string()) {
            if (auto c = parse_color(value.get<std::string>())) {
                material->set(name, *c);
                continue;
            }
            skip(name, "is not a colour");
        } else {
            skip(name, "has a value of no known kind");
        }
    }
    if (skipped > SHOWN)
        spdlog::warn("MaterialFile: {}: skipped {} parameters in all, {} more than shown above", path, skipped,
                     skipped - SHOWN);
    return material;
}

}  // namespace game

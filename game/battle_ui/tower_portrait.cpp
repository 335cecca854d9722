#include "game/battle_ui/tower_portrait.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/io/content.h"
#include "engine/render/sprite_frames.h"
#include "engine/scene/scene_loader.h"

namespace game::battle_ui {

namespace {

constexpr const char* PICTURE_TYPE = "TowerPicture";
constexpr std::string_view FRAMES_SUFFIX = "_frames";
constexpr std::string_view PORTRAIT_SUFFIX = "_portrait";

const engine::AnimatedSprite* find_picture(const engine::Node& node) {
    if (const auto* sprite = dynamic_cast<const engine::AnimatedSprite*>(&node)) return sprite;
    for (const auto& child : node.children())
        if (const auto* found = find_picture(*child)) return found;
    return nullptr;
}

// The frame set a tower scene's picture names ("assets/towers/basic_frames"), read from the
// scene's text without making it; empty when there is none.
std::string picture_frames(const nlohmann::json& node) {
    if (!node.is_object()) return {};
    if (node.value("type", "") == PICTURE_TYPE)
        if (const auto props = node.find("props"); props != node.end() && props->is_object())
            if (const auto frames = props->find("frames"); frames != props->end() && frames->is_string())
                return frames->get<std::string>();
    if (const auto children = node.find("children"); children != node.end() && children->is_array())
        for (const nlohmann::json& child : *children)
            if (std::string found = picture_frames(child); !found.empty()) return found;
    return {};
}

// The small portrait frame set beside the sheet's ("basic_frames" -> "basic_portrait"), when
// the content has one.
std::string portrait_frames(const engine::Content& content, const std::string& frames) {
    static const std::vector<std::string> JSON{".json"};
    const std::size_t cut = frames.rfind(FRAMES_SUFFIX);
    if (cut == std::string::npos || cut + FRAMES_SUFFIX.size() != frames.size()) return {};
    std::string portrait = frames.substr(0, cut) + std::string(PORTRAIT_SUFFIX);
    return content.resolve(portrait, JSON) ? portrait : std::string();
}

}  // namespace

engine::TextureRegion tower_portrait(const engine::Content& content, const engine::SceneLoader& loader,
                                     std::string_view scene_path) {
    static const std::vector<std::string> JSON{".json"};
    const auto where = content.resolve(scene_path, JSON);
    if (!where) return {};
    const auto text = content.read(*where);
    if (!text) return {};
    // A picture alone, made from the portrait's frame set when there is one: the whole scene
    // would load the tower's full sheet only to show its first frame on a card.
    std::unique_ptr<engine::Node> scene;
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (const std::string portrait = portrait_frames(
            content, picture_frames(doc.is_object() ? doc.value("root", nlohmann::json()) : nlohmann::json()));
        !portrait.empty()) {
        const nlohmann::json picture = {
            {"version", 1},
            {"root", {{"name", "Portrait"}, {"type", PICTURE_TYPE}, {"props", {{"frames", portrait}}}}}};
        scene = loader.load_json(picture, where->name);
    }
    if (!scene) scene = loader.load_text(*text, where->name);
    if (!scene) return {};
    const engine::AnimatedSprite* picture = find_picture(*scene);
    if (!picture || !picture->frames()) return {};
    const auto* idle = picture->frames()->animation("idle");
    if (!idle || idle->frames.empty()) return {};
    return idle->frames.front();
}

}  // namespace game::battle_ui

#include "game/battle_ui/tower_portrait.h"

#include <string>
#include <vector>

#include "engine/io/content.h"
#include "engine/render/sprite_frames.h"
#include "engine/scene/scene_loader.h"

namespace game::battle_ui {

namespace {

const engine::AnimatedSprite* find_picture(const engine::Node& node) {
    if (const auto* sprite = dynamic_cast<const engine::AnimatedSprite*>(&node)) return sprite;
    for (const auto& child : node.children())
        if (const auto* found = find_picture(*child)) return found;
    return nullptr;
}

}  // namespace

engine::TextureRegion tower_portrait(const engine::Content& content, const engine::SceneLoader& loader,
                                     std::string_view scene_path) {
    static const std::vector<std::string> JSON{".json"};
    const auto where = content.resolve(scene_path, JSON);
    if (!where) return {};
    const auto text = content.read(*where);
    if (!text) return {};
    const std::unique_ptr<engine::Node> scene = loader.load_text(*text, where->name);
    if (!scene) return {};
    const engine::AnimatedSprite* picture = find_picture(*scene);
    if (!picture || !picture->frames()) return {};
    const auto* idle = picture->frames()->animation("idle");
    if (!idle || idle->frames.empty()) return {};
    return idle->frames.front();
}

}  // namespace game::battle_ui

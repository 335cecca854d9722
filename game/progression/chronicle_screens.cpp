/*
 * Connects the chronicle screen to the running game: one function registers a factory under the
 * screen's name, one builds the screen as a battle overlay, and one turns the services reachable
 * from a node into the lookup functions the pages read through. A lookup stays empty when its
 * service is not found, and encyclopedia_data takes an empty lookup as finding nothing.
 */
#include "game/progression/chronicle_screens.h"

#include <memory>
#include <string>

#include "engine/core/runtime_context.h"
#include "engine/render/texture_cache.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_scene_types.h"
#include "game/progression/chronicle_screen.h"
#include "game/services/creature_library.h"
#include "game/services/find_service.h"
#include "game/services/screen_switcher.h"

namespace game {

encyclopedia_data::ChronicleSources live_chronicle_sources(const engine::Node& node, ScreenSwitcher* screens) {
    encyclopedia_data::ChronicleSources s;
    const engine::RuntimeContext& run = engine::context_of(node);
    if (screens && run.content) {
        // The lookup outlives this call, so it holds a NodeRef and asks it again each time; a null
        // answer gives an empty maker.
        engine::NodeRef<ScreenSwitcher> switcher(*screens);
        const engine::Content* content = run.content;
        s.open_scene = [switcher, content](const std::string& path) -> SceneMaker {
            ScreenSwitcher* at = switcher.get();
            if (!at) return {};
            return projectile_scene_at(at->scene_types(), *content, path).make;
        };
    }
    if (CreatureLibrary* library = find_service<CreatureLibrary>(node)) {
        engine::NodeRef<CreatureLibrary> held(*library);
        s.load_frames = [held](std::string_view path) -> FramesPtr {
            CreatureLibrary* at = held.get();
            return at ? at->frame_sets().load(path, true) : nullptr;
        };
    }
    if (engine::TextureCache* cache = run.textures)
        s.load_picture = [cache](std::string_view path) { return cache->load(path); };
    return s;
}

void register_chronicle_screens(ScreenSwitcher& screens) {
    // The context is read when the factory runs, not at registration.
    screens.add_screen(std::string(ChronicleScreen::NAME),
                       [&screens] { return std::make_unique<ChronicleScreen>(screens.context()); });
}

BattleOverlayScreen make_chronicle_overlay(const ScreenContext& context) {
    return overlay_screen(std::make_unique<ChronicleScreen>(context));
}

}  // namespace game

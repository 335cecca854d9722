/*
 * Fills two tables of factories: node types that a scene loader builds by name, and screens that
 * the switcher opens by name. Registering builds no node or screen; the stored functions do that
 * when they are called, after registration has returned. They therefore hold their own copies of
 * what they need. Problems with a sprite's properties go into the load report instead of stopping
 * the load.
 */
#include "game/services/scene_types.h"

#include <memory>
#include <string>

#include "engine/io/json_store.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_loader.h"
#include "game/battle/boss_scene_types.h"
#include "game/battle/briefing_pages.h"
#include "game/battle/level_scene_types.h"
#include "game/battle/tower_scene_types.h"
#include "game/camp/campfire_screen.h"
#include "game/kit/stand_in_screen.h"
#include "game/services/screen_switcher.h"

namespace game {

namespace {

using nlohmann::json;

// A picture placed in the scene (the stage backgrounds): a missing picture leaves the
// sprite empty and is named in the report.
std::unique_ptr<engine::Node> make_sprite(const SceneTypeSources& sources, const json& props,
                                          engine::SceneLoadReport& report, const std::string& where) {
    auto sprite = std::make_unique<engine::Sprite>();
    std::string texture;
    if (engine::take_string(props, "texture", texture)) {
        // Calling an empty std::function would throw, so a missing picture source is treated like
        // a picture that could not be loaded and ends up in the report.
        engine::TexturePtr picture = sources.picture ? sources.picture(texture) : nullptr;
        if (picture)
            sprite->set_texture(std::move(picture));
        else
            report.skip(where + ".texture", "no picture at '" + texture + "'");
    } else if (props.contains("texture")) {
        report.skip(where + ".texture", "not a text");
    }
    // This value is passed on only when the property was read; with no "centered" key the sprite
    // keeps its own default.
    bool centered = true;
    if (engine::take_bool(props, "centered", centered))
        sprite->set_centered(centered);
    else if (props.contains("centered"))
        report.skip(where + ".centered", "not a bool");
    return sprite;
}

}  // namespace

void register_scene_types(engine::SceneTypeRegistry& types, SceneTypeSources sources) {
    // sources is captured by copy because the factory outlives this call. The copy of content is
    // still a bare pointer to the same object. sources is read again below, so it cannot be moved
    // into the lambda.
    types.register_type("Sprite2D",
                        [sources](const json& props, engine::SceneLoadReport& report, const std::string& where) {
                            return make_sprite(sources, props, report, where);
                        });
    // The tower types bring the enemy scene's types with them.
    register_tower_types(types, {.frame_sets = sources.frame_sets, .content = sources.content});
    register_boss_types(types);
    register_level_types(types, sources.content, sources.frame_sets);
}

void register_stand_in_screens(ScreenSwitcher& screens) {
    struct Named {
        const char* name;
        const char* title;
    };
    static constexpr Named STAND_INS[] = {
        {"shop", "Shop"},
        {"skills", "Skills"},
        {"encyclopedia", "Encyclopedia"},
        {"achievements", "Achievements"},
        {"rankings", "Rankings"},
        {"boon_ledger", "Your Boons"},
    };
    // Each factory copies its entry, which holds two pointers to string literals, so both texts
    // stay valid whenever the screen is opened.
    for (const auto& screen : STAND_INS)
        screens.add_screen(screen.name, [screen] { return make_stand_in_screen(screen.name, screen.title); });
}

void register_named_screens(ScreenSwitcher& screens) {
    register_stand_in_screens(screens);
    // The screens that are built replace their stand-ins below, one line each.
    screens.add_screen(std::string(CampfireScreen::NAME), [] {
        // Built anew on each call, so moving it into the screen leaves nothing used up for the
        // next opening.
        CampfireScreen::Sources sources;
        sources.briefing_pages = briefing_pages;
        return std::make_unique<CampfireScreen>(std::move(sources));
    });
}

}  // namespace game

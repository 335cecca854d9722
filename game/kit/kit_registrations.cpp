/*
 * Registers factories that run later: one builds sprites from a scene's JSON properties, the
 * others make titled placeholder screens. No sprite or screen is built during registration.
 */
#include "game/kit/kit_registrations.h"

#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/prop_reader.h"
#include "engine/scene/scene_type_registry.h"
#include "game/kit/stand_in_screen.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"

namespace game {

namespace {

using nlohmann::json;

std::unique_ptr<engine::Node> make_sprite(const PictureSource& pictures, const json& props,
                                          engine::SceneLoadReport& report, const std::string& where) {
    auto sprite = std::make_unique<engine::Sprite>();
    engine::PropReader read{props, report, where};
    if (std::string texture; read.text("texture", texture)) {
        // An empty picture source counts as a picture not found; calling an empty std::function
        // would throw. The sprite is returned either way, so one missing picture does not cost the
        // scene its node.
        engine::TexturePtr picture = pictures ? pictures(texture) : nullptr;
        if (picture)
            sprite->set_texture(std::move(picture));
        else
            read.skip("texture", "no picture at '" + texture + "'");
    }
    // The initial true is only a place to read into: the setter runs when the property was read,
    // and otherwise the sprite keeps its own setting.
    if (bool centered = true; read.flag("centered", centered)) sprite->set_centered(centered);
    return sprite;
}

}  // namespace

void register_kit_types(engine::SceneTypeRegistry& types, PictureSource picture) {
    // The picture source is moved into the factory, which may be called long after this function
    // has returned.
    types.register_type("Sprite2D", [picture = std::move(picture)](const json& props, engine::SceneLoadReport& report,
                                                                   const std::string& where) {
        return make_sprite(picture, props, report, where);
    });
}

void register_kit_screens(ScreenSwitcher& screens) {
    struct Named {
        std::string_view name;
        const char* title;
    };
    static constexpr Named STAND_INS[] = {
        {screen_names::SHOP, "Shop"},
        {screen_names::SKILLS, "Skills"},
        {screen_names::ENCYCLOPEDIA, "Encyclopedia"},
        {screen_names::ACHIEVEMENTS, "Achievements"},
        {screen_names::LEADERBOARDS, "Rankings"},
        {screen_names::BOON_LEDGER, "Your Boons"},
    };
    // Each factory copies its table row but holds the switcher by reference, so the switcher must
    // outlive it. The context is fetched when the screen is made, not at registration.
    for (const auto& screen : STAND_INS)
        screens.add_screen(std::string(screen.name), [&screens, screen] {
            return std::make_unique<StandInScreen>(std::string(screen.name), screen.title, screens.context());
        });
}

}  // namespace game

/*
 * Fills one switcher's node type registry and screen table. register_game does both: it packs
 * loaders and services into SceneTypeSources for the node types, then hands a CampComposition to
 * the screens. The loaders and the camp map's factory are only stored here; they look up the
 * tree's services when they run.
 */
#include "game/app/scene_types.h"

#include "engine/core/runtime_context.h"
#include "engine/render/texture_cache.h"
#include "game/battle/boss_scene_types.h"
#include "game/battle/tower_scene_types.h"
#include "game/camp/camp_screens.h"
#include "game/camp/home_base.h"
#include "game/front/front_screens.h"
#include "game/maelstrom/rift_scene_types.h"
#include "game/maelstrom/rift_zone.h"
#include "game/progression/chronicle_screens.h"
#include "game/progression/honors_screens.h"
#include "game/progression/legends_screens.h"
#include "game/progression/skills_screen.h"
#include "game/services/creature_library.h"
#include "game/services/find_service.h"
#include "game/services/screen_switcher.h"
#include "game/shop/shop_screen.h"
#include "game/stage/stage_scene_types.h"

namespace game {

void register_scene_types(engine::SceneTypeRegistry& types, SceneTypeSources sources) {
    register_kit_types(types, sources.picture);
    // The tower types bring the enemy scene's types with them.
    register_tower_types(types, {.frame_sets = sources.frame_sets, .content = sources.content});
    register_boss_types(types);
    register_stage_types(types, sources.content, sources.frame_sets, sources.stage_widgets);
    // Last use of the widgets and the user folder, so both are moved. The stage types above still
    // need the widgets whole, so this call must stay after theirs.
    register_rift_types(types, sources.content, sources.frame_sets, std::move(sources.stage_widgets), {},
                        std::move(sources.user_dir));
}

void register_named_screens(ScreenSwitcher& screens, CampComposition camp) {
    register_kit_screens(screens);
    register_camp_screens(screens);
    register_front_screens(screens);
    register_chronicle_screens(screens);
    register_skills_screen(screens);
    register_honors_screens(screens);
    register_legends_screens(screens);
    register_shop_screen(screens);
    // The camp map again, now with the Maelstrom's panel closing its zone row.
    RiftZoneMaker rift_zone = [camp](const ScreenContext& context) {
        // camp is captured by value, so the maker owns its user_dir, but os and tides stay plain
        // pointers that must be valid whenever a panel is made.
        return make_rift_zone(context, camp.user_dir, camp.os, camp.tides);
    };
    // Must follow register_camp_screens, whose entry under this name it replaces. The context is
    // fetched as the screen is made, so it holds the services of that moment.
    screens.add_screen(std::string(HomeBase::NAME),
                       [&screens, rift_zone] { return std::make_unique<HomeBase>(screens.context(), rift_zone); });
}

void register_game(ScreenSwitcher& screens, const engine::Content& content, StageWidgets stage_widgets,
                   std::optional<engine::UserDir> user_dir, const rift_tide::Calendar* tides) {
    // Copied out first: stage_widgets and user_dir are moved into the sources below, and the camp
    // needs both afterwards.
    const CampComposition camp{.user_dir = user_dir, .os = stage_widgets.os, .tides = tides};
    register_scene_types(screens.scene_types(),
                         SceneTypeSources{.picture = [&screens](std::string_view path) -> engine::TexturePtr {
                                              // Looked up per load; a tree without a cache gives a
                                              // null picture.
                                              engine::TextureCache* cache = engine::context_of(screens).textures;
                                              return cache ? cache->load(path) : nullptr;
                                          },
                                          .frame_sets = [&screens](std::string_view path) -> FramesPtr {
                                              auto* library = find_service<CreatureLibrary>(screens);
                                              return library ? library->frame_sets().load(path) : nullptr;
                                          },
                                          .content = &content,
                                          .stage_widgets = std::move(stage_widgets),
                                          .user_dir = std::move(user_dir)});
    register_named_screens(screens, camp);
}

}  // namespace game

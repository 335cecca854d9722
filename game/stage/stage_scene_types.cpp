/*
 * Turns the stored properties of a stage scene's root into a StageScreen. The registered maker
 * reads the settings, has the given function build the screen, then hands over the widgets, frame
 * sets and scene opener. All of that is done before the node is returned, so it is in place when
 * the screen enters the tree and starts its battle. Properties that cannot be used go into the
 * load report and loading carries on.
 */
#include "game/stage/stage_scene_types.h"

#include <map>
#include <memory>
#include <string>

#include "engine/io/json_store.h"
#include "engine/scene/scene_loader.h"
#include "game/battle/tower_scene_types.h"
#include "game/stage/stage_screen.h"

namespace game {

namespace {

using nlohmann::json;

void read_settings(StageSettings& s, const json& props, engine::SceneLoadReport& report, const std::string& where) {
    // Tells two cases apart: a key that is absent passes silently, while one that is present but
    // not taken is reported under its full path, such as the root's path followed by
    // ".level_number".
    const auto note = [&](std::string_view key, bool taken) {
        if (!taken && props.contains(key)) report.skip(where + "." + std::string(key), "not usable");
    };
    note("level_number", engine::take_int(props, "level_number", s.level_number, 1, 50));
    note("enemy_scene", engine::take_string(props, "enemy_scene", s.enemy_scene));
    note("tower_plot_scene", engine::take_string(props, "tower_plot_scene", s.tower_plot_scene));
    note("use_balance_curve", engine::take_bool(props, "use_balance_curve", s.use_balance_curve));
    note("enemies_per_wave", engine::take_int(props, "enemies_per_wave", s.enemies_per_wave, 1, 1000));
    note("starting_gold", engine::take_int(props, "starting_gold", s.starting_gold, 0, 1000000));
    note("starting_lives", engine::take_int(props, "starting_lives", s.starting_lives, 1, 1000));
    note("wave_pressure", engine::take_double_clamped(props, "wave_pressure", s.wave_pressure, 0.5, 1.5));
    note("zone_boss_enabled", engine::take_bool(props, "zone_boss_enabled", s.zone_boss_enabled));
    note("boss_health_multiplier",
         engine::take_double_clamped(props, "boss_health_multiplier", s.boss_health_multiplier, 0.1, 4.0));
    // A bad entry costs only itself: ["a", 3, "b"] adds "a" and "b" and reports the 3. Entries are
    // appended to whatever the list already holds.
    if (const auto skins = props.find("enemy_skins"); skins != props.end()) {
        if (!skins->is_array()) {
            report.skip(where + ".enemy_skins", "not a list");
        } else {
            for (const json& skin : *skins)
                if (skin.is_string())
                    s.enemy_skins.push_back(skin.get<std::string>());
                else
                    report.skip(where + ".enemy_skins", "an entry that is not a text");
        }
    }
}

}  // namespace

void register_stage_types(engine::SceneTypeRegistry& types, const engine::Content* content, FrameSetSource frame_sets,
                          StageWidgets widgets) {
    // The 50 stage files store their root's type as "test_level", so the stage screen keeps that name.
    register_stage_type(types, "test_level", content, std::move(frame_sets), std::move(widgets),
                        [](StageSettings settings, ScreenContext context) {
                            return std::make_unique<StageScreen>(std::move(settings), std::move(context));
                        });
}

void register_stage_type(engine::SceneTypeRegistry& types, std::string_view type, const engine::Content* content,
                         FrameSetSource frame_sets, StageWidgets widgets, StageScreenMaker make) {
    // The maker below runs long after this call has returned, so it captures the registry's
    // address and copies of the other arguments; capturing those by reference would leave them
    // dangling.
    engine::SceneTypeRegistry* registry = &types;
    types.register_type(
        std::string(type),
        [registry, content, frame_sets, widgets, make](const json& props, engine::SceneLoadReport& report,
                                                       const std::string& where) -> std::unique_ptr<engine::Node> {
            StageSettings settings;
            read_settings(settings, props, report, where);
            // The context is asked for anew for each screen; without a context function the screen
            // gets an empty one.
            std::unique_ptr<StageScreen> level =
                make(std::move(settings), widgets.context ? widgets.context() : ScreenContext{});
            // Copied rather than moved out, since the same maker may build another screen later.
            level->widgets = widgets;
            Battle& battle = level->battle();
            battle.frame_sets = frame_sets;
            if (content) {
                // Each scene is read once per battle; every spawn builds from the parsed copy.
                auto opened = std::make_shared<std::map<std::string, SceneMaker>>();
                // The map is held by shared_ptr, so copies of this function share one cache, and
                // each new screen starts with an empty one.
                battle.scene_opener = [registry, content, opened](const std::string& path) -> SceneMaker {
                    if (auto known = opened->find(path); known != opened->end()) return known->second;
                    SceneMaker maker = projectile_scene_at(*registry, *content, path).make;
                    // Whatever came back is stored, so a path that gave nothing useful is not
                    // opened again during the same battle.
                    opened->emplace(path, maker);
                    return maker;
                };
            }
            return level;
        });
}

}  // namespace game

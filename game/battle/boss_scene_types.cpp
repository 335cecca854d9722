#include "game/battle/boss_scene_types.h"

#include "engine/io/json_store.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_type_registry.h"
#include "game/battle/zone_boss.h"
#include "game/data/boss_catalog.h"

namespace game {

namespace {

using engine::SceneLoadReport;
using nlohmann::json;

std::unique_ptr<engine::Node> make_boss(const json& props, SceneLoadReport& report, const std::string& where) {
    auto b = std::make_unique<ZoneBoss>();
    if (props.contains("boss_index") &&
        !engine::take_int(props, "boss_index", b->boss_index, 0, boss_catalog::COUNT - 1))
        report.skip(where + ".boss_index", "not a whole number from 0 to 9");
    if (props.contains("max_health") && !engine::take_double(props, "max_health", b->max_health, 0.0, 1e12))
        report.skip(where + ".max_health", "not a number in range");
    if (props.contains("speed") && !engine::take_double(props, "speed", b->speed, 0.0, 1e6))
        report.skip(where + ".speed", "not a number in range");
    if (props.contains("reward_currency") &&
        !engine::take_int(props, "reward_currency", b->reward_currency, 0, 1000000))
        report.skip(where + ".reward_currency", "not a whole number from 0 to 1000000");
    if (props.contains("always_show_health_bar") &&
        !engine::take_bool(props, "always_show_health_bar", b->always_show_health_bar))
        report.skip(where + ".always_show_health_bar", "not a bool");
    return b;
}

}  // namespace

void register_boss_types(engine::SceneTypeRegistry& types) { types.register_type("zone_boss", make_boss); }

}  // namespace game

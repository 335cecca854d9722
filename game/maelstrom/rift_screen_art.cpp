// The rift screen's battlefield art and tips: the backdrop on the background's shader, the lanes
// and the stonework, the tide's look and weather, and the first-time tips.
#include <spdlog/spdlog.h>

#include "engine/core/runtime_context.h"
#include "engine/render/shader_cache.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "game/battle/tower_plot.h"
#include "game/kit/tutorial_manager.h"
#include "game/maelstrom/rift_art.h"
#include "game/maelstrom/rift_screen.h"
#include "game/maelstrom/rift_tide_weather.h"
#include "game/maelstrom/rift_tips.h"

namespace game {

namespace {

// Null stands for both a missing node and one that is not a sprite, so callers need a single test.
engine::Sprite* background_of(const RiftScreen& level) {
    return dynamic_cast<engine::Sprite*>(level.find_node("Background", false));
}

}  // namespace

void RiftScreen::set_backdrop() {
    engine::Sprite* background = background_of(*this);
    if (!background) {
        spdlog::warn("RiftScreen: the scene has no Background picture; the void is not drawn");
        return;
    }
    // The node's own "shader" meta replaces the default only when it holds a string; a meta of
    // another type is ignored.
    std::string shader(rift_art::BACKGROUND_SHADER);
    if (background->has_meta("shader") && background->get_meta("shader").is_string())
        shader = background->get_meta("shader").get<std::string>();
    engine::MaterialPtr material = engine::material_for(*this, shader);
    // Without a texture cache or picture the "backdrop" parameter stays unset, yet the material
    // still goes onto the background, where refresh_tide_look() needs it.
    if (engine::TextureCache* pictures = engine::context_of(*this).textures)
        if (engine::TexturePtr backdrop = pictures->load(rift_art::BACKDROP)) material->set("backdrop", backdrop);
    background->set_material(std::move(material));
}

void RiftScreen::draw_lanes() {
    auto lanes = std::make_unique<RiftLanes>();
    lanes->setup(rift_art::arms_of(*this), engine::material_for(*this, rift_art::STONE_SHADER));
    add_child_node(std::move(lanes));
}

void RiftScreen::add_stonework() {
    auto made = std::make_unique<RiftStonework>();
    // The reference stays valid after the pointer is moved, because the node itself does not move.
    // The node joins the tree before to_local() is called, so the plots' global positions convert
    // through its place under this screen.
    RiftStonework& stonework = *made;
    add_child_node(std::move(made));
    std::vector<engine::Vec2> placements;
    for (const auto& plot : battle().plot_nodes())
        if (const TowerPlot* p = plot.get()) placements.push_back(stonework.to_local(p->global_position()));
    std::vector<engine::Path2D*> arms;
    for (const auto& arm : rift_->battle_paths) arms.push_back(arm.get());
    stonework.setup(std::move(arms), std::move(placements), engine::material_for(*this, rift_art::STONE_SHADER));
}

void RiftScreen::refresh_tide_look() {
    // With no background or no material only the look is skipped; the weather below is still
    // replaced.
    if (engine::Sprite* background = background_of(*this); background && background->material())
        rift_art::apply_look(*background->material(), rift_->tide_number);
    // A queued node is not deleted at once, so the old weather gives up its name first. Otherwise
    // a later search by that name could find the dying node instead of its successor.
    if (engine::Node* old = find_node(RiftTideWeather::NAME, false)) {
        old->set_name("TideWeatherGone");
        old->queue_free();
    }
    const rift_tide::TideRow& row = rift_tide::tide(rift_->tide_number);
    // The old weather is already on its way out here, so a tide without weather ends up with none.
    if (row.empty() || row.weather.empty() || !RiftTideWeather::wanted(*this)) return;
    auto weather = std::make_unique<RiftTideWeather>();
    weather->setup(row);
    add_child_node(std::move(weather));
}

void RiftScreen::attach_tips() {
    auto tips = std::make_unique<RiftTips>();
    tips->setup(*this, context().tutorials.get(), RiftTips::sources_of(*this));
    add_child_node(std::move(tips));
}

}  // namespace game

// The tidemarks gauge on the camp's Maelstrom panel ("Tidemarks"): a carved stone column scaled
// in waves with a groove at each tide's best wave, the running tide's mark lit in its colour (a
// dashed line at the foot while it is not carved yet) and a label beside each. Three stacked
// layers: "Stone" (drawn through the stone shader at each refresh), "Glow" (each pulse) and
// "Labels". Where everything goes is `rift_tidemarks_layout.h`; the gauge ignores the pointer.
#pragma once

#include <functional>

#include "engine/render/material.h"
#include "engine/ui/control.h"
#include "game/maelstrom/rift_tidemarks_layout.h"
#include "game/services/screen_context.h"

namespace game {

class LevelManager;
class SettingsManager;

namespace rift_tide {
class Calendar;
}

// One drawn layer of the Maelstrom panel or its gauge: a rect deaf to the pointer, painted by its owner.
class RiftDrawnLayer : public engine::Control {
public:
    RiftDrawnLayer(std::string name, engine::Rect2 rect, std::function<void(engine::Canvas&)> paint);
    void draw(engine::Canvas& canvas) override;

private:
    std::function<void(engine::Canvas&)> paint_;
};

class RiftTidemarks : public engine::Control {
public:
    static constexpr engine::Vec2 SIZE{440, 540};
    static constexpr engine::Vec2 PLACE{118, 330};
    static constexpr engine::Color TRIM = engine::Color::hex(0xe0bd7e);
    static constexpr engine::Color PARCHMENT = engine::Color::hex(0xe6dccb);
    static constexpr engine::Color GOLD_CUT = engine::Color::hex(0xc9a15f);
    static constexpr engine::Color DARK = engine::Color::hex(0x0b0712);

    // Reads the records and the glow setting of the context, the running tide of tides; any may
    // be absent (no records, no tide, glows on). The calendar must outlive the records' store.
    RiftTidemarks(const ScreenContext& context, const rift_tide::Calendar* tides);

    // Recomputes the marks from the records and the calendar, rebuilds the labels and redraws.
    void refresh();
    // The panel's clock, each frame; ignored while hidden.
    void pulse(double phase);

    const rift_tidemarks::Layout& layout() const { return layout_; }
    int top_wave() const { return layout_.top_wave; }
    double wave_y(int wave) const { return layout_.wave_y(wave); }
    double glow_phase() const { return glow_phase_; }

protected:
    void on_enter_tree() override;

private:
    void build();
    void rebuild_labels();
    void draw_stone(engine::Canvas& canvas) const;
    void draw_glow(engine::Canvas& canvas) const;

    engine::NodeRef<LevelManager> levels_;
    engine::NodeRef<SettingsManager> settings_;
    const rift_tide::Calendar* tides_ = nullptr;
    rift_tidemarks::Layout layout_;
    double glow_phase_ = 0.0;
    engine::MaterialPtr stone_material_;
    engine::NodeRef<engine::Control> stone_;
    engine::NodeRef<engine::Control> glow_;
    engine::NodeRef<engine::Control> labels_;
    bool built_ = false;
};

}  // namespace game

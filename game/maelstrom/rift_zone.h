// The Maelstrom's panel on the camp map ("RiftZone"), its way into the endless battle: a swirling
// void with a fractured crystal portal at its eye, the title and blurb, the running tide and its
// omen, the tidemarks gauge, the depth or saved-descent line, the entrance "EnterRift" and, while a
// descent is saved, "AbandonDescent". What it says is `rift_zone_lines.h`; the camp map is handed
// it by the game (make_rift_zone), as the camp may not include the Maelstrom.
#pragma once

#include <memory>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/control.h"
#include "game/maelstrom/rift_zone_lines.h"
#include "game/services/screen_context.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class RiftTidemarks;

class RiftZone : public engine::Control {
public:
    static constexpr engine::Vec2 SIZE{1920, 1080};
    static constexpr engine::Vec2 EYE{960, 540};
    static constexpr double PORTAL_SIZE = 450.0;
    static constexpr double VORTEX_INTENSITY = 0.85;
    static constexpr int MOTES = 12;
    static constexpr std::string_view VORTEX_SHADER = "resources/rift_vortex";
    static constexpr std::string_view CRYSTAL_SHADER = "resources/rift_crystal";
    static constexpr std::string_view PORTAL_PICTURE = "assets/ui/rift/fractured-crystal-portal.png";
    static constexpr std::string_view BUTTON_PICTURE = "assets/ui/rift/fractured-crystal-button.png";
    static constexpr engine::Color VOID_FILL = engine::Color::hex(0x0a0510);
    // The enter button's face reaches this far beyond it on each side.
    static constexpr double FACE_BEYOND = 70.0;
    static constexpr engine::Color PORTAL_LIT{1.12, 1.05, 1.18};

    // The saved descent it reads and clears, and the tide calendar (null: no tide); the context's
    // records, settings and switcher are read as it runs. The calendar must outlive the records.
    RiftZone(const ScreenContext& context, RiftRunSave save, const rift_tide::Calendar* tides);
    ~RiftZone() override;

    // Rereads the records, the saved descent and the tide and rewrites every line.
    void refresh();

    engine::Button* enter_button() const { return enter_.get(); }
    engine::Button* abandon_button() const { return abandon_.get(); }
    engine::Label* best_label() const { return best_.get(); }
    engine::Label* tide_label() const { return tide_.get(); }
    engine::Label* omen_label() const { return omen_.get(); }
    RiftTidemarks* gauge() const { return gauge_.get(); }
    const engine::MaterialPtr& vortex_material() const { return vortex_material_; }
    bool abandon_armed() const { return descent_.armed(); }
    bool descent_ended() const { return descent_.descent_ended(); }
    double elapsed() const { return elapsed_; }
    // The portal's scale and tint now.
    double portal_scale() const;
    engine::Color portal_tint() const;
    // Where the motes stand now; none while glowing effects are off.
    std::vector<engine::Vec2> mote_places() const;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    void build();
    void on_enter_pressed();
    void on_abandon_pressed();
    void draw_vortex(engine::Canvas& canvas) const;
    void draw_portal(engine::Canvas& canvas) const;
    void draw_motes(engine::Canvas& canvas) const;
    bool on_screen() const;
    bool glowing() const;

    ScreenContext context_;
    const rift_tide::Calendar* tides_ = nullptr;
    rift_zone::RiftZoneDescent descent_;
    engine::MaterialPtr vortex_material_;
    engine::MaterialPtr crystal_material_;
    // Held while the panel lives, so the cache keeps them rasterised.
    mutable engine::TexturePtr portal_picture_;
    mutable engine::TexturePtr button_picture_;
    engine::NodeRef<engine::Control> portal_;
    engine::NodeRef<engine::Control> motes_;
    engine::NodeRef<engine::Label> tide_;
    engine::NodeRef<engine::Label> omen_;
    engine::NodeRef<engine::Label> best_;
    engine::NodeRef<engine::Button> enter_;
    engine::NodeRef<engine::Button> abandon_;
    engine::NodeRef<RiftTidemarks> gauge_;
    double elapsed_ = 0.0;
    bool built_ = false;
    bool refreshing_ = false;
};

// The panel for the camp map, reading the active profile's saved descent in user_dir (none:
// nothing saved) as os allows, and the tide of tides.
std::unique_ptr<engine::Control> make_rift_zone(const ScreenContext& context,
                                                const std::optional<engine::UserDir>& user_dir,
                                                const engine::OsServices* os, const rift_tide::Calendar* tides);

}  // namespace game

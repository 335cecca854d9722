// Tarnwick's round portrait that pops up at the right of the screen while his farewell
// plays, the mouth following the loudness of his voice. It is the only child of the
// farewell's player and lives exactly as long as it: the voice runs through a bus of the
// bubble's own, so that its level can be metered, and the bus goes when the bubble does.
#pragma once

#include <string>
#include <string_view>

#include "engine/audio/audio_server.h"
#include "engine/core/canvas_item.h"
#include "engine/core/weak_handle.h"
#include "engine/render/material.h"

namespace engine {
class AudioPlayer;
class Control;
}  // namespace engine

namespace game {

class ShopFarewellBubble : public engine::CanvasLayer {
public:
    static constexpr int LAYER = 40;
    static constexpr std::string_view PORTRAIT = "assets/backgrounds/shop-merchant.png";
    static constexpr std::string_view SHADER = "resources/shop_farewell_portrait";
    static constexpr std::string_view CAPTION = "TARNWICK";
    static constexpr double POP_SEC = 0.24;
    static constexpr double FADE_IN_SEC = 0.14;
    static constexpr double FADE_OUT_SEC = 0.2;

    ShopFarewellBubble();

    // The mouth level for a peak in decibels: silent below about -32 dB, full from about -10 dB.
    static double level_for_peak_db(double peak_db);

    // "TarnwickFarewell_<n>", n unique to this bubble.
    const std::string& bus_name() const { return bus_name_; }
    // The mouth level handed to the portrait, 0 to 1.
    double speaking() const { return speaking_; }
    bool closing() const { return closing_; }
    engine::Control* bubble() const { return bubble_.get(); }
    const engine::MaterialPtr& portrait_material() const { return material_; }

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    void process(double dt_sec) override;

private:
    engine::AudioPlayer* voice() const;
    void build();
    void pop_in();
    void dismiss();

    engine::WeakRef<engine::AudioServer> server_;
    engine::NodeRef<engine::Control> bubble_;
    engine::MaterialPtr material_;
    std::string bus_name_;
    double speaking_ = 0.0;
    bool closing_ = false;
    bool built_ = false;
};

}  // namespace game

// One supply's picture, cut from the supply atlas and drawn through the merchant portrait
// shader: the counter's props stand on it and the inspection plate shows it large. The
// chronicle cuts its supply portraits from the same atlas by the same regions.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/render/material.h"
#include "engine/ui/control.h"
#include "game/data/shop_items.h"

namespace game {

class MerchantItemArt : public engine::Control {
public:
    static constexpr std::string_view ART = shop::SUPPLY_ART;
    static constexpr double ART_WIDTH = 1536.0;
    static constexpr double ART_HEIGHT = 1024.0;
    static constexpr std::string_view SHADER = "resources/merchant_portrait";
    static constexpr std::string_view DEFAULT_ITEM = "emergency_health";

    // A supply's rectangle in the atlas, in pixels; in this order, which is also the shader's kind 0 to 4.
    using Region = shop::SupplyRegion;
    static constexpr const auto& REGIONS = shop::SUPPLY_REGIONS;

    // The supply's index in REGIONS; -1 for an id it lacks.
    static int kind_of(std::string_view id);
    // The supply's region; an id REGIONS lacks is drawn with the first supply's.
    static const Region& region_of(std::string_view id);

    MerchantItemArt();

    const std::string& item_id() const { return item_id_; }
    void set_item_id(std::string id);
    bool animated() const { return animated_; }
    void set_animated(bool on);
    // The shader's phase, read when the id or the animation changes next (and on entering).
    double elapsed() const { return elapsed_; }
    void set_elapsed(double seconds) { elapsed_ = seconds; }

    // The portrait material, made on entering the tree; null before.
    const engine::MaterialPtr& material() const { return material_; }
    // Where the region lands: the centred square of the shorter side.
    engine::Rect2 picture_rect() const;

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void on_resized() override { queue_redraw(); }

private:
    void push_params();

    std::string item_id_{DEFAULT_ITEM};
    bool animated_ = false;
    double elapsed_ = 0.0;
    engine::MaterialPtr material_;
};

}  // namespace game

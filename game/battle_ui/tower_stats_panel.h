// The tower card: the leather card over a built tower with its figures, the next rank's
// beside them, a targeting bar and the upgrade and sell buttons (and in the Maelstrom the
// overcharge button with its AUTO pip). One drawing pass, no child controls. It decides
// nothing about money: presses leave as signals carrying the tower. It is a movable,
// foldable and scalable panel ("tower_card") and holds its tower by a weak handle.
#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "game/battle/battle.h"
#include "game/battle_ui/battle_status_bar.h"
#include "game/battle_ui/tower_card_model.h"
#include "game/kit/palette.h"

namespace game {
class BasicTower;
class PanelMover;
class UiSettings;
}  // namespace game

namespace game::battle_ui {

class TowerStatsPanel : public engine::Control {
public:
    // Set before it enters: the battle whose purse it reads and follows.
    Battle* battle = nullptr;
    engine::Signal<BasicTower&> upgrade_requested;
    engine::Signal<BasicTower&> sell_requested;
    engine::Signal<BasicTower&> overcharge_requested;
    engine::Signal<BasicTower&> auto_overcharge_toggled;
    static constexpr std::string_view PANEL_ID = "tower_card";
    static constexpr engine::Color LEATHER{0.11, 0.075, 0.05, 0.92};
    static constexpr engine::Color LEATHER_RIM{0.62, 0.36, 0.05};
    static constexpr engine::Color SHADOW{0, 0, 0, 0.45};
    static constexpr engine::Color TITLE{1.0, 0.93, 0.72};
    static constexpr engine::Color OUTLINE{0.18, 0.1, 0.03};
    static constexpr engine::Color LABEL{0.78, 0.62, 0.38};
    static constexpr engine::Color VALUE{1.0, 0.93, 0.72};
    static constexpr engine::Color NEXT{0.58, 0.88, 0.46};
    static constexpr engine::Color DIVIDER{0.62, 0.36, 0.05, 0.55};
    static constexpr engine::Color BUY_FILL{0.2, 0.38, 0.15};
    static constexpr engine::Color BUY_HOT{0.3, 0.54, 0.21};
    static constexpr engine::Color BUY_RIM{0.55, 0.85, 0.38};
    static constexpr engine::Color BUY_TEXT{0.88, 1.0, 0.8};
    static constexpr engine::Color DEAD_FILL{0.14, 0.1, 0.07};
    static constexpr engine::Color DEAD_RIM{0.4, 0.27, 0.13};
    static constexpr engine::Color DEAD_TEXT{0.6, 0.48, 0.34};
    static constexpr engine::Color DEAD_HOT{0.22, 0.16, 0.11};
    static constexpr engine::Color SURGE_FILL = palette::OVERCHARGE_FACE;
    static constexpr engine::Color SURGE_HOT = palette::OVERCHARGE_FACE_HOT;
    static constexpr engine::Color SURGE_RIM = palette::OVERCHARGE_RIM;
    static constexpr engine::Color SURGE_TEXT = palette::OVERCHARGE_TEXT;
    static constexpr engine::Color SURGE_ACTIVE = palette::OVERCHARGE_ACTIVE;
    static constexpr engine::Color SURGE_ACTIVE_RIM = palette::OVERCHARGE_ACTIVE_RIM;
    static constexpr engine::Color SELL_FILL{0.3, 0.13, 0.08};
    static constexpr engine::Color SELL_HOT{0.48, 0.22, 0.13};
    static constexpr engine::Color PIP_ON = palette::PIP_ON;

    struct ButtonRects {
        engine::Rect2 target, upgrade, sell, overcharge, auto_pip;
    };

    // `touch`: a touch device, with the larger resize grip.
    explicit TowerStatsPanel(UiSettings& settings, bool touch = false);

    // ---- set before it enters -------------------------------------------------------
    double tower_gap = 96.0;
    // The HUD's top bar (lives and waves), which a following card keeps clear of; none: the
    // card keeps clear of the area's top edge alone.
    engine::NodeRef<BattleStatusBar> top_bar;
    double appear_time = 0.14;

    // Opens for the tower with its pop-in; no tower, or one being removed, hides it.
    void show_for(BasicTower* tower);
    // Rebuilds the shown card (no pop-in); nothing while hidden or once its tower is gone.
    void refresh();
    void hide_panel();

    BasicTower* tower() const;
    ButtonRects button_rects() const;
    bool minimized() const;
    // Shown, and its tower is held below rank 5 by the stage's cap.
    bool rank_capped() const;
    const TowerCardModel& model() const { return model_; }
    double appear() const { return appear_; }
    bool tail_shown() const { return tail_shown_; }
    bool tail_down() const { return tail_down_; }
    double tail_x() const { return tail_x_; }
    engine::Vec2 pop_pivot() const { return pivot_; }
    PanelMover& mover() const { return *mover_; }
    // A point of the card's own frame as drawn, mapped back through the pop-in.
    engine::Vec2 unpop(engine::Vec2 local) const;
    int gold() const;

    bool gui_input(const engine::GuiEvent& ev) override;
    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;
    void on_hover_changed(bool hovered) override;

private:
    void rebuild();
    void place_over();
    void clear_hover();
    bool hover_pointer(engine::Vec2 p);
    bool press(engine::Vec2 p);
    void draw_button(engine::Canvas& canvas, const engine::Rect2& r, engine::Color fill, engine::Color rim) const;
    void draw_button_text(engine::Canvas& canvas, const engine::Rect2& r, const std::string& text, engine::Color colour,
                          bool outline) const;
    bool tower_alive() const;

    UiSettings& settings_;
    PanelMover* mover_ = nullptr;
    engine::NodeRef<BasicTower> tower_;
    TowerCardModel model_;
    double appear_ = 1.0;
    double appear_clock_ = -1.0;  // below zero: no pop-in running
    engine::Vec2 pivot_;
    bool tail_shown_ = false;
    bool tail_down_ = true;
    double tail_x_ = 40.0;
    bool hot_fold_ = false, hot_upgrade_ = false, hot_sell_ = false, hot_overcharge_ = false, hot_auto_ = false;
    int hot_end_ = 0;
    bool entered_ = false;
};

}  // namespace game::battle_ui

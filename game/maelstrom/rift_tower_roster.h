// The Maelstrom's tower roster: a movable, foldable panel of the battle HUD with a tile per built
// tower (rank, AUTO mark, overcharge bar) and the SURGE, AUTO and PICK buttons that overcharge many
// towers at once or mark a group for them. Drawn by hand, no child controls; it decides nothing and
// asks the descent's rules for every change. Its place, scale and folded state live under the panel
// layout "rift_roster".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/weak_handle.h"
#include "engine/render/texture.h"
#include "engine/ui/control.h"

namespace game {

class BasicTower;
class PanelMover;
class RiftScreen;
class UiSettings;

// Where everything of the panel stands for n towers, in the panel's own units.
struct RosterLayout {
    static constexpr double TILE = 72;
    static constexpr double GAP = 8;
    static constexpr int COLUMNS = 3;
    static constexpr double PAD = 14;
    static constexpr int HEADER_SIZE = 20;
    static constexpr double BUTTON_HEIGHT = 46;
    static constexpr int BUTTON_SIZE = 19;
    static constexpr double BAR_HEIGHT = 9;
    static constexpr double MARGIN_RIGHT = 24;
    static constexpr double TOP = 140;
    static constexpr double BOTTOM_CLEARANCE = 150;
    static constexpr double CLEAR_WIDTH = 78;
    static constexpr double TAB_WIDTH = 88;
    static constexpr double TAB_HEIGHT = 42;
    static constexpr double HEADER_BAND = 42;
    // 14 + 20 + 8 + 3 × (46 + 8) + 4: where the buttons end and the tiles begin.
    static constexpr double BUTTONS_END = 208;

    static constexpr int HIT_NONE = -1;
    static constexpr int HIT_SURGE = -2;
    static constexpr int HIT_AUTO = -3;
    static constexpr int HIT_FOLD = -4;
    static constexpr int HIT_PICK = -5;
    static constexpr int HIT_CLEAR = -6;
    static constexpr int HIT_HEADER = -7;

    bool folded = false;
    int towers = 0;
    int columns = COLUMNS;
    int rows = 0;
    engine::Vec2 size;
    engine::Rect2 surge, auto_button, pick, clear, fold, header;
    bool clear_shown = false;

    // hud_height: the HUD area's height; scale: the panel's own; hide_width: "HIDE" at size 16.
    static RosterLayout make(int towers, double hud_height, double scale, bool group, bool folded, double hide_width);
    engine::Rect2 tile(int index) const;
    // What a point of the panel lies on: a HIT_ value or a tile's index.
    int hit(engine::Vec2 p) const;
};

class TowerRoster : public engine::Control {
public:
    static constexpr const char* PANEL_ID = "rift_roster";
    static constexpr int HIDE_SIZE = 16;
    static constexpr int RANK_SIZE = 18;
    static constexpr int AUTO_MARK_SIZE = 13;

    static constexpr engine::Color LEATHER = engine::Color::hex(0x1f140d);
    static constexpr engine::Color LEATHER_DEEP = engine::Color::hex(0x140c07);
    static constexpr engine::Color BRONZE = engine::Color::hex(0xa86b2c);
    static constexpr engine::Color GOLD = engine::Color::hex(0xf2c75c);
    static constexpr engine::Color TITLE = engine::Color::hex(0xfff0c8);
    static constexpr engine::Color DIM = engine::Color::hex(0x9c8463);
    static constexpr engine::Color OUTLINE = engine::Color::hex(0x1e1008);
    static constexpr engine::Color LIT_FACE = engine::Color::hex(0x1f5a66);
    static constexpr engine::Color LIT_HOT = engine::Color::hex(0x2c7a88);
    static constexpr engine::Color LIT_RIM = engine::Color::hex(0x9fe3ee);
    static constexpr engine::Color LIT_TEXT = engine::Color::hex(0xeafcff);
    static constexpr engine::Color DARK_FACE = engine::Color::hex(0x2a1c12);
    static constexpr engine::Color DARK_HOT = engine::Color::hex(0x3d2a1b);
    static constexpr engine::Color DARK_RIM = engine::Color::hex(0x6b4526);
    static constexpr engine::Color DARK_TEXT = engine::Color::hex(0xf1e2c4);
    static constexpr engine::Color DIM_TEXT = engine::Color::hex(0x7d6a52);
    static constexpr engine::Color TILE_FACE = engine::Color::hex(0x2b1f16);
    static constexpr engine::Color TILE_HOT = engine::Color::hex(0x3e2d20);
    static constexpr engine::Color TEAL = engine::Color::hex(0x4fc3dc);
    static constexpr engine::Color BAR_OVERCHARGED = engine::Color::hex(0xf0a43a);
    static constexpr engine::Color BAR_COOLING{0.45, 0.42, 0.5};
    static constexpr engine::Color BAR_READY = engine::Color::hex(0x4fc3dc);
    static constexpr engine::Color BAR_POOR = engine::Color::hex(0x2b5a66);

    // `touch`: a touch device, with the larger resize grip.
    TowerRoster(UiSettings& settings, bool touch = false);

    // Before it enters: the descent's screen that owns it.
    void setup(RiftScreen& level);

    // The group in picking order, without towers gone or going.
    std::vector<BasicTower*> picked_towers() const;
    bool picking() const { return picking_; }
    void toggle_pick(BasicTower& tower);
    void set_picking(bool on);
    void clear_picks();
    // Folded to the tab; the developer menu flips it without touching the stored state.
    bool collapsed = false;
    void fold();
    void unfold();

    const RosterLayout& layout() const { return layout_; }
    // The towers as last fetched, in plot order.
    const std::vector<BasicTower*>& towers() const { return towers_; }
    int hot() const { return hot_; }
    PanelMover& mover() const { return *mover_; }

    // The buttons' texts and looks as drawn now.
    std::string surge_text() const;
    bool surge_lit() const;
    std::string auto_text() const;
    bool auto_lit() const;
    std::string pick_text() const;
    // A tile's bar: its colour and how much of it is filled (0 to 1).
    struct Bar {
        engine::Color colour;
        double fill = 1.0;
    };
    Bar bar_for(const BasicTower& tower) const;

    bool gui_input(const engine::GuiEvent& ev) override;
    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;
    void on_hover_changed(bool hovered) override;

private:
    void refresh();
    void relayout();
    void set_hot(int target);
    void press(int target, bool ctrl_or_shift);
    void set_ring(BasicTower& tower, bool on) const;
    BasicTower* card_tower() const;
    std::vector<BasicTower*> scope() const;
    void draw_button(engine::Canvas& canvas, const engine::Rect2& r, const std::string& text, bool lit, bool hot,
                     bool dim_unlit) const;
    void draw_tile(engine::Canvas& canvas, int index, BasicTower& tower) const;
    engine::TextureRegion portrait(const BasicTower& tower) const;

    UiSettings& settings_;
    PanelMover* mover_ = nullptr;
    RiftScreen* level_ = nullptr;
    std::vector<BasicTower*> towers_;
    std::vector<engine::NodeRef<BasicTower>> picked_;
    bool picking_ = false;
    int hot_ = RosterLayout::HIT_NONE;
    RosterLayout layout_;
    bool entered_ = false;
    mutable std::map<std::string, engine::TextureRegion> portraits_;
};

}  // namespace game

// The circular build menu that opens over an empty plot: a ring with one card per tower
// the battle offers at its diagonals, each greyed out while the purse cannot pay for it
// and following the purse live. It only asks: a chosen card becomes purchase_requested,
// the close button or Esc becomes dismissed; the driver builds, pays and hides it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/render/texture.h"
#include "engine/ui/control.h"
#include "game/battle/battle.h"
#include "game/kit/palette.h"

namespace engine {
class Button;
}

namespace game::battle_ui {

class BuildCard;

class TowerBuyMenu : public engine::Control {
public:
    // Set before it enters: the battle whose purse it reads and follows.
    Battle* battle = nullptr;
    engine::Signal<int> purchase_requested;
    // Closed by its own close control or the cancel key.
    engine::Signal<> dismissed;
    static constexpr engine::Vec2 PANEL_SIZE{500, 490};
    static constexpr engine::Vec2 CENTER{250, 245};
    static constexpr engine::Color GOLD = palette::BUILD_GOLD;
    static constexpr engine::Color TEXT = palette::CREAM;
    static constexpr engine::Color MUTED = palette::BUILD_MUTED;
    static constexpr double EDGE_MARGIN = 16.0;
    static constexpr double BOTTOM_BAR_HEIGHT = 150.0;
    static constexpr double OPEN_SECONDS = 0.26;
    static constexpr std::string_view ROLES[4] = {"Steady single-target damage", "Slows advancing enemies",
                                                  "Explosive area damage", "Heavy hits \u00b7 long range"};
    // Art-specific: each tower's accent, matched to its picture.
    static constexpr engine::Color ACCENTS[4] = {engine::Color::hex(0xd6b67b), engine::Color::hex(0x8dccde),
                                                 engine::Color::hex(0xe49b71), engine::Color::hex(0xc1addd)};
    static constexpr engine::Vec2 OFFSETS[4] = {{-150, -142}, {150, -142}, {-150, 142}, {150, 142}};
    // The close button, just below the plot marker.
    static constexpr engine::Vec2 CLOSE_OFFSET{-23, 46};
    static constexpr engine::Vec2 CLOSE_SIZE{46, 42};

    // Reads a tower scene's portrait (frame 0 of its idle animation); empty when it has none.
    using PortraitReader = std::function<engine::TextureRegion(const std::string& scene)>;

    TowerBuyMenu();

    // ---- set before it enters (with battle) ------------------------------------
    PortraitReader portrait_reader;

    // Builds the close button and one card per option, in order. Once.
    void setup(const std::vector<TowerOption>& options);
    // Opens around a point of the HUD container.
    void show_for(engine::Vec2 screen_position);
    // Re-marks every card for a purse total.
    void refresh(int coins);

    const std::vector<TowerOption>& options() const { return options_; }
    BuildCard* card(std::size_t i) const { return i < cards_.size() ? cards_[i] : nullptr; }
    engine::Button* close_button() const { return close_; }
    engine::Vec2 anchor() const { return anchor_; }
    double opening() const { return opening_; }
    double menu_scale() const { return scale().x; }
    // The area cards keep inside: the parent's size less the bottom band.
    engine::Vec2 usable_area() const;

    // "Basic Tower · Steady single-target damage\nBuild for 50 gold" and the like.
    static std::string tooltip_for(const TowerOption& option, std::size_t index, int coins, bool shards);
    static std::string price_for(int cost, bool shards);

    bool shortcut_input(const engine::GuiEvent& ev) override;
    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    void place();
    void lay_out(double amount);
    bool shards() const;
    int coins() const;

    std::vector<TowerOption> options_;
    std::vector<BuildCard*> cards_;
    engine::Button* close_ = nullptr;
    engine::Vec2 anchor_;
    double opening_ = 1.0;
    double open_clock_ = -1.0;  // below zero: not opening
    engine::Vec2 watched_area_;
    bool entered_ = false;
};

}  // namespace game::battle_ui

// The camp map, "home_base": the hub between battles. A strip of ten zone panels scrolls
// sideways; each unlocked stage's marker opens its battle, cleared stages carry their mark and
// stars, and an arrow stands over the next stage. Around the strip: the diamond banner, the
// campfire medallion, the dock of medallions with its fold toggle, the zone arrows, the
// Maelstrom's panel, the keyboard layer and the first-time tips. It keeps no file; between
// visits it remembers only the scroll, in LevelManager.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "game/camp/rift_zone_panel.h"
#include "game/kit/screen.h"
#include "game/services/screen_names.h"

namespace engine {
class Button;
class Control;
class CanvasLayer;
class HBoxContainer;
class ScrollContainer;
}  // namespace engine

namespace game {

class LevelManager;
class ScreenSwitcher;
class SettingsManager;
class SettingsUi;
class ZoneNavigation;

// A plain node rather than a control, so that its screen layers (the banner, the dock, the
// arrows) each take the pointer above the map as the interface hit-tests its top-level controls.
class HomeBase : public engine::Node, public Screen {
public:
    static constexpr std::string_view NAME = screen_names::HOME_BASE;
    static constexpr double HOME_PURSE_SCALE = 0.65;
    static constexpr int HUD_LAYER = 5;
    // The line that tells what became of a favour the last battle used up.
    static constexpr std::string_view FAVOUR_NOTE = "FavourSpentNote";
    static constexpr double FAVOUR_NOTE_SEC = 9.0;
    static constexpr int DOCK_LAYER = 6;
    static constexpr int COMPLETE_LAYER = 6;
    // The first clear mark stamps this long after the map opens, the next ones this far apart.
    static constexpr double MARK_DELAY_SEC = 0.3;
    static constexpr double MARK_STEP_SEC = 0.12;
    // A meter pops its stars this long after its mark begins.
    static constexpr double METER_AFTER_MARK_SEC = 0.45;
    static constexpr std::string_view SIGN_CAPTION = "MORE LEVELS COMING!\nThe Maelstrom churns to the east  \u2192";

    // rift_zone: makes the Maelstrom's panel that closes the zone row (none: no panel).
    explicit HomeBase(const ScreenContext& context, RiftZoneMaker rift_zone = {});
    ~HomeBase() override;

    // A stage button's stage: its name less "StageButton" when that is a whole number from 1
    // to 50. Another number is refused with a warning; a name that is no number, quietly.
    static std::optional<int> stage_number_of(std::string_view button_name);

    // The keys 1 to 6, M and Esc, with their lines in the keyboard guide.
    std::vector<Shortcut> shortcuts() override;
    // The art of the zone panels the map opens on: the remembered scroll's, else the zone of
    // the newest stage (or of the last, once the Maelstrom is open).
    std::vector<std::string> pictures_shown_first() const override;

    // What the dock and the keys call. Back goes to the title (request_back() closes an open tip first).
    void back_to_title();
    void on_menu_toggle_pressed();
    void on_shop_pressed();
    void on_skills_pressed();
    void on_encyclopedia_pressed();
    void on_settings_pressed();
    void on_achievements_pressed();
    void on_leaderboards_pressed();
    void on_campfire_pressed();
    void on_diamond_purse_pressed();
    void on_stage_button_pressed(int stage_number);

    engine::ScrollContainer* map_scroller() const;
    // The row of zone panels: the view's first container child.
    engine::Control* zone_row() const;
    engine::HBoxContainer* menu_buttons() const;
    engine::Button* stage_button(int stage_number) const;
    ZoneNavigation* zone_navigation() const;
    bool dock_shown() const;
    // The music has started following the view (the scroll has been restored).
    bool music_follows_map() const { return music_follows_map_; }
    // The zone under the view's centre (the Maelstrom panel counts as 11); 0 when none.
    int zone_under_view_centre() const;

protected:
    void on_back() override;
    void on_ready() override;
    void on_exit_tree() override;
    void process(double dt_sec) override;

private:
    void open();
    void apply_stage_states();
    void stamp_cleared_stages();
    void hang_diamond_banner(engine::CanvasLayer& hud);
    void hang_campfire(engine::CanvasLayer& hud);
    // A favour the last battle used up: a line under the campfire says what became of it.
    void tell_spent_favour(engine::CanvasLayer& hud);
    void build_dock();
    void set_toggle_icon(bool dock_shown);
    void set_dock_shown(bool shown);
    // The Maelstrom's panel needs the bottom of the screen for its entrance: the dock folds away
    // while the view rests on it and comes back when the view leaves, unless the player chose.
    void fit_dock_to_zone();
    void place_arrow_or_sign();
    void restore_scroll();
    void follow_music();
    void change_to_named(std::string_view screen, bool set_return_path);
    void scroll_to_panel(const engine::Control& panel);

    // The services go before the screen when the game quits, so the map holds them weakly.
    engine::NodeRef<LevelManager> levels_;
    engine::NodeRef<SettingsManager> settings_;
    engine::NodeRef<ScreenSwitcher> screens_;
    std::unique_ptr<SettingsUi> ui_settings_;
    RiftZoneMaker rift_zone_;
    bool on_rift_zone_ = false;
    bool dock_folded_for_rift_ = false;
    engine::NodeRef<engine::HBoxContainer> menu_buttons_;
    engine::NodeRef<ZoneNavigation> zone_nav_;
    engine::NodeRef<engine::Button> toggle_;
    bool opened_ = false;
    bool layout_pending_ = false;
    bool music_follows_map_ = false;
};

}  // namespace game

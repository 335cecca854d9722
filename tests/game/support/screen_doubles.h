// Stand-ins for the battle screen, the camp screen, a screen with a back action and the
// developer menu: they record what the back router and the hotkeys asked of them.
#pragma once

#include <string>
#include <vector>

#include "engine/input/input_events.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/kit/screen.h"
#include "game/kit/screen_contracts.h"

namespace test_support {

// Lets tests drive a screen's callers and then read back what was asked of it. Queries answer from
// plain fields that a test sets beforehand, and actions append a short string to a log, so both
// the calls and their order can be compared. Two of the screens write to a log owned by the
// caller, which several of them can share to show the order across screens; the camp and the
// battle each keep their own. The developer menu counts its toggles instead, and ContextScreen
// records nothing.
struct FakeDevMenu : engine::Node, game::DevMenuPanel {
    FakeDevMenu() : engine::Node(std::string(NAME)) {}
    bool panel_visible() const override { return open; }
    void toggle() override {
        open = !open;
        // Counts each call, so two toggles leave the menu closed as before but are still seen as
        // 2.
        ++toggles;
    }
    bool open = false;
    int toggles = 0;
};

// A screen whose root offers request_back() (and records the calls).
struct RequestBackScreen : engine::Control, game::RequestsBack {
    explicit RequestBackScreen(std::vector<std::string>& log, std::string name = "Screen")
        : engine::Control(std::move(name)), log_(log) {}
    void request_back() override { log_.push_back(name() + ".request_back"); }
    // Held by reference: the caller's vector must outlive the screen. Entries start with the
    // node's name, by default "Screen.request_back".
    std::vector<std::string>& log_;
};

// A game::Screen whose back action records the call.
struct BackScreen : engine::Control, game::Screen {
    // The Control base is listed first and so is built first, which is why game::Screen can be
    // handed *this as a finished node.
    explicit BackScreen(std::vector<std::string>& log, std::string name = "Screen")
        : engine::Control(std::move(name)), game::Screen(*this, game::ScreenContext{}), log_(log) {}
    void on_back() override { log_.push_back(name() + ".on_back"); }
    std::vector<std::string>& log_;
};

// A plain screen with the services it was handed, for the helpers it carries (Esc, tips).
struct ContextScreen : engine::Control, game::Screen {
    ContextScreen(std::string name, game::ScreenContext context)
        : engine::Control(std::move(name)), game::Screen(*this, std::move(context)) {}
};

// A screen with the camp map's shortcuts, recording which ran.
struct FakeCamp : engine::Control, game::Screen {
    FakeCamp() : engine::Control("Camp"), game::Screen(*this, game::ScreenContext{}) {}
    std::vector<game::Shortcut> shortcuts() override {
        // Builds the action for one shortcut. It keeps a bare pointer to the text, which is fine
        // for the string literals passed here, and a bare this, so a returned shortcut must not be
        // run after the camp is gone. The key 6 and Esc both log "back" and cannot be told apart
        // in the log.
        const auto note = [this](const char* what) { return [this, what] { log.push_back(what); }; };
        return {{'1', "1", "Shop", note("shop")},
                {'2', "2", "Skills", note("skills")},
                {'3', "3", "Encyclopedia", note("encyclopedia")},
                {'4', "4", "Settings", note("settings")},
                {'5', "5", "Achievements", note("achievements")},
                {'6', "6", "Back to main menu", note("back")},
                {'m', "M", "Show / hide bottom menu", note("menu")},
                {SDLK_ESCAPE, "Esc", "Close a tip first; otherwise back to main menu", note("back")}};
    }
    std::vector<std::string> log;
};

// The battle's screen: a game::Screen with the services it was handed, whose back action
// (the battle's back chain) records the call.
struct FakeBattle : engine::Control, game::Screen, game::BattleScreen {
    explicit FakeBattle(game::ScreenContext context = {})
        : engine::Control("Battle"), game::Screen(*this, std::move(context)) {
        // These entries come from the buttons' own signals, so they show that a button was really
        // pressed. The speed button has no such handler: its press leaves nothing in the log.
        items.pressed.connect([this] { log.push_back("items"); });
        abilities.pressed.connect([this] { log.push_back("abilities"); });
        speed.set_toggle_mode(true);
    }
    bool level_over() const override { return over; }
    bool nuclear_pending() const override { return nuclear; }
    bool item_confirmation_visible() const override { return confirming; }
    bool supply_targeting() const override { return aiming_supply; }
    bool ability_targeting() const override { return aiming_ability; }
    // Null in a rift, so callers have to cope with a battle that has no items button.
    engine::BaseButton* battle_items_toggle() const override { return rift ? nullptr : &items; }
    engine::BaseButton* ability_menu_toggle() const override { return &abilities; }
    engine::BaseButton* speed_button() const override { return &speed; }
    bool start_wave_ready() const override { return wave_ready; }
    engine::Node* selected_plot() const override { return plot_; }
    engine::Node* selected_tower() const override { return tower_; }
    // Follows the plot alone: with a tower selected this is false.
    bool tower_menu_visible() const override { return plot_ != nullptr; }
    bool endless_battle() const override { return rift; }
    std::vector<game::BattlePlot> plots() const override { return plot_list; }

    void on_back() override { log.push_back("back"); }
    void on_start_wave_button_pressed() override { log.push_back("start_wave"); }
    void on_tower_option_pressed(int i) override { log.push_back("build " + std::to_string(i)); }
    void on_upgrade_requested(engine::Node& t) override { log.push_back("upgrade " + t.name()); }
    void on_sell_requested(engine::Node& t) override { log.push_back("sell " + t.name()); }
    void on_overcharge_requested(engine::Node& t) override { log.push_back("overcharge " + t.name()); }
    // Selecting a plot drops the tower, and on_tower_clicked does the reverse, so clicks leave at
    // most one of the two set.
    void on_plot_clicked(engine::Node& p) override {
        plot_ = &p;
        tower_ = nullptr;
        log.push_back("plot " + p.name());
    }
    void on_tower_clicked(engine::Node& t) override {
        tower_ = &t;
        plot_ = nullptr;
        log.push_back("tower " + t.name());
    }
    void back_to_map() override { log.push_back("map"); }
    bool offers_surge() const override { return rift; }
    // Logs the size of the group, "surge 3" for three towers, and returns 0 whatever was passed.
    int surge_all_ready(const std::vector<engine::Node*>& group) override {
        log.push_back("surge " + std::to_string(group.size()));
        return 0;
    }
    bool offers_boon_ledger() const override { return rift; }
    void open_boon_ledger() override { log.push_back("ledger"); }

    bool over = false, nuclear = false, confirming = false, aiming_supply = false, aiming_ability = false;
    // rift changes four answers together: it hides the items button and turns on the endless
    // battle, the surge and the boon ledger.
    bool wave_ready = true, rift = false;
    // Not owned: a clicked node must outlive its selection here.
    engine::Node* plot_ = nullptr;
    engine::Node* tower_ = nullptr;
    std::vector<game::BattlePlot> plot_list;
    // Mutable because the const getters above hand out non-const pointers to these members.
    mutable engine::Button items{"ITEMS  +"}, abilities{"ABILITIES  +"}, speed{"1x"};
    std::vector<std::string> log;
};

}  // namespace test_support

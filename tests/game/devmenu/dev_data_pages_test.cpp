// The developer menu's data and tool pages (Progress, Economy, Audio, Debug, Balance, Saves)
// on the run's real stores in a temporary user folder, without a window: their buttons pressed
// as the panel's signals, the stores and their files read back after.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/io/local_time.h"
#include "engine/io/os_services.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/range.h"
#include "game/app/app_runner.h"
#include "game/app/runtime_setup.h"
#include "game/data/balance.h"
#include "game/devmenu/dev_menu.h"
#include "game/devmenu/dev_menu_probe.h"
#include "game/devmenu/dev_page_audio.h"
#include "game/devmenu/dev_page_balance.h"
#include "game/devmenu/dev_page_debug.h"
#include "game/devmenu/dev_page_economy.h"
#include "game/devmenu/dev_page_progress.h"
#include "game/devmenu/dev_page_saves.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/achievement_manager.h"
#include "game/services/leaderboard_manager.h"
#include "game/services/level_manager.h"
#include "game/services/music_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"
#include "support/temp_dir.h"

using namespace game;
using dev_menu_probe::debug;

namespace {

// Length in seconds of one simulated frame. Time in these tests moves only through tree.step.
constexpr double FRAME = 1.0 / 60.0;

// The run's services on a temporary folder and the menu installed as the game installs it, open.
class DevDataPagesTest : public testing::Test {
protected:
    void SetUp() override { start(); }
    void start() {
        // The audio server is handed over twice, through the tree's context and through the
        // platform given to Services, so both routes lead to the same buses.
        engine::RuntimeContext ctx = tree.context();
        ctx.audio = &audio;
        tree.set_context(ctx);
        Platform platform{os_, content_};
        platform.audio = &audio;
        services_ = std::make_unique<Services>(tree, engine::UserDir(user.path()), platform);
        add_input_stages(tree, {1920, 1080});
        tree.set_current_scene(std::make_unique<engine::Node>("Boot"));
        menu = install_dev_menu(tree, services_->screen_context(), debug(), &content_);
        // Returns from start() only, but a fatal failure during SetUp also keeps the test body
        // from running with a null menu.
        ASSERT_NE(menu, nullptr);
        tree.step(FRAME);
        menu->toggle();
    }
    void TearDown() override {
        // The order matters: the stores save while they exist, the scene is replaced and a frame
        // of zero length runs without game time passing, and only then are the services released.
        if (services_) services_->save_on_exit();
        tree.set_current_scene(std::make_unique<engine::Node>("Empty"));
        tree.step(0.0);
        services_.reset();
    }
    static engine::Button* find_button(engine::Node& under, std::string_view text) {
        return dev_menu_probe::find_button(under, text);
    }
    engine::Button* button(std::string_view page, std::string_view text) const {
        return find_button(*menu->page(page), text);
    }
    // The button captioned text under the heading section (up to the next heading).
    engine::Button* button_under(std::string_view page, std::string_view section, std::string_view text) const {
        bool under = false;
        for (const auto& child : menu->page(page)->children()) {
            // Every heading sets the flag afresh, so reaching the next one switches it off again.
            // The cast is to a reference: a Section node that is not a label throws instead of
            // being skipped.
            if (child->name().starts_with("Section")) under = dynamic_cast<engine::Label&>(*child).text() == section;
            if (!under) continue;
            // A child may be the button itself or a row that holds it, so both are tried.
            if (auto* b = dynamic_cast<engine::Button*>(child.get()); b && b->text() == text) return b;
            if (engine::Button* found = find_button(*child, text)) return found;
        }
        return nullptr;
    }
    // Emits the signal directly, without pointer input, so nothing would stop a press on a
    // disabled button. The check for disabled() makes up for that.
    void press(std::string_view page, std::string_view text) {
        engine::Button* b = button(page, text);
        ASSERT_NE(b, nullptr) << text;
        ASSERT_FALSE(b->disabled()) << text;
        b->pressed.emit();
    }
    void set_box(const std::string& key, double value) {
        engine::SpinBox* box = menu->kit().box(key);
        ASSERT_NE(box, nullptr) << key;
        box->set_value(value);
    }
    std::string readout(std::string_view key) const {
        // Labels keep the text of their last refresh, so they are brought up to date before
        // reading. An unknown key yields a marker text, which makes the comparison fail readably
        // instead of dereferencing null.
        menu->refresh_readouts();
        engine::Label* label = menu->kit().readout_of(key);
        return label ? label->text() : "(no readout)";
    }
    bool user_file(const std::string& name) const { return std::filesystem::exists(user.path() / name); }
    void run(double seconds) {
        // The small tolerance absorbs rounding in the repeated addition, which could otherwise add
        // a frame: run(5 * FRAME) makes five steps, run(2.9) makes 174.
        for (double t = 0.0; t < seconds - 1e-9; t += FRAME) tree.step(FRAME);
    }

    LevelManager& levels() { return services_->levels(); }
    ShopManager& shop() { return services_->shop(); }

    // Members are destroyed in reverse order, so the folder, the audio server and the tree
    // declared above services_ outlive it.
    test_support::TempDir user;
    engine::SystemOsServices os_{engine::CommandLine{}};
    engine::Content content_;
    engine::AudioServer audio{bus_layout()};
    engine::SceneTree tree;
    std::unique_ptr<Services> services_;
    // A plain pointer that the fixture does not delete. It is set by start().
    DevMenu* menu = nullptr;
};

// ---- Progress ----------------------------------------------------------------------------

struct StageCase {
    const char* what;
    int highest_before;
    std::map<std::string, int> stars_before;
    int stage_box;
    const char* press;
    int highest_after;
    std::map<std::string, int> stars_after;
};

TEST_F(DevDataPagesTest, StageAndStarButtonsEditTheProgressAndSaveIt) {
    // For the star buttons the caption is the number of stars, and "0" erases the entry instead of
    // storing a zero. "All 3 stars" fills the stages below the highest unlocked one: highest 4
    // gives stages 1, 2 and 3, highest 1 gives none.
    const std::vector<StageCase> cases = {
        {"unlock next has no upper bound", 51, {}, 1, "Unlock next", 52, {}},
        {"unlock to the box", 1, {}, 17, "Unlock to", 17, {}},
        {"lock all", 30, {{"3", 2}}, 1, "Lock all", 1, {{"3", 2}}},
        {"unlock all", 4, {}, 1, "Unlock all", 51, {}},
        {"0 stars removes the entry", 5, {{"2", 3}, {"3", 1}}, 2, "0", 5, {{"3", 1}}},
        {"stars are stored for the box's stage", 5, {}, 4, "2", 5, {{"4", 2}}},
        {"all 3 stars at highest 1 changes nothing", 1, {}, 1, "All 3 stars", 1, {}},
        {"all 3 stars below the highest", 4, {{"1", 1}}, 1, "All 3 stars", 4, {{"1", 3}, {"2", 3}, {"3", 3}}},
        {"clear all stars", 9, {{"1", 1}, {"8", 3}}, 1, "Clear all stars", 9, {}},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so both fields are overwritten to remove what the case
        // before left.
        levels().highest_unlocked_level = c.highest_before;
        levels().level_stars = c.stars_before;
        set_box(dev_progress::STAGE_BOX, c.stage_box);
        press("Progress", c.press);
        EXPECT_EQ(levels().highest_unlocked_level, c.highest_after);
        EXPECT_EQ(levels().level_stars, c.stars_after);
        // The store reads a stage past the campaign's end back as 1: only the others are reread.
        if (c.highest_after > LevelManager::FINAL_LEVEL + 1) continue;
        // load_game reads the file, so a pending save has to be written out first or the values of
        // an earlier case would come back.
        levels().flush_save();
        levels().load_game();
        EXPECT_EQ(levels().highest_unlocked_level, c.highest_after) << "as read back from the file";
        EXPECT_EQ(levels().level_stars, c.stars_after) << "as read back from the file";
    }
    press("Progress", "Beat all 50");
    // Beating stage 50 unlocks 51, one past the last stage. Fifty stages with three stars each
    // make the 150 points checked below.
    EXPECT_EQ(levels().highest_unlocked_level, LevelManager::FINAL_LEVEL + 1);
    EXPECT_EQ(levels().level_stars.size(), 50u);
    EXPECT_EQ(services_->skills().total_points(), 150) << "stars are talent points";
    EXPECT_NE(readout("levels").find("Highest unlocked: 51 · difficulty: Normal · stars: 1:3, 2:3, 3:3,"),
              std::string::npos)
        << readout("levels");
}

TEST_F(DevDataPagesTest, AStarChangeAnnouncesTheTalentsAndTheReadoutsNameWhatTheStoresHold) {
    int announced = 0;
    services_->skills().skills_changed.connect([&announced] { ++announced; });
    levels().highest_unlocked_level = 3;
    set_box(dev_progress::STAGE_BOX, 2);
    press("Progress", "3");
    // Talent points come from stars, so a new star count has to reach the talents' listeners, once
    // per press.
    EXPECT_EQ(announced, 1);
    press("Progress", "Unlock next");
    EXPECT_EQ(announced, 1) << "a stage change alone is no talent change";

    // The "*" entry stands for having seen all tips, which the readout words as "all (veteran)".
    services_->tutorials().seen["*"] = true;
    levels().companion_rest["silas"] = 2;
    // The highest stage reads 4 because "Unlock next" raised it from 3, and 2:3 is the star button
    // pressed with the box on stage 2.
    EXPECT_EQ(readout("levels"),
              "Highest unlocked: 4 · difficulty: Normal · stars: 2:3 · favour: none · resting: silas 2 · tales heard: "
              "0 · tips seen: all (veteran)");
    // rfind with position 0 is a prefix test. The rest of the line holds the tree's cost, which
    // depends on the skill table and is left out.
    EXPECT_EQ(readout("skills").rfind("Points: 3 available (3 earned, 0 spent) · full tree costs ", 0), 0u)
        << readout("skills");
    const std::string profiles = readout("profiles");
    EXPECT_EQ(profiles.substr(0, 2), "> ") << profiles;
    // The selected profile's line starts with "> ". Slot 2 starts with its bare number, so it is
    // not the selected one.
    EXPECT_NE(profiles.find("\n2 "), std::string::npos) << profiles;
    EXPECT_NE(profiles.find(", empty)"), std::string::npos) << "slot 2 has no progress file: " << profiles;
}

TEST_F(DevDataPagesTest, ADifficultyButtonIsForcedEvenOnASlotWithProgress) {
    // Progress has to be on disk first, since a slot without it would not show that the change is
    // forced.
    levels().save_game();
    levels().flush_save();
    ASSERT_TRUE(services_->profiles().has_progress(1));
    // The caption is taken from the balance data, so the test follows a renamed difficulty.
    press("Progress", balance::difficulty_name("hard"));
    EXPECT_EQ(services_->profiles().difficulty(), "hard");
}

TEST_F(DevDataPagesTest, TalentsAndHonoursAreMaxedRaisedAndReset) {
    press("Progress", "Max ranks (bypass caps)");
    SkillManager& skills = services_->skills();
    // Covers the abilities as well as the talents, each with its own max_rank.
    for (const auto& record : skills::SKILLS()) EXPECT_EQ(skills.get_rank(record.id), record.max_rank) << record.id;
    press("Progress", "Reset ranks");
    EXPECT_EQ(skills.spent_points(), 0);

    AchievementManager& honours = services_->achievements();
    honours.stats[0] = 1'000'000'000;
    // The page has another "Unlock all" for stages, so the button is looked up under its heading.
    button_under("Progress", "Achievements (AchievementManager)", "Unlock all")->pressed.emit();
    EXPECT_EQ(honours.unlocked_count(), static_cast<int>(AchievementManager::ACHIEVEMENTS().size()));
    EXPECT_EQ(honours.stats[0], 1'000'000'000) << "a stat above its targets is never lowered";
    button_under("Progress", "Achievements (AchievementManager)", "Reset")->pressed.emit();
    EXPECT_EQ(honours.unlocked_count(), 0);
    press("Progress", "+10 every stat");
    // Exactly 10 everywhere also proves that the reset took the first stat down from 1,000,000,000
    // to zero.
    for (std::size_t i = 0; i < honours.stats.size(); ++i) EXPECT_EQ(honours.stats[i], 10) << i;
    // No flush is requested here, so the button's own action has to account for the value read
    // back.
    honours.load_game();
    EXPECT_EQ(honours.stats[0], 10) << "saved by the store";
}

// ---- arming ------------------------------------------------------------------------------

TEST_F(DevDataPagesTest, TheResetIsArmedByOnePressLapsesAfterThreeSecondsAndActsOnTheSecond) {
    levels().highest_unlocked_level = 9;
    levels().save_game();
    // The button is kept by pointer because arming changes its caption, and a lookup by the old
    // text would then find nothing.
    engine::Button* reset = button("Progress", dev_progress::RESET_CAPTION);
    ASSERT_NE(reset, nullptr);

    reset->pressed.emit();
    EXPECT_EQ(reset->text(), "Really reset profile 1? (click again)");
    run(2.9);
    EXPECT_EQ(reset->text(), "Really reset profile 1? (click again)") << "still armed before 3 s";
    // 2.9 + 0.2 = 3.1 s, just past the limit of 3 s.
    run(0.2);
    EXPECT_EQ(reset->text(), dev_progress::RESET_CAPTION) << "the arming lapsed";
    EXPECT_EQ(levels().highest_unlocked_level, 9) << "one press alone does nothing";

    reset->pressed.emit();
    run(1.0);
    reset->pressed.emit();
    EXPECT_EQ(reset->text(), dev_progress::RESET_CAPTION);
    EXPECT_EQ(levels().highest_unlocked_level, 1) << "the second press reset the slot";

    // Armed again 1 s later: the first arming's lapse (due at 3 s) leaves this one be.
    run(1.0);
    // Counted from the first arming of this round at 0 s: the second press falls at 1.0, this new
    // arming at 2.0, and the old lapse is due at 3.0. The checks follow at 3.5, when only the old
    // one has passed, and at 5.1, after the new one's own end at 5.0.
    reset->pressed.emit();
    run(1.5);
    EXPECT_EQ(reset->text(), "Really reset profile 1? (click again)") << "an old lapse cut a new arming short";
    run(1.6);
    EXPECT_EQ(reset->text(), dev_progress::RESET_CAPTION) << "its own lapse ends it";
}

TEST_F(DevDataPagesTest, ASlowedTimeScaleLengthensTheArming) {
    engine::Button* wipe = button("Saves", dev_saves::WIPE_CAPTION);
    ASSERT_NE(wipe, nullptr);
    // The arming runs on game time. At half speed, 4.0 s of frames count as 2 s, and the 2.1 s
    // after that bring it to 3.05 s, past the limit.
    tree.set_time_scale(0.5);
    wipe->pressed.emit();
    run(4.0);
    EXPECT_EQ(wipe->text(), "Really wipe? (click again)") << "2 s of game time passed";
    run(2.1);
    EXPECT_EQ(wipe->text(), dev_saves::WIPE_CAPTION);
}

// ---- Economy -----------------------------------------------------------------------------

TEST_F(DevDataPagesTest, WalletAndSupplyEditsAreSavedAndNeverGoBelowZero) {
    set_box(dev_economy::DIAMONDS_BOX, 700);
    press("Economy", "Set");
    EXPECT_EQ(shop().diamonds(), 700);
    EXPECT_EQ(readout("economy_status"), "Wallet saved.");
    press("Economy", "Add");
    EXPECT_EQ(shop().diamonds(), 1400);
    // "Zero" also prepares the refusal further down, which needs an empty wallet.
    press("Economy", "Zero");
    EXPECT_EQ(shop().diamonds(), 0);

    press("Economy", "Give 1");  // the first supply's
    const std::string first(shop::SHOP_ITEMS[0].id);
    EXPECT_EQ(shop().owned_count(first), 1);
    set_box(dev_economy::quantity_box(first), 42);
    // Each supply has its own row with the same captions, so the search for "Set qty" and the buy
    // button is limited to the row of the first supply.
    engine::Node* row = button("Economy", "Give 1")->parent();
    find_button(*row, "Set qty")->pressed.emit();
    EXPECT_EQ(shop().owned_count(first), 42);
    EXPECT_EQ(readout("economy_status"), std::string(shop::SHOP_ITEMS[0].name) + " quantity saved.");
    EXPECT_EQ(readout("item_" + first), "Owned: 42");
    // Reading the file back replaces what is in memory, so 42 can only survive if the button saved
    // it.
    shop().load_game();
    EXPECT_EQ(shop().owned_count(first), 42) << "saved by the shop";

    // Buying with an empty wallet is refused and told.
    const std::string buy = fmt::format("Buy · {} diamonds", shop::SHOP_ITEMS[0].cost);
    find_button(*row, buy)->pressed.emit();
    EXPECT_EQ(readout("economy_status"), "Failed: Purchase declined. Check balance, ownership, or save access.");
    // Exactly the price, the lowest balance that must still be accepted. The wallet ends at 0.
    shop().state.diamonds = shop::SHOP_ITEMS[0].cost;
    find_button(*row, buy)->pressed.emit();
    EXPECT_EQ(readout("economy_status"), fmt::format("Purchased {}.", shop::SHOP_ITEMS[0].name));
    EXPECT_EQ(shop().diamonds(), 0);
}

TEST_F(DevDataPagesTest, TheSamePackGrantedTwiceGetsTwoCodesAndIsCreditedTwice) {
    press("Economy", "+1500");
    press("Economy", "+1500");
    EXPECT_EQ(shop().diamonds(), 3000);
    const auto& codes = shop().state.claimed_tokens;
    ASSERT_EQ(codes.size(), 2u);
    // Two grants of the same pack need distinct codes, because the shop keeps each credited code
    // in claimed_tokens.
    EXPECT_NE(codes[0], codes[1]);
    for (const std::string& code : codes) {
        EXPECT_TRUE(code.starts_with("dede")) << code;
        EXPECT_TRUE(ShopManager::is_order_code(code)) << "the shop credits order codes only: " << code;
    }
    // codes[1] is the later grant: the status line names the latest order, and claimed_tokens
    // keeps them in the order credited.
    EXPECT_EQ(readout("economy_status"), fmt::format("Granted diamonds_1500 (order {}).", codes[1]));
}

TEST_F(DevDataPagesTest, ThePacksReadoutNamesTheOpenOrdersPackUntilItIsCancelled) {
    press("Economy", "Stub provider");
    EXPECT_EQ(readout("economy_status"), "Stub payment provider installed. Buying a pack now pays after 1.5s.");
    // No frame is run after this, so the stub's payment, due after 1.5 s, cannot arrive and the
    // order stays open until it is cancelled.
    ASSERT_TRUE(shop().begin_pack_purchase("diamonds_6000"));
    EXPECT_EQ(readout("packs"), "Provider: stub_payment_provider · pending: diamonds_6000");
    press("Economy", "Cancel pending");
    EXPECT_EQ(readout("packs"), "Provider: stub_payment_provider · pending: none");
    EXPECT_EQ(readout("economy_status"), "Pending purchase cleared.");
}

TEST_F(DevDataPagesTest, EveryMilestoneIsClaimedOnceAndForgettingTheClaimsPaysThemAgain) {
    int unlocked = 0;
    // Twelve unlocked honours are enough for two milestones, together worth 50 diamonds.
    for (const auto& row : AchievementManager::ACHIEVEMENTS())
        if (unlocked < 12) {
            services_->achievements().unlocked[row.id] = true;
            ++unlocked;
        }
    EXPECT_EQ(readout("rewards"), "2 milestone reward(s) waiting · 0 claimed");
    press("Economy", "Claim every milestone");
    EXPECT_EQ(shop().diamonds(), 50);
    EXPECT_EQ(readout("economy_status"), "Claimed 50 diamonds of milestone rewards.");
    // A second claim finds nothing waiting, so it pays 0 and the wallet stays at 50.
    press("Economy", "Claim every milestone");
    EXPECT_EQ(shop().diamonds(), 50);
    EXPECT_EQ(readout("economy_status"), "Claimed 0 diamonds of milestone rewards.");
    press("Economy", "Forget claims");
    // Forgetting removes the record of the claims while the honours stay unlocked, so both
    // milestones are waiting again.
    EXPECT_EQ(readout("rewards"), "2 milestone reward(s) waiting · 0 claimed");
}

// Built without the fixture, because the shop has to be constructed with the debug feature off.
// Only the two services this page needs are put into the context.
TEST(DevEconomyReleaseTest, AReleaseShopRefusesTheStubAndTheStatusSaysSo) {
    test_support::TempDir user;
    engine::SceneTree tree;
    auto& profiles = tree.root().add_child<ProfileManager>(engine::UserDir(user.path()));
    ShopFeatures release;
    release.debug = false;
    auto& shop = tree.root().add_child<ShopManager>(profiles, engine::UserDir(user.path()), release);
    ScreenContext context;
    context.profiles = engine::NodeRef<ProfileManager>(profiles);
    context.shop = engine::NodeRef<ShopManager>(shop);
    auto& menu = tree.root().add_child<DevMenu>(context, debug(), nullptr);
    menu.toggle();
    const PaymentProvider* before = shop.payment_provider();
    // Called directly instead of through the button, so that the returned refusal can be checked
    // along with the status text.
    EXPECT_FALSE(dev_economy::install_stub(menu));
    EXPECT_EQ(shop.payment_provider(), before) << "the edition's provider stays";
    EXPECT_EQ(menu.kit().readout_of("economy_status")->text(),
              "Failed: the shop refuses test providers in release builds.");
}

// ---- Audio -------------------------------------------------------------------------------

TEST_F(DevDataPagesTest, ZoneButtonsPlayTheirZonesTrackNamedInTheirTooltip) {
    EXPECT_EQ(button("Audio", "1")->tooltip_text(), "grimwood frontier");
    EXPECT_EQ(button("Audio", "10")->tooltip_text(), dev_audio::zone_track_caption(10));
    // Underscores from the track name must not reach the tooltip.
    EXPECT_EQ(dev_audio::zone_track_caption(10).find('_'), std::string::npos);
    press("Audio", "10");
    EXPECT_EQ(services_->music().current_zone(), 10);
    EXPECT_EQ(readout("music").rfind("Zone slot 10 · boss track off · music ", 0), 0u) << readout("music");
    press("Audio", "1");
    EXPECT_EQ(services_->music().current_zone(), 1);
}

TEST_F(DevDataPagesTest, DeviceSwitchesAreStoredAndBusMutesAreNot) {
    auto check = [this](std::string_view caption) {
        // The cast gives null when the caption belongs to a plain button. Only the first use is
        // checked, and the later captions rely on being switches too.
        return dynamic_cast<engine::CheckButton*>(button("Audio", caption));
    };
    SettingsManager& settings = *services_->screen_context().settings;
    ASSERT_NE(check("Show tips"), nullptr);
    // Flips whatever value the settings start with, so the switch really changes state.
    check("Show tips")->set_pressed(!settings.show_tips);
    check("Cave intro seen")->set_pressed(true);
    check("Auto-start waves")->set_pressed(true);
    EXPECT_TRUE(settings.cave_intro_completed);
    EXPECT_TRUE(settings.auto_start_waves);
    // For the bus switches, pressed means muted. "Everything" acts on the Master bus, not on the
    // others one by one.
    check("Music")->set_pressed(true);
    EXPECT_TRUE(audio.is_bus_mute("Music"));
    check("Everything")->set_pressed(true);
    EXPECT_TRUE(audio.is_bus_mute("Master"));
    set_box(dev_audio::SCROLL_BOX, 2.5);
    EXPECT_DOUBLE_EQ(settings.scroll_speed, 2.5);

    // Saves and reloads the same object, so the values checked below come from the file.
    settings.save_on_exit();
    settings.load_settings();
    EXPECT_TRUE(settings.cave_intro_completed) << "as read back from the file";
    EXPECT_TRUE(settings.auto_start_waves);
    EXPECT_DOUBLE_EQ(settings.scroll_speed, 2.5);
    EXPECT_DOUBLE_EQ(settings.music_volume, 100.0) << "a mute is no volume";
}

TEST_F(DevDataPagesTest, TheAmbienceSwitchWarnsWithoutADirector) {
    engine::log::Capture log;
    // The fixture's scene is a bare node with no director in it, so the button has nothing to act
    // on and must only log.
    press("Audio", "Toggle home base ambience");
    EXPECT_TRUE(log.contains("DevMenu: no AmbienceDirector in the current scene"));
}

// ---- Debug -------------------------------------------------------------------------------

TEST(DevDebugTest, TimeCaptionsAndTheTimeLine) {
    // Captions drop needless zeros but keep at least one decimal: 0.25 stays "0.25x" and 1 becomes
    // "1.0x".
    std::vector<std::string> captions;
    for (double scale : dev_debug::TIME_SCALES) captions.push_back(dev_debug::scale_caption(scale));
    EXPECT_EQ(captions, (std::vector<std::string>{"0.1x", "0.25x", "0.5x", "1.0x", "2.0x", "4.0x", "8.0x"}));
    // Unlike the button captions, the status line always prints two decimals.
    EXPECT_EQ(dev_debug::time_line(0.25, true), "Time scale 0.25x · PAUSED");
    EXPECT_EQ(dev_debug::time_line(1.0, false), "Time scale 1.00x · running");
}

TEST_F(DevDataPagesTest, StepOneFrameRunsOneFrameAndLeavesTheGamePaused) {
    press("Debug", "4.0x");
    EXPECT_DOUBLE_EQ(tree.time_scale(), 4.0);
    // Back to normal speed, so that one frame of game time equals FRAME in the measurement below.
    press("Debug", "1.0x");
    ASSERT_FALSE(tree.paused());
    press("Debug", "Step one frame");
    // Five frames are stepped to show that the game stops again after the one it was granted.
    run(5 * FRAME);
    EXPECT_TRUE(tree.paused()) << "from a running game";
    // Taken while paused. The next five steps must add 1/60 s and not 5/60.
    const double before = tree.game_time_sec();
    press("Debug", "Step one frame");
    run(5 * FRAME);
    EXPECT_TRUE(tree.paused());
    EXPECT_NEAR(tree.game_time_sec() - before, FRAME, 1e-9) << "one frame of game time ran";
    EXPECT_EQ(readout("time"), "Time scale 1.00x · PAUSED");
    press("Debug", "Pause / resume");
    EXPECT_FALSE(tree.paused());
}

TEST_F(DevDataPagesTest, AScreenshotIntoAFolderItCannotWriteIsToldAsNotSaved) {
    menu->set_screen_capture([] { return engine::Image(8, 8); });
    // The folder is made read-only, and folders stand where the files of the next seconds
    // would go, so that no user, root included, can write the picture.
    const auto now = static_cast<std::int64_t>(os_.unix_time_sec());
    // The file name carries the time to the second, and the clock may tick before the picture is
    // written, so the current second and the three after it are blocked.
    for (std::int64_t t = now; t <= now + 3; ++t) {
        std::string stamp = engine::local_iso_time(t).value_or("");
        // The names must match the menu's own, which has dashes in place of the colons of the ISO
        // time.
        std::replace(stamp.begin(), stamp.end(), ':', '-');
        std::filesystem::create_directories(user.path() / ("dev_shot_" + stamp + ".png"));
    }
    // Comes after the folders are made, since creating them needs write access.
    std::filesystem::permissions(user.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::filesystem::path shot;
    // Both variables start on the wrong answer: saved must be turned to false by the callback, and
    // an empty shot means that it never ran.
    bool saved = true;
    engine::log::Capture log;
    menu->screenshot([&](const std::filesystem::path& file, bool ok) {
        shot = file;
        saved = ok;
    });
    EXPECT_FALSE(menu->panel_visible()) << "the panel is out of the picture";
    run(4 * FRAME);
    // Write access is given back before the assertions, because a failing ASSERT leaves the test
    // at once and the temporary folder still has to be removable.
    std::filesystem::permissions(user.path(), std::filesystem::perms::owner_all);
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(
        std::regex_match(shot.filename().string(), std::regex(R"(dev_shot_\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.png)")))
        << shot;
    EXPECT_FALSE(saved);
    EXPECT_TRUE(log.contains("DevMenu: could not save " + shot.string()));
    EXPECT_FALSE(log.contains("DevMenu: saved"));
    EXPECT_TRUE(menu->panel_visible()) << "the panel comes back";
}

// ---- Balance -----------------------------------------------------------------------------

TEST_F(DevDataPagesTest, TheViewerShowsAHeadingAndOneLinePerWave) {
    const std::string lines = dev_balance::balance_lines(1, 11, 150, balance::preset_of("normal"));
    std::vector<std::string> rows;
    std::stringstream in(lines);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    // One heading plus one line per wave. The rows are indexed below, so a wrong count must stop
    // here.
    ASSERT_EQ(rows.size(), 1u + balance::waves_in_level(1));
    EXPECT_EQ(rows.size(), 4u) << "stage 1 has three waves";
    EXPECT_EQ(rows[0],
              fmt::format("Level 1 · 3 waves · 11 plots · 150 gold · dmg x{:.2f}", balance::tower_damage_scale(1)));
    const balance::Preset& normal = balance::preset_of("normal");
    // The expected text goes through the same wave_plan and describe calls, so this pins the
    // layout and the arguments, not the balance numbers themselves.
    EXPECT_EQ(rows[1], "w1  " + balance::describe(balance::wave_plan(1, 1, 3, 11, 3.0, normal)));
    EXPECT_EQ(rows[3], "w3  " + balance::describe(balance::wave_plan(1, 3, 3, 11, 3.0, normal)));

    press("Balance", "Show level");
    engine::Label* output = menu->page("Balance")->find<engine::Label>("BalanceOutput/Text");
    ASSERT_NE(output, nullptr);
    // Nothing was typed into the page, so its starting values must be stage 1, 11 plots, 150 gold
    // and normal difficulty.
    EXPECT_EQ(output->text(), lines);
    press("Balance", "Print all levels");
    EXPECT_EQ(output->text(), "Printed levels 1..50 to the log.");
}

// ---- Saves -------------------------------------------------------------------------------

TEST_F(DevDataPagesTest, TheWipeRemovesTheProfilesFilesKeepsTheSharedOnesAndResetsTheStores) {
    ASSERT_TRUE(services_->profiles().select_profile(1, "Tester"));
    levels().highest_unlocked_level = 12;
    levels().level_stars["3"] = 2;
    levels().save_game();
    shop().state.diamonds = 900;
    shop().save_game();
    services_->achievements().add_stat("enemies_killed", 5);
    services_->screen_context().settings->master_volume = 20.0;
    services_->screen_context().settings->save_settings();
    // Writes out what the stores still hold back, so that the files whose removal is checked below
    // are on disk before the wipe.
    services_->save_on_exit();
    // Written by hand, since nothing in this test produces a leaderboard file, and the wipe has to
    // be seen sparing one.
    ASSERT_TRUE(engine::UserDir(user.path()).write_atomic("leaderboards_v1.json", "{}"));
    ASSERT_TRUE(user_file("save_data.json"));
    ASSERT_TRUE(user_file("shop_data.json"));
    ASSERT_TRUE(user_file("profiles.json"));
    EXPECT_NE(readout("saves").find("save_data.json: ok"), std::string::npos) << readout("saves");

    engine::log::Capture log;
    press("Saves", dev_saves::WIPE_CAPTION);
    EXPECT_TRUE(user_file("save_data.json")) << "one press only arms it";
    // Arming renamed the button, so the confirming press has to look for the new caption.
    press("Saves", "Really wipe? (click again)");
    // The reset stores must not have written their defaults straight back, or these files would
    // exist again.
    for (std::string_view file : {"save_data.json", "shop_data.json", "achievements.json", "settings_data.json"})
        EXPECT_FALSE(user_file(std::string(file))) << file;
    EXPECT_TRUE(user_file("profiles.json"));
    EXPECT_TRUE(user_file("leaderboards_v1.json"));
    // Removing the files is not enough. Values left in memory would be written out again by the
    // next save.
    EXPECT_EQ(levels().highest_unlocked_level, 1);
    EXPECT_TRUE(levels().level_stars.empty());
    EXPECT_EQ(shop().diamonds(), 0);
    EXPECT_EQ(services_->achievements().get_stat("enemies_killed"), 0);
    EXPECT_DOUBLE_EQ(services_->screen_context().settings->master_volume, 100.0);
    EXPECT_TRUE(log.contains("DevMenu: wiped all saves"));
    EXPECT_NE(readout("saves").find("save_data.json: missing"), std::string::npos) << readout("saves");
}

TEST_F(DevDataPagesTest, ReloadReadsEveryStoreBackFromItsFile) {
    levels().highest_unlocked_level = 6;
    levels().save_game();
    shop().state.diamonds = 321;
    shop().save_game();
    services_->save_on_exit();
    // Changed in memory without saving, so 6 and 321 can only come from the files.
    levels().highest_unlocked_level = 40;
    shop().state.diamonds = 5;
    // Starts at -1, a value the wallet cannot have, so a signal that never fires is noticed.
    long long announced = -1;
    shop().diamonds_changed.connect([&announced](long long d) { announced = d; });
    press("Saves", "Reload all from disk");
    EXPECT_EQ(levels().highest_unlocked_level, 6);
    EXPECT_EQ(shop().diamonds(), 321);
    EXPECT_EQ(announced, 321);
}

TEST(DevSavesMaskTest, IdsAndCodesAreCutToTheirFirstCharacters) {
    // A long id is cut to four characters and an ellipsis, while the amount 1500 in the same text
    // stays whole.
    EXPECT_EQ(dev_saves::mask_secrets(R"({"install_id": "0123456789abcdef0123456789abcdef", "diamonds": 1500})"),
              R"({"install_id": "0123…", "diamonds": 1500})");
    // The long digit run is cut, but the short "dev-1234" and the long word with underscores are
    // not taken for ids.
    EXPECT_EQ(dev_saves::mask_secrets("steam 76561198000000001 · dev-1234 · achievement_milestones_paid"),
              "steam 7656… · dev-1234 · achievement_milestones_paid");
}

TEST_F(DevDataPagesTest, PrintedSavesAndRecordsShowNoWholeIdOrCode) {
    SettingsManager& settings = *services_->screen_context().settings;
    const std::string install = settings.install_id();
    settings.save_on_exit();
    const std::string code = "89abcdef0123456789abcdef01234567";
    ASSERT_TRUE(shop().grant_pack("diamonds_1500", code));
    // The print reads the files, so the granted code must be on disk before it can be tested for
    // leaking.
    shop().flush_save();
    // Makes sure that the id is clearly longer than the four characters kept, otherwise the masked
    // form would prove nothing.
    ASSERT_GE(install.size(), 16u);

    engine::log::Capture log;
    press("Saves", "Print save files");
    press("Saves", "Print leaderboard totals");
    std::string all;
    for (const auto& entry : log.entries()) all += entry.text + "\n";
    EXPECT_EQ(all.find(install), std::string::npos) << "the install id in the log";
    EXPECT_EQ(all.find(code), std::string::npos) << "an order code in the log";
    // The cut form must be present: without this check, printing nothing at all would also pass
    // the two above.
    EXPECT_NE(all.find(install.substr(0, 4) + "…"), std::string::npos) << all;
    EXPECT_NE(all.find("89ab…"), std::string::npos);
    EXPECT_NE(all.find("tutorial.json: (missing)"), std::string::npos) << all;
    EXPECT_NE(all.find("DevMenu leaderboards: "), std::string::npos);
    EXPECT_EQ(readout("leaderboards").rfind("Account local · ", 0), 0u) << readout("leaderboards");
}

}  // namespace

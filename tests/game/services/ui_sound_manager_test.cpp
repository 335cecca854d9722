/*
 * Drives the service that gives interface controls their click sounds, with a clock the tests move
 * by hand. The service sits in a scene tree, hooks controls as they appear, picks a cue from a
 * control's tag, its groups or the screen family, and plays it through one audio player per cue.
 * Tests emit control signals or send real clicks, then count the voices of the expected cue.
 * Because a cue stays blocked for 35 ms after it plays, a test has to advance now_ms before it
 * expects the same cue again.
 */
#include "game/services/ui_sound_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_server.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/popup.h"
#include "engine/ui/range.h"
#include "engine/ui/tab_container.h"
#include "engine/ui/text_edit.h"
#include "game/app/runtime_setup.h"
#include "support/gui_fixture.h"
#include "support/temp_dir.h"

using game::UISoundManager;

namespace {

// A tower card: declares the two watched events a card sends, with the tower they concern.
class FakeCard : public engine::Node, public game::SubjectEvents {
public:
    FakeCard() : engine::Node("TowerCard") {}
    // Hands out a pointer to the card's own signal, valid as long as the card lives, and null for
    // an event it does not send.
    engine::Signal<engine::Node*>* subject_event(std::string_view name) override {
        if (name == "sell_requested") return &sell_requested;
        if (name == "upgrade_requested") return &upgrade_requested;
        return nullptr;
    }
    engine::Signal<engine::Node*> sell_requested;
    engine::Signal<engine::Node*> upgrade_requested;
};

class UISoundManagerTest : public ::testing::Test {
protected:
    // The service is added before the scene, so controls made by the tests reach it as later
    // arrivals. The lambda reads now_ms at each call, so changing the field moves the service's
    // clock.
    UISoundManagerTest() : sounds(tree.root().add_child<UISoundManager>(content, &server, [this] { return now_ms; })) {
        tree.set_current_scene(std::make_unique<engine::Node>("Title"));
    }

    // A cue without a player has not been played, which counts as 0. The number is of voices held,
    // and it stops at 4, so it equals the number of plays only up to there.
    int plays_of(std::string_view cue) const {
        const engine::AudioPlayer* p = sounds.cue_player(cue);
        return p ? p->voice_count() : 0;
    }
    static engine::BaseButton& button_on(engine::Node& parent, const std::string& name) {
        return parent.add_child<engine::BaseButton>(name);
    }

    // The fields up to tree are handed to the service or own it, so they must be declared before
    // the sounds reference that the constructor binds.
    std::int64_t now_ms = 1000;
    engine::AudioServer server{game::bus_layout()};
    engine::Content content;
    engine::SceneTree tree;
    UISoundManager& sounds;
};

TEST(UISoundManagerTable, EveryRowIsSoundAndKeysAreUnique) {
    std::set<std::string_view> keys;
    for (const auto& c : UISoundManager::CUES) {
        // Inserting a key already in the set reports false, which is how a duplicate row is
        // caught.
        EXPECT_TRUE(keys.insert(c.key).second) << c.key;
        EXPECT_GE(c.takes, 1) << c.key;
        EXPECT_LE(c.takes, 3) << c.key;
        EXPECT_TRUE(c.folder == "ui" || c.folder == "combat" || c.folder == "events") << c.key;
    }
    // Take numbers start at 1 and the path has no file extension.
    EXPECT_EQ(UISoundManager::take_path(*UISoundManager::find_cue("gold_gain"), 3), "assets/audio/events/gold_gain_3");
    EXPECT_EQ(UISoundManager::find_cue("nope"), nullptr);
}

TEST_F(UISoundManagerTest, RepeatGuardHoldsEachCueFor35Milliseconds) {
    struct Case {
        std::int64_t gap_ms;
        int plays;
    };
    int k = 0;
    // The edge lies between 34 and 35: a repeat after 34 ms is refused, one after exactly 35 ms
    // plays.
    for (const Case c : {Case{20, 1}, Case{34, 1}, Case{35, 2}, Case{200, 2}}) {
        // Each case takes the next cue from the table, so neither the guard nor the voice count
        // carries over from the case before.
        const std::string cue = std::string(UISoundManager::CUES[static_cast<std::size_t>(k++)].key);
        SCOPED_TRACE(cue + " after " + std::to_string(c.gap_ms) + " ms");
        EXPECT_TRUE(sounds.play(cue));
        now_ms += c.gap_ms;
        // The result is ignored on purpose: the voice count below shows whether the repeat
        // sounded.
        sounds.play(cue);
        EXPECT_EQ(plays_of(cue), c.plays);
    }
    // The clock does not move between these two calls, so the guard has to be kept per cue and not
    // for the service as a whole.
    EXPECT_TRUE(sounds.play("hit_arrow"));
    EXPECT_TRUE(sounds.play("hit_cannon")) << "two cues at the same moment both sound";
}

TEST_F(UISoundManagerTest, TakesPlayInTurnAndAFifthPlayCutsTheOldest) {
    std::vector<std::string> heard;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(sounds.play("hit_frost"));
        // Read straight after each play, because the next one puts another take on the same
        // player.
        heard.push_back(sounds.cue_player("hit_frost")->stream()->path());
        // Steps past the 35 ms guard; with a shorter step the next play would be refused.
        now_ms += 40;
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"assets/audio/combat/hit_frost_1", "assets/audio/combat/hit_frost_2",
                                               "assets/audio/combat/hit_frost_3", "assets/audio/combat/hit_frost_1",
                                               "assets/audio/combat/hit_frost_2"}));
    const engine::AudioPlayer& p = *sounds.cue_player("hit_frost");
    // Five plays leave four voices, since the fifth replaces the oldest.
    EXPECT_EQ(p.voice_count(), 4);
    EXPECT_EQ(p.name(), "Cue_hit_frost");
    EXPECT_EQ(p.bus(), "SFX");
    EXPECT_DOUBLE_EQ(p.volume_db(), -10.0);
}

TEST_F(UISoundManagerTest, UnknownKeysAndMissingTakesPlayTheFallbackAtZeroDecibels) {
    ASSERT_TRUE(sounds.play("no_such_cue"));
    // The player is kept under the key that was asked for, not under the fallback's own name.
    const engine::AudioPlayer* p = sounds.cue_player("no_such_cue");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->stream()->path(), UISoundManager::FALLBACK_SOUND);
    EXPECT_DOUBLE_EQ(p->volume_db(), 0.0);

    // Only the fallback is packaged here.
    test_support::TempDir tmp;
    const auto from = content.resolve(UISoundManager::FALLBACK_SOUND);
    ASSERT_TRUE(from);
    std::filesystem::create_directories(tmp.path() / "assets/audio/ui");
    // Copied to the name it was resolved under, so the bare content finds the fallback at the same
    // place while the coin takes are absent.
    std::filesystem::copy_file(from->file, tmp.path() / from->name);
    engine::Content bare(tmp.path(), tmp.path() / "none");
    // A second service on the same tree keeps its own players, so what the fixture's service has
    // played does not count here.
    auto& lone = tree.root().add_child<UISoundManager>(bare, &server, [this] { return now_ms; });
    ASSERT_TRUE(lone.play("coin"));
    EXPECT_EQ(lone.cue_player("coin")->stream()->path(), UISoundManager::FALLBACK_SOUND);
    EXPECT_DOUBLE_EQ(lone.cue_player("coin")->volume_db(), 0.0);
    EXPECT_EQ(lone.cue_player("wood"), nullptr) << "nothing is made before first use";
}

TEST_F(UISoundManagerTest, CueForTakesTheTagThenTheGroupThenTheScreenFamily) {
    engine::Node node("Plain");
    EXPECT_EQ(sounds.cue_for(&node), "parchment");
    EXPECT_EQ(sounds.cue_for(nullptr), "parchment");
    // Neither the tag nor the first group names a cue in the table, so both are passed over. Of
    // the two groups that do, coin is expected, the one joined first.
    node.set_meta("sfx", "not_a_cue");
    node.add_to_group("sfx_not_a_cue_either");
    node.add_to_group("sfx_coin");
    node.add_to_group("sfx_wood");
    EXPECT_EQ(sounds.cue_for(&node), "coin");
    // A known tag beats the groups, which are all still in place.
    node.set_meta("sfx", "iron");
    EXPECT_EQ(sounds.cue_for(&node), "iron");
    node.set_meta("sfx", 7);
    EXPECT_EQ(sounds.cue_for(&node), "coin") << "a tag that is no text is no tag";
}

TEST_F(UISoundManagerTest, AScreenFamilyEndsWithItsScreen) {
    engine::Node& shop = tree.set_current_scene(std::make_unique<engine::Node>("Shop"));
    auto& buy = button_on(shop, "Buy");
    auto& back = button_on(shop, "Back");
    back.set_meta("sfx", "parchment");
    // Set after the scene was changed, because the family lasts only as long as the current
    // screen.
    sounds.set_screen_family("coin");
    buy.pressed.emit();
    back.pressed.emit();
    EXPECT_EQ(plays_of("coin"), 1);
    EXPECT_EQ(plays_of("parchment"), 1) << "a node's own cue wins over the family";

    // Moves past the guard; otherwise the second parchment would be refused and the count would
    // say nothing about the family.
    now_ms += 100;
    engine::Node& map = tree.set_current_scene(std::make_unique<engine::Node>("Map"));
    button_on(map, "Stage").pressed.emit();
    EXPECT_EQ(plays_of("parchment"), 2);
    EXPECT_EQ(plays_of("coin"), 1);

    // An unknown family is not taken up, so the default cue stays.
    sounds.set_screen_family("not_a_cue");
    EXPECT_EQ(sounds.cue_for(&map), "parchment");
}

TEST_F(UISoundManagerTest, ControlsClickByThemselvesAndAreHookedOnce) {
    // Present before the service.
    engine::SceneTree other;
    // This button is in the tree before the service, so it clicks only if the service also looks
    // through what is already there.
    auto& early = other.root().add_child<engine::BaseButton>("Early");
    auto& watcher = other.root().add_child<UISoundManager>(content, &server, [this] { return now_ms; });
    early.pressed.emit();
    EXPECT_EQ(watcher.cue_player("parchment")->voice_count(), 1);

    engine::Node& screen = *tree.current_scene();
    auto& box = screen.add_child<engine::Node>("Box");
    // Sits one level below the screen: controls must be hooked at any depth, not only as direct
    // children.
    auto& later = box.add_child<engine::BaseButton>("Later");
    later.set_meta("sfx", "wood");
    auto& moved = screen.add_child<engine::BaseButton>("Moved");
    EXPECT_EQ(moved.pressed.connection_count(), 1u);
    // Each move takes the button out of its parent and into another, which can announce it to the
    // service again. A second hook would show as a second connection.
    moved.reparent(box);
    moved.reparent(screen);
    EXPECT_EQ(moved.pressed.connection_count(), 1u) << "seen three times, hooked once";
    later.pressed.emit();
    EXPECT_EQ(plays_of("wood"), 1);

    // The events are emitted directly on the controls' signals, so this part needs no layout and
    // no pointer position.
    const auto press = engine::GuiEvent::mouse_button({4, 4}, engine::GuiMouseButton::Left, true);
    const auto release = engine::GuiEvent::mouse_button({4, 4}, engine::GuiMouseButton::Left, false);
    auto& slider = screen.add_child<engine::HSlider>("Volume");
    slider.set_meta("sfx", "stone_light");
    slider.gui_event_received.emit(release);
    EXPECT_EQ(plays_of("stone_light"), 0);
    slider.gui_event_received.emit(press);
    EXPECT_EQ(plays_of("stone_light"), 1);
    auto& locked = screen.add_child<engine::HSlider>("Locked");
    locked.set_meta("sfx", "stone_heavy");
    // Changed after the slider was hooked, so whether it is editable has to be asked at the moment
    // of the press.
    locked.set_editable(false);
    locked.gui_event_received.emit(press);
    EXPECT_EQ(plays_of("stone_heavy"), 0) << "a slider that is not editable stays silent";
    auto& name = screen.add_child<engine::LineEdit>("Name");
    name.set_meta("sfx", "cloth");
    auto touch = press;
    // A press that came from touch has to click just like one from the mouse.
    touch.from_touch = true;
    name.gui_event_received.emit(touch);
    EXPECT_EQ(plays_of("cloth"), 1);
    auto& message = screen.add_child<engine::TextEdit>("Message");
    message.set_meta("sfx", "iron");
    message.gui_event_received.emit(release);
    EXPECT_EQ(plays_of("iron"), 0);
    message.gui_event_received.emit(press);
    EXPECT_EQ(plays_of("iron"), 1) << "the many-line field clicks like the one-line one";
}

TEST_F(UISoundManagerTest, WatchedEventsPlayTheSubjectsOwnCue) {
    engine::Node& screen = *tree.current_scene();
    auto& frost_tower = screen.add_child<engine::Node>("FrostTower");
    frost_tower.set_meta("sfx", "crystal");
    auto& card = screen.add_child<FakeCard>();
    card.set_meta("sfx", "cloth");
    // The subject travels as the signal's argument, which is how the service can look up the
    // tower's tag instead of the card's.
    card.sell_requested.emit(&frost_tower);
    EXPECT_EQ(plays_of("crystal"), 1) << "the tower's own cue, not the card's";
    EXPECT_EQ(plays_of("cloth"), 0);
    card.upgrade_requested.emit(nullptr);
    EXPECT_EQ(plays_of("cloth"), 1) << "without a subject, the card's cue";
}

TEST_F(UISoundManagerTest, MenuChoicesTabClicksAndVerticalSlidersClickWithTheirOwnCue) {
    auto& gui = tree.root().add_child<engine::Gui>();
    gui.set_viewport_size({800, 600});
    // set_current_scene hands back a plain Node reference; the cast is valid because the object
    // made here is a Control.
    auto& screen = static_cast<engine::Control&>(tree.set_current_scene(std::make_unique<engine::Control>("Shop")));
    screen.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    screen.set_mouse_filter(engine::MouseFilter::Ignore);
    // Runs one frame with no time passing, so the new scene is in place before it is used. The
    // sound clock is separate and stays where it is.
    tree.step(0.0);

    auto& menu = screen.add_child<engine::PopupMenu>("Difficulty");
    menu.set_meta("sfx", "wood");
    for (const char* item : {"Easy", "Normal", "Hard"}) menu.add_item(item);
    menu.set_item_disabled(2, true);
    menu.popup({{100, 100}, {0, 0}});
    // Item rectangles are relative to the menu, so its position is added to get a point in the
    // window.
    test_support::click(gui, menu.item_rect(2).center() + menu.global_position());
    EXPECT_EQ(plays_of("wood"), 0) << "a disabled item chooses nothing";
    test_support::click(gui, menu.item_rect(1).center() + menu.global_position());
    EXPECT_EQ(plays_of("wood"), 1);
    EXPECT_FALSE(menu.is_open());
    now_ms += 100;
    menu.popup({{100, 100}, {0, 0}});
    test_support::tap_key(gui, SDLK_DOWN);
    test_support::tap_key(gui, SDLK_RETURN);
    EXPECT_EQ(plays_of("wood"), 2) << "a choice by keys clicks too";

    auto& tabs = screen.add_child<engine::TabContainer>("Goods");
    tabs.set_rect({0, 300, 600, 200});
    tabs.add_child<engine::Control>("Potions");
    tabs.add_child<engine::Control>("Bombs");
    // The tag goes on the inner tab bar, since that is the control whose clicks are heard.
    tabs.tab_bar().set_meta("sfx", "cloth");
    // A frame has to pass before the tab rectangles are read, so that the bar has been laid out
    // with its new tabs.
    tree.step(0.0);
    const engine::TabBar& bar = tabs.tab_bar();
    test_support::click(gui, bar.global_position() + bar.tab_rect(1).center());
    EXPECT_EQ(tabs.current_tab(), 1);
    EXPECT_EQ(plays_of("cloth"), 1);
    now_ms += 100;
    test_support::click(gui, bar.global_position() + bar.tab_rect(1).center());
    // The current tab does not change on this click, so the sound must follow the click itself and
    // not a change of tab.
    EXPECT_EQ(plays_of("cloth"), 2) << "clicking the shown tab clicks as well";

    // Without a tag of its own, a tab bar takes the screen's family.
    sounds.set_screen_family("coin");
    auto& plain = screen.add_child<engine::TabContainer>("Pages");
    plain.set_rect({0, 520, 600, 80});
    plain.add_child<engine::Control>("One");
    plain.add_child<engine::Control>("Two");
    tree.step(0.0);
    // Neither the bar nor its container has a tag, so the family set above decides. It is still in
    // force because the screen has not changed.
    test_support::click(gui, plain.tab_bar().global_position() + plain.tab_bar().tab_rect(1).center());
    EXPECT_EQ(plays_of("coin"), 1);

    // The vertical slider clicks like the horizontal one.
    auto& tall = screen.add_child<engine::VSlider>("Tall");
    tall.set_meta("sfx", "earth");
    tall.gui_event_received.emit(engine::GuiEvent::mouse_button({4, 4}, engine::GuiMouseButton::Left, true));
    EXPECT_EQ(plays_of("earth"), 1);
}

}  // namespace

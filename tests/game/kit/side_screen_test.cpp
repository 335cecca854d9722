// Side screens driven by real input: key events and back requests pushed into a tree with
// the input router, the interface and the back router, stepped frame by frame.
#include "game/kit/side_screen.h"

#include <gtest/gtest.h>

#include "engine/core/canvas_item.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/line_edit.h"
#include "game/kit/escape_back.h"
#include "game/kit/system_back.h"
#include "game/support/screen_doubles.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr const char* TITLE_GROUP = "title_screen";

// A screen that also opens on its own, with its own way back (to its return screen); it
// builds its interface, the Esc handler among it, as it gets ready.
struct SettingsScreen : engine::Control {
    // The log is held by reference and belongs to the fixture, so a screen must not write to it
    // after the fixture has gone.
    explicit SettingsScreen(std::vector<std::string>& l, std::string name = "Settings")
        : engine::Control(std::move(name)), log(l) {}
    void on_ready() override {
        // This line differs from the "closed" line the fixture logs, so a request that slips past
        // the side screen to the content's own handler is visible in the log.
        add_child<EscapeBack>().back = [this] { log.push_back(name() + " went to its return screen"); };
        field = &add_child<engine::LineEdit>("Name");
        field->set_rect({100, 100, 400, 50});
        video = &add_child<engine::Button>("Video", "VideoButton");
        video->set_rect({100, 300, 200, 60});
    }
    std::vector<std::string>& log;
    engine::LineEdit* field = nullptr;
    engine::Button* video = nullptr;
};

// Puts side screens over a title scene whose one button serves as the opener. Button presses, ways
// back and closings all append to one shared log, so comparing the whole log shows what happened,
// in which order, and that nothing else was recorded.
class SideScreenTest : public ::testing::Test {
public:
    SideScreenTest() {
        auto& router = tree.root().add_child<engine::InputRouter>();
        gui.attach_input_router(&router);
        gui.set_viewport_size({1920, 1080});
        // The predicate tells the back router which scene is the title. It works together with the
        // group added below: without that membership the last back request of the first test would
        // have no title screen to quit from.
        tree.root().add_child<SystemBack>([](const engine::Node& s) { return s.is_in_group(TITLE_GROUP); });
        title = &dynamic_cast<engine::Control&>(tree.set_current_scene(std::make_unique<engine::Control>("Title")));
        title->add_to_group(TITLE_GROUP);
        title->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        settings_button = &title->add_child<engine::Button>("Settings", "SettingsButton");
        settings_button->set_rect({800, 500, 300, 80});
        settings_button->pressed.connect([this] { log.push_back("settings button pressed"); });
    }

    // Opens a settings screen and steps one frame so that it is ready and laid out. The host is
    // the control to hide meanwhile, or null to hide nothing. The raw pointer put in made is taken
    // before ownership moves into the side screen, so it may be used only while that screen is
    // open.
    SideScreen& open_settings(engine::Control& opener, engine::Control* host, SettingsScreen** made = nullptr) {
        auto content = std::make_unique<SettingsScreen>(log);
        if (made) *made = content.get();
        SideScreen* side = open_side_screen(std::move(content), opener, host);
        EXPECT_NE(side, nullptr);
        // Connected here so that each closing leaves one line. The name is read from the content
        // at that moment, which means the content must still exist when the signal fires.
        side->closed.connect([this, side] { log.push_back(side->content().name() + " closed"); });
        tree.step(FRAME);
        return *side;
    }
    // Press and release are both queued before the step, so one frame handles the whole keystroke.
    void key(std::int32_t code, engine::KeyModifiers mods = {}) {
        tree.push_input(std::make_unique<engine::KeyEvent>(code, true, mods));
        tree.push_input(std::make_unique<engine::KeyEvent>(code, false, mods));
        tree.step(FRAME);
    }
    void back_gesture() {
        tree.push_input(std::make_unique<engine::BackRequestEvent>());
        tree.step(FRAME);
    }
    void click(engine::Vec2 at) {
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
        tree.step(FRAME);
    }
    // Counts the layers directly under the root by name. Zero after a closing means the layer has
    // left the root, not just been hidden.
    std::size_t side_layers() {
        std::size_t n = 0;
        for (const auto& c : tree.root().children()) n += c->name() == SideScreen::LAYER_NAME;
        return n;
    }

    engine::SceneTree tree;
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    engine::Control* title = nullptr;
    engine::Button* settings_button = nullptr;
    std::vector<std::string> log;
};

TEST_F(SideScreenTest, EveryBackRequestClosesItShowsTheCallerAndGivesTheOpenerTheFocus) {
    struct Case {
        const char* name;
        std::function<void(SideScreenTest&, SideScreen&, SettingsScreen&)> back;
    } cases[] = {
        {"Esc", [](auto& t, auto&, auto&) { t.key(SDLK_ESCAPE); }},
        {"the system back request", [](auto& t, auto&, auto&) { t.back_gesture(); }},
        {"Esc typed in a text field of the side screen",
         [](auto& t, auto&, SettingsScreen& s) {
             // With the focus in the text field, Esc is a key typed into that field, and it must
             // still get through to close the screen.
             s.field->grab_focus();
             t.key(SDLK_ESCAPE);
         }},
        {"a holder's back chain",
         [](auto& t, SideScreen& side, auto&) {
             // Called through the interface, as a holder would that knows no more than
             // RequestsBack.
             static_cast<RequestsBack&>(side).request_back();
             t.tree.step(FRAME);
         }},
    };
    // All the cases share one tree, so anything a closing leaves behind, such as a layer or a
    // hidden title, would upset the next round.
    for (const Case& c : cases) {
        log.clear();
        // The opener needs the focus beforehand; the checks then show it losing the focus while
        // the side screen is open and getting it back afterwards.
        settings_button->grab_focus();
        SettingsScreen* settings = nullptr;
        SideScreen& side = open_settings(*settings_button, title, &settings);
        EXPECT_FALSE(title->visible()) << c.name << ": the caller hides";
        EXPECT_TRUE(side.is_visible_in_tree()) << c.name;
        EXPECT_EQ(side.canvas_layer()->layer(), SideScreen::LAYER) << c.name;
        EXPECT_NE(gui.focus_owner(), settings_button) << c.name;

        c.back(*this, side, *settings);
        EXPECT_EQ(log, std::vector<std::string>{"Settings closed"})
            << c.name << ": the side screen takes the request, not the screen's own way back";
        EXPECT_EQ(side_layers(), 0u) << c.name;
        EXPECT_TRUE(title->visible()) << c.name;
        EXPECT_EQ(gui.focus_owner(), settings_button) << c.name;
        EXPECT_FALSE(tree.quit_requested()) << c.name;
    }
    // The same gesture that closed a side screen above now reaches the title, which shows that the
    // open side screen was what kept the game from quitting.
    back_gesture();
    EXPECT_TRUE(tree.quit_requested()) << "with nothing beside it, the title screen quits";
}

TEST_F(SideScreenTest, EscWithAModifierOrWithTheDeveloperMenuOpenLeavesItOpen) {
    auto& dev = tree.root().add_child<test_support::FakeDevMenu>();
    SideScreen& side = open_settings(*settings_button, title);
    // The plain reference dangles once the side screen has gone, so the end of its life is checked
    // through this one, which turns false.
    engine::NodeRef<SideScreen> ref(&side);
    // The developer menu is still closed here, so the modifier alone has to keep this Esc from
    // closing anything. The next Esc has no modifier and is held off by the open menu.
    key(SDLK_ESCAPE, {.shift = true});
    dev.open = true;
    key(SDLK_ESCAPE);
    EXPECT_TRUE(side.is_open());
    back_gesture();
    EXPECT_FALSE(dev.open) << "the system back request only closes the developer menu";
    EXPECT_TRUE(side.is_open());
    back_gesture();
    EXPECT_FALSE(ref) << "closed and gone";
    EXPECT_EQ(log, std::vector<std::string>{"Settings closed"});
}

// Video settings opened beside the settings: the one on top takes each request in turn.
TEST_F(SideScreenTest, ASideScreenOpenedFromASideScreenClosesFirst) {
    SettingsScreen* settings = nullptr;
    SideScreen& outer = open_settings(*settings_button, title, &settings);
    auto video = std::make_unique<SettingsScreen>(log, "VideoSettings");
    // The outer side screen is the host and a button inside it the opener. Closing the inner one
    // therefore has to show the outer again and focus that button, just as closing the outer does
    // for the title and its own button.
    SideScreen* inner = open_side_screen(std::move(video), *settings->video, &outer);
    ASSERT_NE(inner, nullptr);
    inner->closed.connect([this] { log.push_back("VideoSettings closed"); });
    tree.step(FRAME);
    EXPECT_FALSE(outer.visible());

    back_gesture();
    EXPECT_EQ(log, std::vector<std::string>{"VideoSettings closed"});
    EXPECT_TRUE(outer.is_visible_in_tree());
    // The settings pointer is still good because the outer screen is open; after the next Esc it
    // is not used again.
    EXPECT_EQ(gui.focus_owner(), settings->video);
    key(SDLK_ESCAPE);
    EXPECT_EQ(log, (std::vector<std::string>{"VideoSettings closed", "Settings closed"}));
    EXPECT_EQ(gui.focus_owner(), settings_button);
    EXPECT_FALSE(tree.quit_requested());
}

// The settings over the paused battle: the battle stays in sight and keeps its own back
// chain, which hears nothing until the side screen has closed.
TEST_F(SideScreenTest, OverAPausedBattleItTakesTheBackRequestsAndThePressesUntilItCloses) {
    auto& battle = dynamic_cast<test_support::RequestBackScreen&>(
        tree.set_current_scene(std::make_unique<test_support::RequestBackScreen>(log, "Battle")));
    battle.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The battle fills the viewport but takes no mouse input itself, so a click that misses the
    // wave button was not swallowed here.
    battle.set_mouse_filter(engine::MouseFilter::Ignore);
    auto& hud = battle.add_child<engine::CanvasLayer>(1, "HUD");
    auto& wave = hud.add_child<engine::Button>("Start Wave", "StartWaveButton");
    wave.set_rect({1600, 950, 240, 84});
    wave.pressed.connect([this] { log.push_back("wave started"); });
    auto& pause_menu = battle.add_child<engine::Control>("BattleMenu");
    auto& opener = pause_menu.add_child<engine::Button>("Settings", "SettingsButton");
    opener.set_rect({800, 500, 300, 80});
    tree.step(FRAME);

    opener.grab_focus();
    // From here the tree is stepped while paused, so the side screen has to hear Esc and close
    // during a pause. The hold lasts until the closed handler releases it.
    engine::PauseHold hold = tree.hold_pause();
    SideScreen& side = open_settings(opener, &pause_menu);
    // Captures two locals by reference, which works because the closing happens before this test
    // returns.
    side.closed.connect([&hold, &pause_menu] {
        hold.release();
        pause_menu.show();
    });
    EXPECT_GT(side.canvas_layer()->layer(), hud.layer()) << "drawn above the battle's HUD";
    // The wave button spans 1600 to 1840 by 950 to 1034, so without the side screen this click
    // would land on it.
    click({1700, 990});
    // Space would press a focused button, so this also shows that the focus has left the opener.
    key(SDLK_SPACE);
    EXPECT_EQ(log, std::vector<std::string>{}) << "nothing under the side screen takes a press or a key";

    key(SDLK_ESCAPE);
    EXPECT_EQ(log, std::vector<std::string>{"Settings closed"});
    EXPECT_FALSE(tree.paused());
    EXPECT_TRUE(pause_menu.visible());
    EXPECT_EQ(gui.focus_owner(), &opener);
    back_gesture();
    EXPECT_EQ(log, (std::vector<std::string>{"Settings closed", "Battle.request_back"}))
        << "once it is closed the battle's own back chain hears the request again";
}

TEST_F(SideScreenTest, TheOpenerCannotBePressedAgainFromUnderIt) {
    settings_button->grab_focus();
    open_settings(*settings_button, nullptr);  // nothing hidden: the opener stays in sight
    // The opener is still visible, so a focus left on it would let Return or Space press it again.
    EXPECT_EQ(gui.focus_owner(), nullptr);
    key(SDLK_RETURN);
    key(SDLK_SPACE);
    // Inside the opener, which spans 800 to 1100 by 500 to 580.
    click({900, 540});
    EXPECT_EQ(log, std::vector<std::string>{});
    // One layer: the keys and the click neither closed the side screen nor opened another.
    EXPECT_EQ(side_layers(), 1u);
}

TEST_F(SideScreenTest, ItGoesWithTheScreenItWasOpenedFrom) {
    // The next screen opens a side screen of its own as it gets ready; that one stays.
    struct Camp : engine::Control {
        explicit Camp(std::vector<std::string>& l) : engine::Control("Camp"), log(l) {}
        void on_ready() override {
            auto& tip_button = add_child<engine::Button>("Tip", "TipButton");
            // Opened while the scene change is still under way, so the clean-up has to tell side
            // screens apart by the screen they came from. Closing every layer under the root would
            // take this one too.
            auto* side = open_side_screen(std::make_unique<engine::Control>("Notice"), tip_button);
            if (side) side->closed.connect([this] { log.push_back("Notice closed"); });
        }
        std::vector<std::string>& log;
    };
    SideScreen& side = open_settings(*settings_button, title);
    engine::NodeRef<SideScreen> ref(&side);
    tree.change_scene([this] { return std::make_unique<Camp>(log); });
    tree.step(FRAME);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log, std::vector<std::string>{"Settings closed"});
    EXPECT_EQ(side_layers(), 1u) << "the camp's own side screen stays";
    // The notice is not just a leftover layer: it still answers a back request and reports its
    // closing.
    back_gesture();
    EXPECT_EQ(log, (std::vector<std::string>{"Settings closed", "Notice closed"}));
    EXPECT_EQ(side_layers(), 0u);
}

TEST(SideScreenOpenTest, AnOpenerOutsideATreeOpensNothing) {
    // Built with a text but no node name and never added to a tree, so there is no root to hang a
    // layer on. The warning calls it 'Button', not by its text.
    engine::Button loose("Settings");
    engine::log::Capture log;
    EXPECT_EQ(open_side_screen(std::make_unique<engine::Control>("Settings"), loose), nullptr);
    EXPECT_TRUE(log.contains("SideScreen: refused to open a side screen from 'Button'"));
}

}  // namespace

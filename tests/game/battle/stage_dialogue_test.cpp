// The stage briefing over a small stand-in battle: showing and its pause, typing at every
// battle speed, turning pages by button and keys, key repeats, the voice, and the layout
// on wide and tall screens. Input goes through the router and the interface as in the game.
#include "game/battle/stage_dialogue.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/runtime_context.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/text_measure.h"
#include "game/app/app_runner.h"
#include "game/app/runtime_setup.h"
#include "game/battle/briefing_pages.h"

using namespace game;
using engine::Vec2;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Hears the keys nobody took, also while the game is paused (as the pause menu would).
struct KeyWitness : engine::Node {
    // Without the Always mode this node would get no input while the briefing pauses the tree, and
    // its count would stay at zero whatever leaked through.
    explicit KeyWitness(int& count) : engine::Node("KeyWitness"), count_(count) {
        set_process_mode(engine::ProcessMode::Always);
    }
    // Only presses count, not releases. A repeat arrives with pressed set as well, so a leaked
    // repeat raises the count just as a first press would.
    void unhandled_input(engine::InputEvent& ev) override {
        if (const auto* k = ev.as<engine::KeyEvent>(); k && k->pressed) ++count_;
    }
    int& count_;
};

// What the briefing sees of a battle: a field with a button on its HUD layer and a node
// that counts the keys nobody took.
struct FakeBattle : engine::Node2D {
    FakeBattle() : engine::Node2D("FakeBattle") {}
    // The button covers x 60 to 260 and y 60 to 140, so a click at {160, 100} lands on its centre.
    // It sits on canvas layer 1, and the briefing's layer has to cover it.
    void on_ready() override {
        auto& hud = add_child<engine::CanvasLayer>(1, "HudLayer");
        auto& b = hud.add_child<engine::Button>("Build", "BuildButton");
        b.set_rect({60, 60, 200, 80});
        b.pressed.connect([this] { ++build_presses; });
        add_child<KeyWitness>(stray_keys);
    }
    int build_presses = 0;
    int stray_keys = 0;
};

class StageDialogueTest : public ::testing::Test {
protected:
    // The gui reference comes from the stages added to the tree, so the tree must be declared
    // before it. The audio server is declared before the tree because the context points to it.
    // The other context entries are null: there is no content here, so no portrait picture is
    // loaded either.
    StageDialogueTest() : gui(add_input_stages(tree, {1920, 1080})) {
        tree.set_context(engine::RuntimeContext{nullptr, &server, nullptr, nullptr});
        battle = &dynamic_cast<FakeBattle&>(tree.set_current_scene(std::make_unique<FakeBattle>()));
    }

    // Makes, sets up and adds a briefing as the battle's opener does; null when it went at once.
    StageDialogue* open(int stage, StageDialogue::VoiceSource voices = {}) {
        // The pause is decided when the node joins the battle, so the pages and the voice source
        // must be set before add_child_node. The raw pointer can be read right after this call
        // even when nothing shows. After the next step, ask ref first, because a briefing that
        // cannot show is removed by then.
        auto made = std::make_unique<StageDialogue>();
        made->setup(stage);
        if (voices) made->set_voice_source(std::move(voices));
        StageDialogue* d = made.get();
        battle->add_child_node(std::move(made));
        ref = engine::NodeRef<StageDialogue>(d);
        return d;
    }
    // Rounding the frame count avoids losing a frame to floating point: 0.5 s gives 30 steps and
    // 1.0 s gives 60.
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / FRAME)); i < n; ++i) tree.step(FRAME);
    }
    // With echo set the press is marked as a key repeat. With release off the key stays down after
    // the call, so a test can send repeats and then the release itself.
    void key(std::int32_t code, bool echo = false, bool release = true) {
        tree.push_input(std::make_unique<engine::KeyEvent>(code, true, engine::KeyModifiers{}, echo));
        if (release) tree.push_input(std::make_unique<engine::KeyEvent>(code, false));
        tree.step(FRAME);
    }
    void click(Vec2 at) {
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
        tree.step(FRAME);
    }
    // Goes through the global transform, so the point stays right when the content is scaled or
    // shifted to fit the screen.
    static Vec2 centre_of(const engine::Control& c) { return c.global_transform().xform(c.size() / 2.0); }
    // The visible count is in characters while the text is UTF-8 bytes, so the cut goes through
    // utf8::prefix. A plain substr could split an arrow or a dash.
    std::string body_shown() const {
        const engine::Label& body = *ref.get()->body();
        return std::string(engine::utf8::prefix(body.text(), static_cast<std::size_t>(body.visible_characters())));
    }

    engine::AudioServer server{bus_layout()};
    engine::SceneTree tree;
    engine::Gui& gui;
    FakeBattle* battle = nullptr;
    engine::NodeRef<StageDialogue> ref;
};

TEST_F(StageDialogueTest, SetupAloneOnlyReadsThePages) {
    // This briefing is never added to the tree. It shows that setup alone fills the public fields
    // and takes no pause, so a caller can look at the pages and throw the object away.
    StageDialogue d;
    d.setup(36);
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.pages, briefing_pages(36));
    EXPECT_EQ(d.speaker_name, "Dorian Ashseal");
    EXPECT_EQ(d.role_line, "WARDEN OF THE SEALED GATE  /  HELLSCAR");
    EXPECT_EQ(d.portrait, "assets/characters/companions/dorian_ashseal");
    EXPECT_FALSE(d.owns_pause());
    EXPECT_EQ(d.content(), nullptr) << "nothing is built for a briefing that never shows";
    // A second setup on the same object replaces the speaker and the role line of the first.
    d.setup(2);
    EXPECT_EQ(d.speaker_name, "Rowan Thorn");
    EXPECT_EQ(d.role_line, "WARDEN OF GRIMWOOD  /  BATTLE PAUSED");
    EXPECT_EQ(d.body_font_size, 32);
    EXPECT_FALSE(tree.paused());
}

TEST_F(StageDialogueTest, ItOpensAsTheStageScreenOpensIt) {
    // As the stage screen opens it: make, set up, keep only with pages, add, then read the pause.
    for (int stage : {7, 16}) {
        auto made = std::make_unique<StageDialogue>();
        made->setup(stage);
        EXPECT_EQ(made->has_pages(), stage == 16) << stage;
        if (!made->has_pages()) continue;
        auto& briefing = dynamic_cast<StageDialogue&>(battle->add_child_node(std::move(made)));
        EXPECT_TRUE(briefing.owns_pause());
        EXPECT_EQ(battle->find_node("StageDialogue", false), &briefing);
        // Dismissing gives the pause back at once, without waiting for a frame. The node itself is
        // still there, so closing() can be read on the next line.
        briefing.dismiss();
        EXPECT_TRUE(briefing.closing());
        EXPECT_FALSE(briefing.owns_pause());
        EXPECT_FALSE(tree.paused());
    }
}

TEST_F(StageDialogueTest, ShowingTakesThePauseOnlyWhenItCanShow) {
    struct Case {
        const char* name;
        int stage;
        bool paused_before;
        bool shows;
    } cases[] = {
        {"a lesson stage", 1, false, true},
        {"a companion stage", 46, false, true},
        {"a stage with nothing to say", 7, false, false},
        {"a game paused by someone else", 1, true, false},
    };
    for (const Case& c : cases) {
        // An empty hold pauses nothing. A real one lasts until the end of this loop pass, so the
        // checks below still see the other owner's pause after the briefing has gone, and the next
        // case starts unpaused.
        engine::PauseHold hold = c.paused_before ? tree.hold_pause() : engine::PauseHold();
        StageDialogue* d = open(c.stage);
        // The opener reads owns_pause() before a frame has run, so the answer must already be
        // right here.
        EXPECT_EQ(d->owns_pause(), c.shows) << c.name << ": read right after it joined";
        EXPECT_EQ(tree.paused(), c.paused_before || c.shows) << c.name;
        tree.step(FRAME);
        EXPECT_EQ(ref.get() != nullptr, c.shows) << c.name << ": it goes at once when it cannot show";
        if (c.shows) {
            EXPECT_EQ(d->name(), "StageDialogue");
            ASSERT_NE(d->view_layer(), nullptr);
            EXPECT_EQ(d->view_layer()->layer(), StageDialogue::LAYER);
            key(SDLK_ESCAPE);
        }
        tree.step(FRAME);
        EXPECT_EQ(tree.paused(), c.paused_before) << c.name << ": only its own pause is lifted";
        EXPECT_EQ(ref.get(), nullptr) << c.name;
    }
}

TEST_F(StageDialogueTest, TypesAtTheSameRealPaceAtEveryBattleSpeed) {
    // Speed 0.0 stands for a battle whose game time does not move at all. Typing must go on even
    // then, so it has to count real time.
    for (double speed : {1.0, 2.0, 3.0, 0.0}) {
        tree.set_time_scale(speed);
        StageDialogue* d = open(1);
        tree.step(FRAME);  // the first frame after joining
        // The measurement starts after the first frame, so whatever typing happened while joining
        // does not count towards the second being measured.
        const double start = d->typed_chars();
        run(1.0);
        EXPECT_NEAR(d->typed_chars() - start, StageDialogue::CHARS_PER_SEC, 1.0) << "speed " << speed;
        EXPECT_EQ(d->body()->visible_characters(), static_cast<int>(std::floor(d->typed_chars())));
        EXPECT_EQ(body_shown(), d->pages[0].text.substr(0, body_shown().size()));
        // The briefing must be closed and its node removed before the next pass. If its pause were
        // still held, the next one would find the game paused and would not show.
        d->dismiss();
        tree.step(FRAME);
    }
}

TEST_F(StageDialogueTest, ContinueCompletesThePageThenTurnsIt) {
    StageDialogue* d = open(1);
    tree.step(FRAME);
    engine::Button& go_on = *d->continue_button();
    EXPECT_EQ(gui.focus_owner(), &go_on) << "the continue button has the keyboard focus";
    EXPECT_EQ(d->counter_label()->text(), "1 / 3");
    EXPECT_EQ(go_on.text(), "Continue  →");
    EXPECT_EQ(d->tip_label()->text(), d->pages[0].tip);
    // Half a second is too short to type the first page, which leaves the first press something to
    // complete.
    run(0.5);
    ASSERT_FALSE(d->page_typed());

    click(centre_of(go_on));
    EXPECT_EQ(d->page_index, 0) << "the first press only completes the text";
    EXPECT_EQ(body_shown(), d->pages[0].text);
    click(centre_of(go_on));
    EXPECT_EQ(d->page_index, 1) << "the second turns the page";
    // The click's own frame may already have typed a little of the new page, hence the tolerance
    // of one character.
    EXPECT_NEAR(d->typed_chars(), 0.0, 1.0);
    EXPECT_EQ(d->counter_label()->text(), "2 / 3");

    // The briefing accepts Return, keypad Enter and Space alike. Each goes through the same two
    // steps as the button: complete the text, then move on.
    key(SDLK_RETURN);    // complete page 2
    key(SDLK_KP_ENTER);  // to page 3
    EXPECT_EQ(d->page_index, 2);
    EXPECT_EQ(go_on.text(), "To the defenses") << "the last page shows the speaker's last caption";
    // The first Space completes page 3 and the second closes the briefing. From here only ref may
    // be read, since d points to a destroyed node.
    key(SDLK_SPACE);
    key(SDLK_SPACE);
    EXPECT_EQ(ref.get(), nullptr) << "past the last page it is gone";
    EXPECT_FALSE(tree.paused());
    EXPECT_EQ(battle->stray_keys, 0) << "the battle saw none of the briefing's keys";
}

TEST_F(StageDialogueTest, ATapWorksLikeAClick) {
    StageDialogue* d = open(3);
    tree.step(FRAME);
    const Vec2 at = centre_of(*d->continue_button());
    // Stage 3 has two pages. In each pass the first tap completes the text and the second moves
    // on: to page 1 in the first pass, and out of the briefing in the second. That is why d is not
    // touched after the loop.
    for (int page : {0, 1}) {
        tree.push_input(std::make_unique<engine::TouchEvent>(0, true, at));
        tree.push_input(std::make_unique<engine::TouchEvent>(0, false, at));
        tree.step(FRAME);
        EXPECT_EQ(d->page_index, page) << "the tap completes the text";
        EXPECT_TRUE(d->page_typed());
        tree.push_input(std::make_unique<engine::TouchEvent>(0, true, at));
        tree.push_input(std::make_unique<engine::TouchEvent>(0, false, at));
        tree.step(FRAME);
    }
    EXPECT_EQ(ref.get(), nullptr) << "the tap on the last page closed it";
    EXPECT_FALSE(tree.paused());
}

TEST_F(StageDialogueTest, ACompanionSpeaksOnePage) {
    StageDialogue* d = open(11);
    tree.step(FRAME);
    EXPECT_EQ(d->counter_label()->text(), "1 / 1");
    EXPECT_EQ(d->continue_button()->text(), "Enter Ironspine") << "its own caption from the start";
    EXPECT_EQ(d->body()->theme_font_size("font_size"), 28);
    // The first call completes the text and the second closes, since page 1 is also the last. No
    // frame runs in between or afterwards, so d is still alive for the check of closing().
    d->advance();
    d->advance();
    EXPECT_TRUE(d->closing());
    EXPECT_FALSE(tree.paused());
}

TEST_F(StageDialogueTest, HeldKeysActOnce) {
    StageDialogue* d = open(1);
    tree.step(FRAME);
    // Space held down: one press, then the key's repeats, then the release.
    key(SDLK_SPACE, false, false);
    EXPECT_TRUE(d->page_typed());
    // The page is already complete, so a single repeat taken as a press would turn it. Twenty of
    // them would run through all three pages.
    for (int i = 0; i < 20; ++i) key(SDLK_SPACE, true, false);
    EXPECT_EQ(d->page_index, 0) << "the repeats do not turn the page";
    tree.push_input(std::make_unique<engine::KeyEvent>(SDLK_SPACE, false));
    tree.step(FRAME);
    // The key is marked as a repeat without an earlier press, so only the echo flag tells it from
    // the Esc that closes the briefing.
    key(SDLK_ESCAPE, true);
    EXPECT_NE(ref.get(), nullptr) << "a repeated Esc does not close it either";
    EXPECT_EQ(battle->stray_keys, 0) << "repeats are taken too, so nothing else acts on them";
    // Keys it does not own pass on to the battle.
    key('u');
    EXPECT_EQ(battle->stray_keys, 1);
}

TEST_F(StageDialogueTest, EscAndSkipCloseItAndTheBattleRuns) {
    for (bool by_skip : {false, true}) {
        StageDialogue* d = open(1);
        int dismissed = 0;
        // The handler refers to a local counter, so the briefing has to be gone before this pass
        // ends. The step at the bottom of the loop sees to that.
        d->dismissed.connect([&] { ++dismissed; });
        tree.step(FRAME);
        if (by_skip)
            click(centre_of(*d->skip_button()));
        else
            key(SDLK_ESCAPE);
        EXPECT_EQ(dismissed, 1);
        EXPECT_FALSE(tree.paused()) << (by_skip ? "Skip" : "Esc");
        // The frame run by the click or key may already have destroyed the node, so the pointer is
        // fetched again before a second dismiss is tried.
        d = ref.get();
        if (d) d->dismiss();
        EXPECT_EQ(dismissed, 1) << "a second dismiss does nothing";
        tree.step(FRAME);
        EXPECT_EQ(ref.get(), nullptr);
    }
}

TEST_F(StageDialogueTest, TheShadeTakesEveryPressMeantForTheBattle) {
    open(2);
    tree.step(FRAME);
    // The point is the centre of the Build button. The same click is sent before and after
    // closing, so the second one proves that the first was stopped by the shade and did not simply
    // miss.
    click({160, 100});
    EXPECT_EQ(battle->build_presses, 0);
    key(SDLK_ESCAPE);
    click({160, 100});
    EXPECT_EQ(battle->build_presses, 1) << "after it closes the battle's button works again";
}

TEST_F(StageDialogueTest, LeavingTheBattleWhileItShowsLeavesTheGameUnpaused) {
    open(1);
    tree.step(FRAME);
    ASSERT_TRUE(tree.paused());
    // The change of scene is carried out during the next step. Removing the battle removes the
    // briefing with it, and the pause must end without anyone calling dismiss.
    tree.change_scene([] { return std::make_unique<engine::Node>("Camp"); });
    tree.step(FRAME);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(tree.paused());
}

TEST_F(StageDialogueTest, TheContentFadesInOverRealTime) {
    // At double speed a fade that followed game time would end too early, and one that stopped
    // with the pause would never end. Only real time satisfies both checks below.
    tree.set_time_scale(2.0);
    StageDialogue* d = open(3);
    tree.step(FRAME);
    EXPECT_LT(d->content()->modulate().a, 0.2);
    run(StageDialogue::FADE_IN_SEC);
    EXPECT_NEAR(d->content()->modulate().a, 1.0, 1e-6) << "0.3 s of real time while the game is paused";
}

TEST_F(StageDialogueTest, MutingStopsTheVoiceAndUnmutingReplaysThePage) {
    std::vector<std::string> asked;
    auto voices = [&asked](std::string_view clip) -> std::optional<engine::AudioStream> {
        // Every clip name asked for is recorded, so the test can check that opening asks for the
        // first page's clip once and for nothing else.
        asked.emplace_back(clip);
        if (clip.ends_with("_1_2")) return std::nullopt;  // a page whose clip is missing
        // The clip holds 4 x 48000 stereo frames, four seconds at 48 kHz, so it cannot run out by
        // itself during the test. When the player stops, the briefing stopped it.
        return engine::AudioStream::from_pcm(std::vector<float>(2 * 48000 * 4, 0.1f), 48000, std::string(clip));
    };
    StageDialogue* d = open(1, voices);
    tree.step(FRAME);
    engine::AudioPlayer& voice = *d->voice_player();
    ASSERT_TRUE(voice.playing());
    EXPECT_TRUE(d->voice_button()->visible());
    EXPECT_EQ(asked, std::vector<std::string>{briefing_pages(1)[0].voice});
    // Renders one second of sound, which moves the clip well past its start. Without this the
    // later check for a position under 0.1 s would also pass if the clip had merely been resumed.
    server.render_frames(48000);

    click(centre_of(*d->voice_button()));
    EXPECT_TRUE(d->muted);
    EXPECT_EQ(d->voice_button()->text(), "Voice: Off");
    EXPECT_FALSE(voice.playing()) << "muting stops the clip at once";
    click(centre_of(*d->voice_button()));
    EXPECT_EQ(d->voice_button()->text(), "Voice: On");
    ASSERT_TRUE(voice.playing());
    EXPECT_LT(voice.playback_position_sec(), 0.1) << "the page's clip starts again from its start";

    // Two advances make one page turn: the first completes the text and the second moves to page
    // 2, whose clip the source refuses.
    d->advance();
    d->advance();
    EXPECT_EQ(d->page_index, 1);
    EXPECT_FALSE(voice.playing()) << "a page whose clip is missing is silent";
    EXPECT_FALSE(d->voice_button()->visible()) << "and has no voice button to offer";
    // Muting works even while the button is hidden. The setting carries over to page 3, which has
    // a clip and yet stays silent until it is switched on again.
    d->toggle_voice();
    d->advance();
    d->advance();
    EXPECT_FALSE(voice.playing()) << "no voice while muted";
    d->toggle_voice();
    ASSERT_TRUE(voice.playing());
    EXPECT_TRUE(d->voice_button()->visible()) << "a page with its clip shows the button again";
    d->dismiss();
    EXPECT_FALSE(voice.playing()) << "closing stops the voice";
}

TEST_F(StageDialogueTest, TheContentFitsTheScreenAndTheFigureStandsOnItsBottomEdge) {
    // The fit is the smaller of width / 1920 and height / 1080, and the offset centres what is
    // left. For 1280 x 1024 the ratios are 0.667 and 0.948, so the content is 1280 x 720 and moves
    // down by (1024 - 720) / 2 = 152.
    struct Case {
        Vec2 screen;
        double fit;
        Vec2 offset;
    } cases[] = {
        {{1920, 1080}, 1.0, {0, 0}},
        {{2560, 1080}, 1.0, {320, 0}},
        {{1920, 1440}, 1.0, {0, 180}},
        {{960, 540}, 0.5, {0, 0}},
        {{1280, 1024}, 1280.0 / 1920.0, {0, (1024 - 720) / 2.0}},
    };
    StageDialogue* d = open(1);
    tree.step(FRAME);
    for (const Case& c : cases) {
        // The same briefing is resized from case to case, so the layout must follow a change of
        // screen while it is open and keep nothing from the size before.
        gui.set_viewport_size(c.screen);
        tree.step(FRAME);
        const engine::Control& content = *d->content();
        EXPECT_NEAR(content.scale().x, c.fit, 1e-9) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(content.position().x, c.offset.x, 1e-6) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(content.position().y, c.offset.y, 1e-6) << c.screen.x << "x" << c.screen.y;
        const engine::TextureRect& figure = *d->portrait_rect();
        const Vec2 bottom = figure.global_transform().xform({figure.size().x / 2, figure.size().y});
        // The feet stand 40 design units below the real screen, not below the fitted content. At
        // 1280 x 1024 the content ends at 152 + 720 = 872, but the figure must reach 1024 + 40 x
        // 0.667, about 1050.7.
        EXPECT_NEAR(bottom.y, c.screen.y + 40 * c.fit, 1e-6) << "cut by the real screen's edge";
        EXPECT_NEAR(bottom.x, c.offset.x + 330 * c.fit, 1e-6);
        // With no picture in the content: an empty box of the art's aspect, 1000 tall.
        EXPECT_NEAR(figure.size().y, 1000.0, 1e-9);
        // The width follows from the fixed height: 1000 x 620 / 930 is about 666.7. These sizes
        // are in the content's own units, so they are the same for every screen.
        EXPECT_NEAR(figure.size().x, 1000.0 * 620.0 / 930.0, 1e-9);
        // Checks that the button can still be hit at its drawn place once scale and offset are
        // applied.
        EXPECT_TRUE(d->continue_button()->has_global_point(centre_of(*d->continue_button())));
    }
}

}  // namespace

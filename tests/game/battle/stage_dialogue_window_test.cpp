// The stage briefing over stage 1's field in a real window (run under xvfb-run), driven by
// SDL's own mouse and key events as the game's window loop feeds them: a click completes the
// typing, Space turns the page, a held Space acts once and Esc lets the battle run. Set
// GLOAMRIDE_BRIEFING_SCREENSHOT_OUT to keep the picture (docs/briefing.png is made this way).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/input/sdl_input.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "game/app/app_runner.h"
#include "game/battle/stage_dialogue.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"
#include "tools/window_play/window_hands.h"

using engine::Color;
using engine::Vec2;

namespace {

constexpr double FRAME = 1.0 / 60.0;

class StageDialogueWindowTest : public test_support::WindowFixture {
protected:
    // What the window loop does with SDL's queue: translate, carry pointers into design space, push.
    void pump() {
        SDL_Event ev;
        std::vector<std::unique_ptr<engine::InputEvent>> events;
        while (SDL_PollEvent(&ev)) {
            if (window_->handle_event(ev)) continue;
            input_.translate(ev, events);
        }
        const engine::Transform2D to_design = window_->fit().transform.affine_inverse();
        for (auto& e : events) {
            game::map_pointer_to_design(*e, to_design);
            tree_->push_input(std::move(e));
        }
        tree_->step(FRAME);
    }
    void sdl_click(Vec2 at) {
        for (const bool down : {true, false}) window_play::push_button(at, down);
        pump();
    }
    void sdl_key(SDL_Keycode sym, SDL_Scancode code, Uint32 type, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
        pump();
    }
    void tap(SDL_Keycode sym, SDL_Scancode code) {
        sdl_key(sym, code, SDL_KEYDOWN);
        sdl_key(sym, code, SDL_KEYUP);
    }
    engine::Image draw() {
        engine::GlCanvas& canvas = window_->begin_frame(Color::black());
        renderer_.draw(tree_->root(), canvas);
        window_->end_frame();
        return window_->screenshot();
    }
    static Vec2 centre_of(const engine::Control& c) { return c.global_transform().xform(c.size() / 2.0); }

    engine::SdlInput input_;
    engine::SceneRenderer renderer_;
    engine::SceneTree* tree_ = nullptr;
};

TEST_F(StageDialogueWindowTest, ClicksAndKeysThroughTheWindowTurnThePagesAndCloseIt) {
    engine::SceneTree tree;
    tree_ = &tree;
    tree.set_context(context());
    engine::Gui& gui = game::add_input_stages(tree, engine::DESIGN_SIZE);
    const engine::FontTextMeasure measure;
    gui.set_text_measure(&measure);

    // A stand-in battle: stage 1's field.
    auto& battle = dynamic_cast<engine::Node2D&>(tree.set_current_scene(std::make_unique<engine::Node2D>("Battle")));
    auto& field = battle.add_child<engine::Sprite>("Background");
    field.set_texture(textures_.load("assets/backgrounds/stage_1"));
    field.set_centered(false);
    ASSERT_NE(field.texture(), nullptr);
    tree.step(FRAME);
    const engine::Image before = draw();

    auto made = std::make_unique<game::StageDialogue>();
    made->setup(1);
    game::StageDialogue& briefing = *made;
    engine::NodeRef<game::StageDialogue> ref(&briefing);
    battle.add_child_node(std::move(made));
    ASSERT_TRUE(briefing.owns_pause());
    for (int i = 0; i < 30; ++i) pump();  // half a second: the fade is done, the text half typed
    EXPECT_GT(briefing.typed_chars(), 20.0);
    ASSERT_FALSE(briefing.page_typed());

    engine::Button& go_on = *briefing.continue_button();
    sdl_click(centre_of(go_on));
    EXPECT_TRUE(briefing.page_typed()) << "the click completed the page";
    EXPECT_EQ(briefing.page_index, 0);
    pump();
    const engine::Image shown = draw();
    test_support::TempDir out;
    ASSERT_TRUE(window_->save_screenshot(out.path() / "briefing.png"));
    if (const char* keep = std::getenv("GLOAMRIDE_BRIEFING_SCREENSHOT_OUT")) window_->save_screenshot(keep);

    // The shade darkens the field around the panel; the panel and the figure are drawn.
    const Color field_then = before.color_at(1700, 200), field_now = shown.color_at(1700, 200);
    EXPECT_LT(field_now.luminance(), field_then.luminance() * 0.7);
    const Color panel = shown.color_at(1200, 1000);
    EXPECT_LT(panel.luminance(), 0.2) << "the panel's dark face";
    int figure = 0;
    for (int y = 300; y < 1000; y += 10)
        for (int x = 200; x < 460; x += 10) {
            const double shaded = before.color_at(x, y).luminance() * (1.0 - game::StageDialogue::SHADE_OPACITY);
            figure += std::abs(shown.color_at(x, y).luminance() - shaded) > 0.08;
        }
    EXPECT_GT(figure, 600) << "the portrait stands at the left";

    // Space turns to page 2; held down with repeats it acts once more (completing page 2), no further.
    tap(SDLK_SPACE, SDL_SCANCODE_SPACE);
    EXPECT_EQ(briefing.page_index, 1);
    sdl_key(SDLK_SPACE, SDL_SCANCODE_SPACE, SDL_KEYDOWN);
    for (int i = 0; i < 10; ++i) sdl_key(SDLK_SPACE, SDL_SCANCODE_SPACE, SDL_KEYDOWN, 1);
    sdl_key(SDLK_SPACE, SDL_SCANCODE_SPACE, SDL_KEYUP);
    EXPECT_EQ(briefing.page_index, 1);
    EXPECT_TRUE(briefing.page_typed());
    EXPECT_EQ(briefing.counter_label()->text(), "2 / 3");

    tap(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    pump();
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(tree.paused()) << "the battle runs again";
    const engine::Image after = draw();
    EXPECT_NEAR(after.color_at(1700, 200).luminance(), field_then.luminance(), 0.02) << "the shade is gone";
}

TEST_F(StageDialogueWindowTest, EveryPageFitsTheBodyBoxWithoutScrolling) {
    engine::SceneTree tree;
    tree.set_context(context());
    engine::Gui& gui = game::add_input_stages(tree, engine::DESIGN_SIZE);
    const engine::FontTextMeasure measure;
    gui.set_text_measure(&measure);
    auto& body = dynamic_cast<engine::Label&>(tree.set_current_scene(std::make_unique<engine::Label>("", "Body")));
    body.set_autowrap(engine::Autowrap::Word);
    body.set_size({1178, 0});
    for (int stage = 1; stage <= 50; ++stage) {
        game::StageDialogue d;
        d.setup(stage);
        body.add_theme_font_size_override("font_size", d.body_font_size);
        for (const game::DialoguePage& page : d.pages) {
            body.set_text(page.text);
            body.set_size({1178, 0});
            EXPECT_LE(body.combined_minimum_size().y, 166.0) << "stage " << stage << ": " << page.text;
        }
    }
}

}  // namespace

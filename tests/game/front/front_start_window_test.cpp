// A fresh start played through real input in a window: the language, the intro (a blow,
// then skipped), the title, PLAY, a new profile named with the keyboard, the arrival and
// the camp. Each stop is drawn; with GLOAMRIDE_FRONT_SCREENSHOT_DIR set the frames are kept
// there (the pictures in docs/ come from here).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/input/input_events.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/gui.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/scroll_container.h"
#include "game/app/app_runner.h"
#include "game/app/runtime_setup.h"
#include "game/front/cave_intro.h"
#include "game/front/defender_transition.h"
#include "game/front/front_screens.h"
#include "game/front/language_welcome.h"
#include "game/front/profile_card.h"
#include "game/front/profile_select.h"
#include "game/front/title_screen.h"
#include "game/services/profile_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;

class FrontStartWindowTest : public test_support::WindowFixture {
public:
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) tree.step(FRAME);
    }
    void push(std::unique_ptr<engine::InputEvent> ev) { tree.push_input(std::move(ev)); }
    void click(engine::Vec2 at) {
        push(std::make_unique<engine::MouseMotionEvent>(at, engine::Vec2{1, 0}));
        push(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
        push(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
        step(2);
    }
    void click(const engine::Control& c) { click(c.global_rect().center()); }
    void key(std::int32_t code) {
        push(std::make_unique<engine::KeyEvent>(code, true, engine::KeyModifiers{}));
        push(std::make_unique<engine::KeyEvent>(code, false, engine::KeyModifiers{}));
        step(2);
    }
    // Draws the tree into the window and keeps the frame when asked to.
    engine::Image draw(const char* name) {
        engine::GlCanvas& canvas = window_->begin_frame(engine::Color::black());
        renderer.draw(tree.root(), canvas);
        window_->end_frame();
        if (const char* dir = std::getenv("GLOAMRIDE_FRONT_SCREENSHOT_DIR")) {
            EXPECT_TRUE(window_->save_screenshot(std::filesystem::path(dir) / name));
        }
        return window_->screenshot();
    }
    static double spread(const engine::Image& img) {
        double lo = 1, hi = 0;
        for (int y = 0; y < img.height; y += 37)
            for (int x = 0; x < img.width; x += 41) {
                const engine::Color c = img.color_at(x, y);
                const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
                lo = std::min(lo, l);
                hi = std::max(hi, l);
            }
        return hi - lo;
    }

    test_support::TempDir tmp;
    engine::SystemOsServices os{engine::CommandLine::from({"gloamride"})};
    engine::SceneTree tree;
    engine::SceneRenderer renderer;
    engine::FontTextMeasure fonts;
};

TEST_F(FrontStartWindowTest, AFreshStartGoesFromTheLanguageToTheCamp) {
    if (!window_) GTEST_SKIP() << "no window";
    declare_shader_globals(window_->canvas().globals());
    tree.set_context(context());
    BuildDetails build;
    build.app_version = "1.0";
    Services services(tree, engine::UserDir(tmp.path() / "user"), Platform{os, content_, build});
    engine::Gui& gui = add_input_stages(tree, engine::DESIGN_SIZE);
    gui.set_text_measure(&fonts);
    services.screens().add_screen("home_base", [] {
        auto camp = std::make_unique<engine::Control>("home_base");
        camp->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        return camp;
    });
    tree.set_current_scene(std::make_unique<engine::Control>("Boot"));
    ASSERT_TRUE(open_first_screen(services.screens()));
    step(3);

    // The language: every name in its own script, English chosen.
    auto* welcome = dynamic_cast<LanguageWelcome*>(tree.current_scene());
    ASSERT_NE(welcome, nullptr);
    ASSERT_TRUE(welcome->built());
    EXPECT_GT(spread(draw("front_language_welcome.png")), 0.3);
    // Down the list, five rows at a time, so every name is seen once.
    auto* scroll = welcome->find<engine::ScrollContainer>("LanguageScroll");
    ASSERT_NE(scroll, nullptr);
    for (int page = 1; page < 5; ++page) {
        scroll->set_scroll({0, page * 5 * 84.0});
        step(2);
        draw(("front_language_welcome_" + std::to_string(page) + ".png").c_str());
    }
    scroll->set_scroll({0, 0});
    step(2);
    click(*welcome->language_button("en"));
    click(*welcome->continue_button());
    step(2);
    ASSERT_NE(dynamic_cast<TitleScreen*>(tree.current_scene()), nullptr);

    // The intro: pick up the pickaxe, strike once, then skip.
    auto* title = dynamic_cast<TitleScreen*>(tree.current_scene());
    engine::NodeRef<CaveIntro> intro(title->find<CaveIntro>(CaveIntro::NAME, false));
    ASSERT_TRUE(intro);
    click(engine::DESIGN_SIZE * 0.6);
    step(20);
    click(engine::DESIGN_SIZE * 0.5);
    step(30);
    EXPECT_EQ(intro->blows(), 1);
    EXPECT_GT(spread(draw("front_cave_intro.png")), 0.2);
    click(*intro->skip_button());
    step(1);
    EXPECT_FALSE(intro);
    EXPECT_TRUE(services.screens().has_screen("main_menu"));

    // The title, the crow on its way to the perch.
    step(90);
    EXPECT_GT(spread(draw("front_title.png")), 0.4);
    click(*title->play_button());
    step(20);
    auto* select = dynamic_cast<ProfileSelect*>(tree.current_scene());
    ASSERT_NE(select, nullptr);
    step(3);

    // A new profile, named with the keyboard.
    ProfileCard& card = select->card(1);
    click(card.name_field());
    key(SDLK_END);
    for (int i = 0; i < 12; ++i) key(SDLK_BACKSPACE);
    push(std::make_unique<engine::TextInputEvent>("Wren"));
    step(2);
    EXPECT_EQ(card.name_field().text(), "Wren");
    click(*card.difficulty_button("hard"));
    step(2);
    EXPECT_GT(spread(draw("front_profiles.png")), 0.3);
    click(card.play_button());
    step(2);
    EXPECT_EQ(services.profiles().names()[0], "Wren");
    EXPECT_EQ(services.profiles().difficulty(1), "hard");

    // The arrival, then the camp.
    auto* arrival = dynamic_cast<DefenderTransition*>(tree.current_scene());
    ASSERT_NE(arrival, nullptr);
    step(90);
    EXPECT_GT(spread(draw("front_arrival.png")), 0.3);
    click(engine::DESIGN_SIZE * 0.5);  // a tap hurries the arrival
    for (int i = 0; i < 60 && tree.current_scene()->name() != "home_base"; ++i) step();
    EXPECT_EQ(tree.current_scene()->name(), "home_base");
    gui.set_text_measure(nullptr);
}

}  // namespace

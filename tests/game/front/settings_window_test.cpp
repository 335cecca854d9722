// The settings family in a real window (run under xvfb-run): the music volume and the
// language changed by pointer presses hold after a restart, and the screens are drawn
// for the screenshots in docs/ (GLOAMRIDE_FRONT_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "engine/ui/popup.h"
#include "engine/ui/range.h"
#include "engine/ui/text_edit.h"
#include "game/front/feedback_screen.h"
#include "game/front/front_fixture.h"
#include "game/front/image_library.h"
#include "game/front/privacy_policy.h"
#include "game/front/settings_screen.h"
#include "game/front/video_settings.h"
#include "game/kit/default_theme.h"
#include "game/services/settings_manager.h"
#include "game/services/window_video_backend.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Each test gets its own tree, user directory and services, with real fonts for measuring. The
// helpers show and click step the tree before they return, so an expectation on the next line
// reads a tree that has taken the change in.
class SettingsWindowTest : public test_support::WindowFixture {
public:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so this one has to look for it and
        // stop as well. TearDown still runs afterwards, with services null, which reset accepts.
        if (IsSkipped() || !window_) return;
        auto& router = tree.root().add_child<engine::InputRouter>();
        gui = &tree.root().add_child<engine::Gui>();
        gui->attach_input_router(&router);
        gui->set_theme(default_theme());
        gui->set_viewport_size({1920, 1080});
        gui->set_text_measure(&measure);
        // The context goes to the tree before start builds the services on that tree.
        tree.set_context(context());
        start();
    }
    void TearDown() override {
        // The screen goes before the services whose context it was built with, and both go before
        // the base class clears up.
        tree.set_current_scene(nullptr);
        services.reset();
        WindowFixture::TearDown();
    }
    // A second call acts as a restart: os and services are new, while user still points at the
    // same directory, so only what was saved there carries over. The old services are dropped
    // first because their Platform was built from *os, which the next line replaces.
    void start() {
        services.reset();
        os = std::make_unique<test_support::FakeFrontOs>(test_support::desktop_features());
        services = std::make_unique<Services>(tree, user, Platform{*os, content_});
        for (const auto& child : tree.root().children())
            if (auto* p = dynamic_cast<FrontPlatform*>(child.get())) p->set_desktop_dialog(std::nullopt);
    }
    // Looked up afresh on each call, so after start() it gives the new services' manager. Do not
    // keep the reference over a restart, and call it only while services exist.
    SettingsManager& settings() { return *find_service<SettingsManager>(tree.root()); }
    ScreenContext screen_context() { return services->screens().context(); }
    template <class T>
    T& show(std::unique_ptr<T> screen) {
        // Taken before the move, which leaves screen null. The tree owns the object from then on,
        // so the returned reference is good only until another scene takes its place.
        T& shown = *screen;
        tree.set_current_scene(std::move(screen));
        steps(3);
        return shown;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) tree.step(FRAME);
    }
    // Press and release go in at the same point with no step between them, and then the tree runs
    // twice. The point is in global coordinates, not relative to a control.
    void click(engine::Vec2 at) {
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
        steps(2);
    }
    // Draws the tree; keeps the picture when the screenshots are asked for.
    void draw(const char* name) {
        // Drawing starts at the root rather than at the current scene, and it happens in every
        // run. Only saving the picture depends on the environment variable.
        engine::SceneRenderer renderer;
        engine::GlCanvas& canvas = window_->begin_frame(engine::Color::black());
        renderer.draw(tree.root(), canvas);
        window_->end_frame();
        if (const char* dir = std::getenv("GLOAMRIDE_FRONT_SCREENSHOT_DIR")) {
            EXPECT_TRUE(window_->save_screenshot(std::filesystem::path(dir) / name));
        }
    }

    test_support::TempDir tmp;
    engine::UserDir user{tmp.path()};
    engine::SceneTree tree;
    engine::Gui* gui = nullptr;
    const engine::FontTextMeasure measure;
    // Declared before services so that it outlives them: members are destroyed in reverse order,
    // and services were given a reference to *os. In the same way tmp stands before user, which is
    // built from its path.
    std::unique_ptr<test_support::FakeFrontOs> os;
    std::unique_ptr<Services> services;
};

TEST_F(SettingsWindowTest, MusicVolumeAndLanguageChosenByPointerHoldAfterARestart) {
    SettingsScreen& screen = show(std::make_unique<SettingsScreen>(screen_context()));
    draw("settings_en.png");

    // A press a quarter of the way along the music slider.
    engine::HSlider& music = *screen.volume_slider("MusicVolume");
    const engine::Rect2 track = music.global_rect();
    // On a track that starts at x 400 and is 200 wide, the press lands at x 450.
    click({track.position.x + track.size.x * 0.25, track.center().y});
    EXPECT_NEAR(settings().music_volume, 25, 3);
    // The press is only held to 22 to 28, so the number it really gave is read back and the later
    // checks compare with that. The cast drops any fraction: 24.6 would have to show as 24%.
    const int chosen_volume = static_cast<int>(settings().music_volume);
    EXPECT_EQ(screen.volume_value("MusicVolume")->text(), std::to_string(chosen_volume) + "%");

    // The language list: open it and pick Arabic.
    engine::OptionButton& picker = *screen.language_picker();
    click(picker.global_rect().center());
    ASSERT_TRUE(picker.popup().visible());
    const engine::Rect2 item = picker.popup().item_rect(4);
    // item_rect is relative to the popup, so the popup's global position is added: with the popup
    // at (600, 200) and the row's centre at (100, 90), the press goes to (700, 290).
    click(picker.popup().global_position() + item.center());
    EXPECT_EQ(settings().language, "ar");
    steps(2);
    EXPECT_TRUE(screen.is_layout_rtl());
    const auto* sound = screen.get_node_as<engine::Control>("VBoxContainer/Columns/Sound");
    const auto* display = screen.get_node_as<engine::Control>("VBoxContainer/Columns/Display");
    EXPECT_GT(sound->global_position().x, display->global_position().x)
        << "right to left: the first column on the right";
    draw("settings_ar.png");

    // Quit and start again: the settings file holds both.
    tree.set_current_scene(nullptr);
    // Has to come before start(), which destroys these services. The references into the first
    // screen ended with the scene on the line above and are not used again.
    services->save_on_exit();
    start();
    EXPECT_EQ(static_cast<int>(settings().music_volume), chosen_volume);
    EXPECT_EQ(settings().language, "ar");
    SettingsScreen& again = show(std::make_unique<SettingsScreen>(screen_context()));
    EXPECT_EQ(static_cast<int>(again.volume_slider("MusicVolume")->value()), chosen_volume);
    EXPECT_EQ(again.language_picker()->item_text(again.language_picker()->selected()), "العربية");
    EXPECT_NE(again.get_node_as<engine::Label>("VBoxContainer/Title")->shown_text(), "SETTINGS")
        << "the fixed captions show in Arabic";
}

TEST_F(SettingsWindowTest, TheLastLanguageIsReachedByTheWheelAndPickedFromTheScrolledList) {
    auto made = std::make_unique<SettingsScreen>(screen_context());
    // Set while made still owns the screen, before show moves it into the tree.
    made->present_as(Presentation::OverBattle);
    SettingsScreen& screen = show(std::move(made));
    engine::OptionButton& picker = *screen.language_picker();
    click(picker.global_rect().center());
    engine::PopupMenu& list = picker.popup();
    ASSERT_TRUE(list.visible());
    EXPECT_LE(list.size().y, 600.0) << "the list keeps to its largest size";
    EXPECT_LE(list.size().x, 780.0);
    EXPECT_LE(list.global_rect().end().y, 1080.0) << "and stays on screen";
    // With a max_scroll of 0 the wheel loop would not turn once and the check for the end of the
    // list would pass without having scrolled anything.
    ASSERT_GT(list.max_scroll(), 0.0) << "fifty languages do not fit: the list scrolls";

    // The wheel over the list, until it has reached its end.
    const engine::Vec2 over = list.global_rect().center();
    // The limit of 40 turns makes a list that ignores the wheel fail on the next check instead of
    // looping for ever.
    for (int i = 0; i < 40 && list.scroll() < list.max_scroll(); ++i) {
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::WheelDown, true, over));
        steps(1);
    }
    EXPECT_DOUBLE_EQ(list.scroll(), list.max_scroll());
    const int last = list.item_count() - 1;
    ASSERT_EQ(list.item_text(last), "മലയാളം");
    const engine::Rect2 row = list.item_rect(last);
    // Both rectangles are in the popup's own coordinates: the panel's content area is worked out
    // from a box at the origin. In a list 600 high with margins of 10 the rows may fill 10 to 590,
    // and the last one may end at 590.5 at most.
    const engine::Rect2 rows = list.theme_stylebox("panel")->content_rect({{}, list.size()});
    EXPECT_GE(row.position.y, rows.position.y);
    EXPECT_LE(row.end().y, rows.end().y + 0.5) << "the last language shows whole";
    tree.push_input(std::make_unique<engine::MouseMotionEvent>(list.global_position() + row.center(), engine::Vec2{}));
    steps(2);
    draw("settings_language_list.png");

    // Uses the row measured after scrolling. Had the list scrolled since, the same point would lie
    // over another language.
    click(list.global_position() + row.center());
    EXPECT_FALSE(list.visible());
    EXPECT_EQ(settings().language, "ml");
    EXPECT_EQ(picker.text(), "മലയാളം");

    // The keys reach the first language again, the list following the choice.
    click(picker.global_rect().center());
    ASSERT_TRUE(list.visible());
    EXPECT_DOUBLE_EQ(list.scroll(), list.max_scroll()) << "reopened on the current choice";
    // Home brings the list back to its top, and Return then takes the choice, so the language is
    // checked only after the second key.
    tree.push_input(std::make_unique<engine::KeyEvent>(SDLK_HOME, true));
    tree.push_input(std::make_unique<engine::KeyEvent>(SDLK_HOME, false));
    steps(2);
    EXPECT_EQ(list.scroll(), 0.0);
    tree.push_input(std::make_unique<engine::KeyEvent>(SDLK_RETURN, true));
    tree.push_input(std::make_unique<engine::KeyEvent>(SDLK_RETURN, false));
    steps(2);
    EXPECT_EQ(settings().language, "en");
}

TEST_F(SettingsWindowTest, TheOtherScreensAsAPlayerSeesThem) {
    // The panel reads the monitors and the window's size from the real window.
    WindowVideoBackend backend(*window_);
    settings().attach_video(&backend, nullptr);
    SettingsScreen& screen = show(std::make_unique<SettingsScreen>(screen_context()));
    click(screen.button("VideoButton")->global_rect().center());
    steps(2);
    // Searched for by name from the root, so it does not matter under which node the button puts
    // the panel.
    ASSERT_NE(tree.root().find<VideoSettings>("VideoSettings"), nullptr);
    draw("video_settings.png");

    FeedbackScreen& form = show(std::make_unique<FeedbackScreen>(screen_context()));
    form.message_edit().set_text("The frost tower on stage 7 froze two waves at once — lovely, but is it meant to?");
    form.select_category(1);
    steps(2);
    draw("feedback.png");

    // backend is a local of this test while the settings manager lives on until TearDown, so the
    // manager gives up the pointer here, after the feedback screen has replaced the settings
    // screen.
    settings().attach_video(nullptr, nullptr);
    show(PrivacyPolicy::make(screen_context()));
    draw("privacy_policy.png");

    ImageLibrary& library = show(std::make_unique<ImageLibrary>(screen_context()));
    EXPECT_TRUE(library.archive_open()) << "the build packs the image library";
    EXPECT_TRUE(library.previewing());
    draw("image_library.png");
}

}  // namespace

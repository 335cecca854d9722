// The language welcome on a first start and on later ones, driven by clicks and keys.
#include "game/front/language_welcome.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/scene_tree.h"
#include "engine/io/background_writer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/translation_server.h"
#include "front_start_fixture.h"
#include "game/front/front_screens.h"
#include "game/front/language_name_sheet.h"
#include "game/front/title_screen.h"
#include "game/kit/field_guide_style.h"
#include "game/services/settings_translations.h"
#include "support/store_files.h"

using namespace game;

namespace {

// A test that needs stored settings writes them before start(), so the file is already on disk
// when the services come up. The welcome is opened after that. A test that writes nothing begins
// with no settings file, which stands for a first start.
class LanguageWelcomeTest : public test_support::FrontStartFixture {
public:
    // Lets open_first_screen choose the screen instead of naming the welcome, so the choice itself
    // is under test. Callers check the returned pointer for null before they use it.
    LanguageWelcome* open_welcome() {
        EXPECT_TRUE(open_first_screen(services->screens()));
        step(3);
        return screen<LanguageWelcome>();
    }
    // The folder is made first because an ofstream does not create missing directories; without it
    // the open would fail silently and nothing would be written. The temporary stream closes at
    // the end of its statement, so the text is on disk when this returns.
    void write_settings(const std::string& text) {
        std::filesystem::create_directories(tmp.path() / "user");
        std::ofstream(tmp.path() / "user" / std::string(SettingsManager::SAVE_PATH)) << text;
    }
    // Looks the label up again on each call, in whatever screen is current. The result is
    // dereferenced unchecked, so the name must exist there.
    engine::Label& label(const char* name) const { return *current()->find<engine::Label>(name); }
};

TEST_F(LanguageWelcomeTest, AFirstStartOffersEveryLanguageWithTheSavedOneDownAndFocusOnEnglish) {
    // A saved language and a chosen one are separate facts: "de" is stored here, but
    // language_selected is false, so the welcome must still open, with the German button down.
    write_settings(R"({"language": "de", "language_selected": false})");
    start();
    LanguageWelcome* welcome = open_welcome();
    ASSERT_NE(welcome, nullptr);
    ASSERT_TRUE(welcome->built());
    // The index ties three things together: entry i of CODES, entry i of NAMES and cell i of the
    // picture sheet must describe the same language. Reordering one without the others fails in
    // this loop.
    for (std::size_t i = 0; i < settings_translations::LANGUAGE_COUNT; ++i) {
        const std::string code(settings_translations::CODES[i]);
        LanguageButton* b = welcome->language_button(code);
        ASSERT_NE(b, nullptr) << code;
        EXPECT_EQ(b->native_name(), settings_translations::NAMES[i]);
        EXPECT_EQ(b->tooltip_text(), settings_translations::NAMES[i]);
        // Compared for each code, so this also proves that no button besides "de" is down.
        EXPECT_EQ(b->is_pressed(), code == "de") << code;
        // Drawn from the baked sheet, so never translated and no script font is opened for it.
        EXPECT_EQ(b->shown_text(), "") << code;
        const engine::TextureRegion& picture = b->name_picture();
        ASSERT_TRUE(picture.valid()) << code;
        const engine::Rect2 cell = picture.rect();
        EXPECT_EQ(cell.position.x, language_name_sheet::cell_x(i)) << code;
        EXPECT_EQ(cell.position.y, language_name_sheet::cell_y(i)) << code;
        // The art tool wrote the name into its cell: there is ink there.
        const engine::Image& sheet = picture.texture->image();
        ASSERT_EQ(sheet.width, language_name_sheet::WIDTH);
        ASSERT_EQ(sheet.height, language_name_sheet::HEIGHT);
        int inked = 0;
        // Compares the fourth channel of each pixel with 128 and adds the bool as 0 or 1. The
        // count therefore covers this language's cell alone, and the threshold of 40 keeps a few
        // stray pixels from passing for a name.
        for (int y = 0; y < language_name_sheet::CELL_H; ++y)
            for (int x = 0; x < language_name_sheet::CELL_W; ++x)
                inked += sheet.pixel(int(cell.position.x) + x, int(cell.position.y) + y)[3] > 128;
        EXPECT_GT(inked, 40) << code;
    }
    // Focus does not follow the saved language: "de" is pressed while "en" holds the focus.
    EXPECT_EQ(gui->focus_owner(), welcome->language_button("en"));
    auto* scroll = welcome->find<engine::ScrollContainer>("LanguageScroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_GE(scroll->size().y, 430);
}

TEST(LanguageButtonTest, AWrittenNameTooLongForItsButtonIsCutWithAnEllipsis) {
    engine::SceneTree tree;
    const auto index = settings_translations::index_of("pcm");
    ASSERT_TRUE(index);
    // The null second argument leaves the button without a sheet, so it falls back to writing the
    // name as text. That makes the text and its cutting testable without a picture.
    auto& button = tree.root().add_child<LanguageButton>(*index, nullptr);
    field_guide_style::button(button, 26);
    EXPECT_EQ(button.shown_text(), "Naijá (Nigerian Pidgin)") << "written when the sheet is missing";
    EXPECT_LT(button.combined_minimum_size().x, 100.0) << "the name does not widen the button";
    // The same name is tried at two widths: 460 holds it whole, 180 does not.
    button.set_size({460, 74});
    EXPECT_EQ(button.drawn_text(), "Naijá (Nigerian Pidgin)") << "whole where it fits";
    button.set_size({180, 74});
    // The cut applies to drawn_text. Checking both ends shows that the start of the name survives
    // and the ellipsis replaces its tail.
    EXPECT_TRUE(button.drawn_text().ends_with("…")) << button.drawn_text();
    EXPECT_TRUE(button.drawn_text().starts_with("Nai"));
}

TEST_F(LanguageWelcomeTest, APressedLanguageTranslatesAtOnceButIsStoredOnlyByContinue) {
    start();
    LanguageWelcome* welcome = open_welcome();
    ASSERT_NE(welcome, nullptr);
    // The "id" row expects the English heading and button, so it also proves that the French texts
    // of the row before it were replaced. It comes last, which makes "id" the language that
    // Continue stores below.
    struct Case {
        const char* code;
        const char* heading;
        const char* button;
    } cases[] = {{"fr", "Choisissez votre langue", "CONTINUER"}, {"id", "Choose your language", "CONTINUE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        click(*welcome->language_button(c.code));
        EXPECT_EQ(settings().translations().locale(), c.code);
        EXPECT_EQ(label("Heading").shown_text(), c.heading);
        EXPECT_EQ(welcome->continue_button()->shown_text(), c.button);
        EXPECT_TRUE(welcome->language_button(c.code)->is_pressed());
    }
    // Pressing a language changes the running translation and nothing else. This test wrote no
    // settings file, so one found here could come from the presses alone.
    EXPECT_FALSE(settings().language_selected) << "closing the game now leaves the language unchosen";
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "user" / std::string(SettingsManager::SAVE_PATH)));

    click(*welcome->continue_button());
    EXPECT_EQ(current_name(), TitleScreen::NAME);
    EXPECT_EQ(settings().language, "id");
    EXPECT_TRUE(settings().language_selected);
    // The settings are written on the writer's thread: wait for it before reading the file.
    services->writer().flush();
    // Reads through a new UserDir on the same folder, so the check sees what reached the disk and
    // not values held in memory.
    const auto saved = test_support::read_store_file(engine::UserDir(tmp.path() / "user"), SettingsManager::SAVE_PATH);
    ASSERT_TRUE(saved.is_object()) << "the settings were saved";
    EXPECT_EQ(saved.value("language", ""), "id");
}

TEST_F(LanguageWelcomeTest, AChosenLanguageOpensTheTitleFirst) {
    write_settings(R"({"language": "ja", "language_selected": true, "cave_intro_completed": true})");
    start();
    ASSERT_TRUE(open_first_screen(services->screens()));
    // A single step is enough to catch a welcome that opens briefly and then hands over: the title
    // must already be current.
    step(1);
    EXPECT_EQ(current_name(), TitleScreen::NAME) << "the first frame is the title's";
}

TEST_F(LanguageWelcomeTest, AChosenLanguagePassesStraightToTheTitleAndBuildsNothing) {
    write_settings(R"({"language": "ja", "language_selected": true, "cave_intro_completed": true})");
    start();
    // Goes to the welcome by type, past the choice made by open_first_screen, to see what the
    // screen does when it is entered although a language was chosen.
    ASSERT_TRUE(services->screens().change_to<LanguageWelcome>(screen_context()).accepted());
    step(1);
    auto* welcome = screen<LanguageWelcome>();
    ASSERT_NE(welcome, nullptr);
    // After one step the welcome is current but has built nothing, and language_button answers
    // null instead of failing. The two further steps let it pass on to the title.
    EXPECT_FALSE(welcome->built());
    EXPECT_EQ(welcome->language_button("en"), nullptr);
    step(2);
    EXPECT_EQ(current_name(), TitleScreen::NAME);
}

TEST_F(LanguageWelcomeTest, EscAndTheBackRequestDoNothing) {
    start();
    ASSERT_NE(open_welcome(), nullptr);
    // Both ways back are tried in turn. Nothing lies behind the first screen, so neither may leave
    // it or ask the game to quit.
    key(SDLK_ESCAPE);
    back_request();
    EXPECT_EQ(current_name(), "LanguageWelcome");
    EXPECT_FALSE(tree->quit_requested());
}

}  // namespace

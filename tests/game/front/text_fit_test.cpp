// Every text of the screens whose texts follow the language (the settings family, the text
// pages, the libraries and the title), laid out in every language that has
// settings texts and measured with the real fonts: a caption wider than its button, a label
// line wider than its label, or a text box pushed past the screen's edge is reported as an
// overrun. A text cut with an ellipsis or wrapped fits by construction and is not one.
#include "game/support/text_fit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/label.h"
#include "game/front/feedback_screen.h"
#include "game/front/front_fixture.h"
#include "game/front/image_library.h"
#include "game/front/privacy_policy.h"
#include "game/front/settings_screen.h"
#include "game/front/sound_library.h"
#include "game/front/terms_of_use.h"
#include "game/front/text_page_screen.h"
#include "game/front/title_screen.h"
#include "game/front/video_settings.h"
#include "game/services/settings_manager.h"
#include "game/services/settings_translations.h"

using namespace game;

namespace {

class TextFitTest : public test_support::FrontFixture {
public:
    void SetUp() override {
        start_services();
        gui->set_text_measure(&measure);
    }
    void TearDown() override {
        tree.set_current_scene(nullptr);
        gui->set_text_measure(nullptr);
    }
    const engine::FontTextMeasure measure;
};

// A screen whose texts follow the language, with the least number of texts the walk must find
// on it.
struct Page {
    const char* name;
    std::unique_ptr<engine::Node> (*make)(const ScreenContext&);
    int texts;
};

const Page PAGES[] = {
    {"Settings",
     [](const ScreenContext& c) -> std::unique_ptr<engine::Node> {
         // Made as the battle's screen makes it for the pause.
         auto screen = std::make_unique<SettingsScreen>(c);
         screen->present_as(Presentation::OverBattle);
         return screen;
     },
     20},
    {"Video",
     [](const ScreenContext& c) -> std::unique_ptr<engine::Node> { return std::make_unique<VideoSettings>(c); }, 5},
    {"Feedback",
     [](const ScreenContext& c) -> std::unique_ptr<engine::Node> { return std::make_unique<FeedbackScreen>(c); }, 5},
    {"PrivacyPolicy", [](const ScreenContext& c) -> std::unique_ptr<engine::Node> { return PrivacyPolicy::make(c); },
     1},
    {"TermsOfUse", [](const ScreenContext& c) -> std::unique_ptr<engine::Node> { return TermsOfUsePage::make(c); }, 1},
    {"ImageLibrary",
     [](const ScreenContext& c) -> std::unique_ptr<engine::Node> { return std::make_unique<ImageLibrary>(c); }, 1},
    {"SoundLibrary",
     [](const ScreenContext& c) -> std::unique_ptr<engine::Node> { return std::make_unique<SoundLibrary>(c); }, 1},
    {"Title", [](const ScreenContext& c) -> std::unique_ptr<engine::Node> { return std::make_unique<TitleScreen>(c); },
     3},
};

// Names the case in the test runner's list.
void PrintTo(const Page& page, std::ostream* os) { *os << page.name; }

class TextFitPageTest : public TextFitTest, public testing::WithParamInterface<Page> {};

TEST_P(TextFitPageTest, NoTextOverrunsItsBoxInAnyLanguage) {
    const Page& page = GetParam();
    std::vector<std::string> overruns;
    for (std::string_view code : settings_translations::TRANSLATED_CODES) {
        find_service<SettingsManager>(tree.root())->set_language(std::string(code));
        engine::Node& screen = show(page.make(screen_context()));
        step(2);
        EXPECT_GE(test_support::collect_overruns(screen, std::string(code), overruns), page.texts)
            << code << ": the walk found the texts";
    }
    for (const std::string& o : overruns) ADD_FAILURE() << o;
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFitPageTest, testing::ValuesIn(PAGES),
                         [](const testing::TestParamInfo<Page>& p) { return std::string(p.param.name); });

TEST_F(TextFitTest, TheWalkTellsAnOverrun) {
    // The walk tells an overrun when there is one: a label pushed past the screen's edge.
    auto& planted = show(std::make_unique<engine::Control>("Planted"));
    auto& label = planted.add_child<engine::Label>("Combat and interface sounds", "Pushed");
    label.set_position({1800, 40});
    step();
    std::vector<std::string> found;
    test_support::collect_overruns(planted, "en", found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("Pushed"), std::string::npos);
}

}  // namespace

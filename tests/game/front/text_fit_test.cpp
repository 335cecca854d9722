// Every text of the settings screen laid out in every language that has settings texts,
// measured with the real fonts: a caption wider than its button, a label line wider than
// its label, or a text box pushed past the screen's edge is reported as an overrun. A text
// cut with an ellipsis or wrapped fits by construction and is not one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_measure.h"
#include "game/front/front_fixture.h"
#include "game/front/settings_screen.h"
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

bool inside_scroll(const engine::Node& n) {
    for (const engine::Node* p = n.parent(); p; p = p->parent())
        if (dynamic_cast<const engine::ScrollContainer*>(p)) return true;
    return false;
}

// Returns how many texts it looked at.
int collect_overruns(const engine::Node& node, const std::string& locale, std::vector<std::string>& out) {
    constexpr double SLACK_PX = 1.0;
    int looked = 0;
    if (const auto* c = dynamic_cast<const engine::Control*>(&node)) {
        if (!c->is_visible_in_tree()) return 0;
        const auto report = [&](const std::string& text, double width, double room) {
            out.push_back(locale + ": " + c->name() + " \"" + text + "\" is " + std::to_string(int(width)) + " px in " +
                          std::to_string(int(room)) + " px");
        };
        std::string text;
        if (const auto* label = dynamic_cast<const engine::Label*>(c)) {
            for (const std::string& line : label->lines()) {
                const double w = label->text_measure().text_width(line, label->font_size());
                if (w > label->size().x + SLACK_PX) report(line, w, label->size().x);
                text += line;
            }
        } else if (const auto* button = dynamic_cast<const engine::Button*>(c)) {
            text = button->drawn_text();
            const double w = button->text_measure().text_width(text, button->theme_font_size("font_size"));
            const double room = button->text_area().size.x;
            if (!text.empty() && w > room + SLACK_PX) report(text, w, room);
        }
        looked += text.empty() ? 0 : 1;
        if (!text.empty() && !inside_scroll(*c)) {
            const engine::Rect2 r = c->global_rect();
            if (r.position.x < -SLACK_PX || r.position.y < -SLACK_PX || r.end().x > 1920 + SLACK_PX ||
                r.end().y > 1080 + SLACK_PX)
                report(text + " (past the screen)", r.end().x, 1920);
        }
    }
    for (const auto& child : node.children()) looked += collect_overruns(*child, locale, out);
    return looked;
}

TEST_F(TextFitTest, NoTextOfTheSettingsScreenOverrunsItsBoxInAnyLanguage) {
    std::vector<std::string> overruns;
    for (std::string_view code : settings_translations::TRANSLATED_CODES) {
        find_service<SettingsManager>(tree.root())->set_language(std::string(code));
        auto& screen = show(over_battle<SettingsScreen>());
        step(2);
        EXPECT_GT(collect_overruns(screen, std::string(code), overruns), 20) << code << ": the walk found the texts";
    }
    for (const std::string& o : overruns) ADD_FAILURE() << o;

    // The walk tells an overrun when there is one: a label pushed past the screen's edge.
    auto& planted = show(std::make_unique<engine::Control>("Planted"));
    auto& label = planted.add_child<engine::Label>("Combat and interface sounds", "Pushed");
    label.set_position({1800, 40});
    step();
    std::vector<std::string> found;
    collect_overruns(planted, "en", found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("Pushed"), std::string::npos);
}

}  // namespace

/*
 * Checks the feedback form in two layers. The first tests call the feedback_report functions
 * directly, for the text of a report, its encoding as a mail draft and the counting of characters.
 * The later ones drive a FeedbackScreen through typing, tabs, buttons and keys, and read the
 * results from its labels and from the fixture's fake system, which records the clipboard and the
 * opened links. The last test covers where the back action leads, both with a listener and without
 * one.
 */
#include "game/front/feedback_screen.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/text_edit.h"
#include "game/front/feedback_report.h"
#include "game/front/front_fixture.h"
#include "game/kit/side_screen.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/services/support_details.h"

using namespace game;

namespace {

// Decodes %XX, leaving everything else as it is.
std::string percent_decode(std::string_view s) {
    // Works on bytes, so "%20" becomes a space and "%C3%A9" becomes the two bytes of é. After an
    // escape, i moves by 2 here and by 1 in the loop. A '%' with fewer than two characters after
    // it is copied as it stands.
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out.push_back(static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

TEST(FeedbackReportTest, TheDraftCarriesSubjectAndBodyWholeWhateverTheyHold) {
    const auto& bug = feedback_report::CATEGORIES[0];
    const feedback_report::Facts facts{"1.2", 7, "Linux", "Test Desk", ""};
    // Holds what could break a draft: '&', '?', '#', '=', a line break and a letter outside ASCII.
    // The blanks at both ends are trimmed in the body, while the inner line break stays.
    const std::string message = "  Gold & gems? #3\nline two &cc=x@evil.example ü  \n";
    const std::string body = feedback_report::body(message, bug, facts);
    EXPECT_EQ(body,
              "Gold & gems? #3\nline two &cc=x@evil.example ü\n\n---\nGloamride 1.2\nCategory: bug\nStage reached: 7\n"
              "Platform: Linux (Test Desk)\nGloamride runtime: unknown");
    EXPECT_EQ(feedback_report::subject(bug), "Gloamride feedback — bug");
    EXPECT_EQ(feedback_report::subject(feedback_report::CATEGORIES[1]), "Gloamride feedback — balance");

    const std::string draft = feedback_report::mail_draft("help@tarnwick.games", "A & B?", body);
    ASSERT_TRUE(draft.starts_with("mailto:help@tarnwick.games?subject="));
    const std::string query = draft.substr(draft.find('?') + 1);
    // A raw '&' from the subject or the message would start a new mail field, so just the one
    // between subject and body may remain.
    EXPECT_EQ(std::count(query.begin(), query.end(), '&'), 1) << "only the draft's own separator: " << query;
    EXPECT_EQ(query.find_first_of("?#=\n @"), query.find('=')) << "only the field's own '='";
    const auto amp = query.find('&');
    // "subject=" is 8 characters long, so amp - 8 is the length of the encoded subject. Decoding
    // both fields must give back the exact input.
    EXPECT_EQ(percent_decode(query.substr(std::string("subject=").size(), amp - 8)), "A & B?");
    EXPECT_EQ(percent_decode(query.substr(amp + std::string("&body=").size())), body);
    // Letters, digits and - _ . ~ stay as they are. The rest is escaped byte by byte, which is why
    // é gives two escapes.
    EXPECT_EQ(feedback_report::percent_encode("aZ09-_.~ /é"), "aZ09-_.~%20%2F%C3%A9");
    EXPECT_EQ(feedback_report::clipboard_text("S", "B"), "S\n\nB");
}

TEST(FeedbackReportTest, CountsAndCutsCharactersNotBytes) {
    // Those 4 characters take 1 + 2 + 1 + 3 = 7 bytes in UTF-8. A cut after 4 bytes would already
    // stop behind the b and lose the euro sign.
    EXPECT_EQ(feedback_report::char_count("añb€"), 4);
    EXPECT_EQ(feedback_report::first_chars("añb€x", 4), "añb€");
    EXPECT_EQ(feedback_report::first_chars("ab", 5), "ab");
}

class FeedbackScreenTest : public test_support::FrontFixture {
public:
    // Starts the services without a screen, so a test can register screens or a return target
    // before it opens the form.
    void SetUp() override { start_services(); }
    FeedbackScreen& open() { return show(std::make_unique<FeedbackScreen>(screen_context())); }
};

TEST_F(FeedbackScreenTest, OpensOnTheFirstCategoryAndTheCategoryFollowsTheTabs) {
    FeedbackScreen& form = open();
    EXPECT_EQ(form.selected_category(), 0);
    ASSERT_NE(form.tab(3), nullptr);
    EXPECT_EQ(form.tab(0)->name(), "Tab_bug");
    EXPECT_TRUE(form.tab(0)->is_pressed());
    EXPECT_EQ(form.counter_label().text(), "0 / 1200");
    EXPECT_EQ(form.message_edit().text(), "");

    // Typed before the tab is changed, to show that a new category alters the subject and body but
    // leaves the message alone.
    type_into(form.message_edit(), "The frost tower froze my game.");
    click(*form.tab(2));
    EXPECT_EQ(form.selected_category(), 2);
    EXPECT_FALSE(form.tab(0)->is_pressed());
    EXPECT_TRUE(form.tab(2)->is_pressed());
    EXPECT_EQ(form.message_edit().text(), "The frost tower froze my game.") << "the message stays";
    EXPECT_EQ(form.subject(), "Gloamride feedback — idea");
    EXPECT_NE(form.body().find("\nCategory: idea\n"), std::string::npos);
    EXPECT_NE(form.body().find("\nStage reached: 1\n"), std::string::npos);
    EXPECT_NE(form.body().find("\nPlatform: Linux (Test Desk)\n"), std::string::npos);
    // There are four categories, 0 to 3, so 9 ends up on the last one.
    form.select_category(9);
    EXPECT_EQ(form.selected_category(), 3) << "clamped";
}

TEST_F(FeedbackScreenTest, ALongPasteKeepsTheFirst1200CharactersAndTheCaretInside) {
    FeedbackScreen& form = open();
    type_into(form.message_edit(), std::string(1500, 'x'));
    EXPECT_EQ(feedback_report::char_count(form.message_edit().text()), 1200);
    EXPECT_EQ(form.counter_label().text(), "1200 / 1200");
    // The caret has to follow the cut: left at 1500, it would point past the end of the text.
    EXPECT_LE(form.message_edit().caret(), 1200);
}

TEST_F(FeedbackScreenTest, BlankMessagesAreRefusedAndTheActionsSayWhatHappened) {
    FeedbackScreen& form = open();
    // Blank means nothing but spaces and line breaks. Both actions must refuse before they reach
    // the system, so no link is opened and the clipboard stays untouched.
    type_into(form.message_edit(), "  \n\n  ");
    form.copy_report();
    EXPECT_EQ(form.status_label().text(), "Write a few words first.");
    form.open_email();
    EXPECT_EQ(form.status_label().text(), "Write a few words first.");
    EXPECT_TRUE(os->opened.empty());
    EXPECT_EQ(os->clip, "");

    type_into(form.message_edit(), "Waves 3 & 4 felt slow");
    form.copy_report();
    EXPECT_EQ(os->clip, form.subject() + "\n\n" + form.body());
    EXPECT_EQ(form.status_label().text(),
              support_details::has_contact()
                  ? "Copied. Paste it into an email to " + std::string(support_details::SUPPORT_EMAIL) + "."
                  : std::string("Copied to your clipboard."));
    os->clipboard_works = false;
    form.copy_report();
    EXPECT_EQ(form.status_label().text(), "Could not reach the clipboard. Select the message and copy it by hand.")
        << "a clipboard that refuses is not reported as a copy";

    // Whether a support address exists is fixed outside this test, so the checks are written to
    // hold either way.
    EXPECT_EQ(form.send_button().disabled(), !support_details::has_contact());
    form.open_email();
    if (!support_details::has_contact()) {
        EXPECT_TRUE(os->opened.empty()) << "no draft without a support address";
        EXPECT_EQ(form.status_label().text(), "Could not open a mail app. Use COPY instead.");
    }
}

TEST_F(FeedbackScreenTest, BackGoesToTheListenerOrElseToTheFeedbackReturnScreen) {
    // Two targets with different names, so that going back to the wrong one would show in the
    // scene's name.
    services->screens().add_screen("camp_double", [] { return std::make_unique<engine::Control>("CampDouble"); });
    services->screens().add_screen("main_menu", [] { return std::make_unique<engine::Control>("TitleDouble"); });
    services->screens().set_return("feedback", "camp_double");
    FeedbackScreen& form = open();
    type_into(form.message_edit(), "unsent");
    key(SDLK_ESCAPE);
    step();
    EXPECT_EQ(tree.current_scene()->name(), "CampDouble") << "Esc from the text field goes back, the message is lost";

    // As the battle's screen has it made: over the battle, back tells the battle.
    FeedbackScreen& listened = show(over_battle<FeedbackScreen>());
    int backs = 0;
    // With a listener connected, the form only reports the request, once, and stays the current
    // scene; leaving is up to the listener.
    listened.back_requested.connect([&] { ++backs; });
    click(listened.back_button());
    step();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(tree.current_scene(), &listened);
}

}  // namespace

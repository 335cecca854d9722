/*
 * Checks how the terms file becomes rich text and how the reader opens over a calling screen and
 * closes again. The markup test works on strings alone; the others need the fixture's services,
 * tree and gui. Opening hides the caller and moves the focus to the reader's back button, and each
 * way of closing has to undo both.
 */
#include "game/front/terms_of_use.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/rich_text_markup.h"
#include "game/front/front_fixture.h"
#include "game/kit/side_screen.h"
#include "game/services/support_details.h"
#include "game/services/ui_sound_manager.h"

using namespace game;

namespace {

TEST(TermsOfUseMarkupTest, CommentLinesGoHeadingsTurnBoldAndEverythingElseShowsAsWritten) {
    // Each line tries one rule: "# " at the very start drops the line and "## " makes a heading,
    // while "#hashtag" without a space and an indented "#" are plain text. Tags in the file show
    // as typed, and the "\r" of the Windows line ending disappears.
    const std::string file =
        "# a note for editors\n## 1. Licence\n#hashtag stays\nPlain [b]not bold[/b] [url=https://x]no link[/url]\n"
        "## [i]Refunds[/i]\r\n  # indented stays\n";
    const auto runs = engine::parse_rich_text(TermsOfUsePage::terms_markup(file));
    EXPECT_EQ(engine::rich_plain_text(runs),
              "1. Licence\n#hashtag stays\nPlain [b]not bold[/b] [url=https://x]no link[/url]\n[i]Refunds[/i]\n  # "
              "indented stays\n");
    std::string bold;
    for (const auto& r : runs) {
        if (r.style.bold) bold += r.text;
        EXPECT_FALSE(r.style.italic) << r.text;
        EXPECT_EQ(r.style.url, "") << r.text;
    }
    // The bold runs joined together hold the two headings and nothing else, not even the line
    // breaks after them.
    EXPECT_EQ(bold, "1. Licence[i]Refunds[/i]");

    const std::string fallback =
        engine::rich_plain_text(engine::parse_rich_text(TermsOfUsePage::terms_markup(std::nullopt)));
    EXPECT_EQ(fallback,
              "The terms could not be loaded. Please contact " + std::string(support_details::SUPPORT_EMAIL) + ".")
        << "the support address shows as written, brackets and all";
}

class TermsOfUseTest : public test_support::FrontFixture {
public:
    void SetUp() override { start_services(); }
};

TEST_F(TermsOfUseTest, TheButtonOpensTheReaderBesideItsCallerAndEveryBackClosesIt) {
    // Written after the services have started, so the text has to be read when the reader opens.
    write_content("resources/legal/terms_of_use.txt", "## Heading\nBody line\n");
    auto& caller = show(std::make_unique<engine::Control>("Caller"));
    caller.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    auto& button = static_cast<engine::Button&>(caller.add_child_node(TermsOfUse::make_button(caller)));
    button.set_rect({100, 100, 250, 60});
    EXPECT_EQ(button.name(), "TermsButton");
    EXPECT_EQ(button.text(), "TERMS OF USE");
    EXPECT_EQ(button.get_meta(std::string(UISoundManager::META_KEY)), "parchment");
    EXPECT_EQ(button.auto_translate(), engine::AutoTranslate::Disabled);
    step();

    // The three ways share one caller and one button, so each pass also shows that the pass before
    // left them ready for use again.
    for (const char* how : {"BACK", "Esc", "back request"}) {
        // The focus is put on the button first, because closing has to bring it back there.
        button.grab_focus();
        click(button);
        auto* reader = tree.root().find<TextPageScreen>("TermsOfUse");
        ASSERT_NE(reader, nullptr) << how;
        EXPECT_FALSE(caller.visible()) << how;
        EXPECT_EQ(engine::rich_plain_text(reader->body().runs()), "Heading\nBody line\n");
        EXPECT_EQ(gui->focus_owner(), &reader->back_button()) << how;
        if (std::string(how) == "BACK")
            click(reader->back_button());
        else if (std::string(how) == "Esc")
            key(SDLK_ESCAPE);
        else
            back_gesture();
        // Gives a reader that was queued for freeing the time to go. The reader pointer must not
        // be used after this.
        step();
        EXPECT_EQ(tree.root().find<TextPageScreen>("TermsOfUse"), nullptr) << how;
        EXPECT_TRUE(caller.visible()) << how;
        EXPECT_EQ(gui->focus_owner(), &button) << how;
    }
}

TEST_F(TermsOfUseTest, AMissingFileShowsTheFallbackAndACallerGoneBeforeBackIsNoProblem) {
    // Has to exist before the reader is opened, or the message about the missing file would not be
    // caught. This test writes no terms file.
    engine::log::Capture log;
    auto& caller = show(std::make_unique<engine::Control>("Caller"));
    auto* reader = dynamic_cast<TextPageScreen*>(TermsOfUse::open_for(caller, nullptr));
    ASSERT_NE(reader, nullptr);
    step();
    EXPECT_TRUE(log.contains("TermsOfUse: no bundled terms at resources/legal/terms_of_use.txt"));
    EXPECT_TRUE(engine::rich_plain_text(reader->body().runs()).starts_with("The terms could not be loaded."));

    // The caller goes while the reader is still open, and queue_free takes effect during the next
    // step.
    caller.queue_free();
    step();
    EXPECT_EQ(tree.root().find<TextPageScreen>("TermsOfUse"), nullptr)
        << "the reader goes with the screen it was opened from";
}

}  // namespace

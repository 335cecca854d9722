/*
 * Checks the privacy policy twice: first as text, parsed from mark-up into runs without a screen,
 * then as a page opened by the fixture. The text tests read the runs to find headings and links,
 * while the page tests measure the laid-out boxes and send link clicks through the body's signal.
 * Opened addresses are recorded by the fixture's system double, so no browser is needed.
 */
#include "game/front/privacy_policy.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/rich_text_markup.h"
#include "engine/ui/text_measure.h"
#include "game/front/front_fixture.h"
#include "game/front/privacy_policy_text.h"
#include "game/services/screen_switcher.h"

using namespace game;

namespace {

// Counts overlapping hits as well, because the search resumes one character after the last hit:
// "aa" is found twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(PrivacyPolicyTextTest, HasItsHeadingsLinksAndFilledInValuesShownAsWritten) {
    // Both filled-in values contain square brackets, which the mark-up also uses. They must come
    // out as typed and not be read as tags.
    const std::string contact = privacy_policy_text::contact_line(true, "privacy@[x].example");
    const auto runs = engine::parse_rich_text(privacy_policy_text::markup("Tarn [b]wick[/b]", contact));
    const std::string plain = engine::rich_plain_text(runs);
    EXPECT_EQ(occurrences(plain, "Privacy questions and requests: privacy@[x].example."), 2u);
    EXPECT_NE(plain.find("made by Tarn [b]wick[/b]"), std::string::npos) << "the name's brackets are no mark-up";
    EXPECT_NE(plain.find("Last updated: 13 September 2026"), std::string::npos);

    std::vector<std::string> headings, links;
    std::string last_heading;
    // A heading or link may be spread over several runs. Comparing with the last one seen counts
    // such neighbours once, while the same link met again later, after a different one, would be
    // added again.
    for (const auto& r : runs) {
        if (r.style.bold && r.text != last_heading) headings.push_back(last_heading = r.text);
        if (!r.style.url.empty() && (links.empty() || links.back() != r.style.url)) links.push_back(r.style.url);
    }
    EXPECT_EQ(headings.size(), 12u);
    // Compares order as well as content, so the policy must use its links in the sequence of
    // PRIVACY_LINKS.
    EXPECT_EQ(links, std::vector<std::string>(privacy_policy_text::PRIVACY_LINKS.begin(),
                                              privacy_policy_text::PRIVACY_LINKS.end()));
    // Searches the visible text alone; a link's address is held in the run's style and would not
    // be found here.
    for (const char* company : {"Cloudflare", "Gmail", "Google", "Valve"})
        EXPECT_EQ(plain.find(company), std::string::npos) << company;
    EXPECT_NE(plain.find("with the Steam platform's operator,"), std::string::npos) << "named by its role";

    EXPECT_EQ(privacy_policy_text::contact_line(false, "x@y"),
              "A support contact has not been configured for this development build.");
    EXPECT_EQ(privacy_policy_text::developer_or_default(""), "the developer");
}

// The services must be running before a page can be made, since the page takes its context from
// them.
class PrivacyPolicyTest : public test_support::FrontFixture {
public:
    void SetUp() override { start_services(); }
};

TEST_F(PrivacyPolicyTest, TheBodyKeepsInsideItsPageWithAMarginOnEachSide) {
    TextPageScreen& policy = show(PrivacyPolicy::make(screen_context()));
    const engine::RichText& body = policy.body();
    ASSERT_GT(body.size().x, 0.0);
    ASSERT_FALSE(body.boxes().empty());
    // The starting values lie outside any sensible result, so the first box replaces them.
    double left = 1e9, right = 0, top = 1e9;
    for (const auto& b : body.boxes()) {
        left = std::min(left, b.rect.position.x);
        // The right edge is worked out from where the ink starts plus the measured width of the
        // text at size 24, not from the box's own width, so it is the letters that must stay clear
        // of the rim.
        right = std::max(right, b.rect.position.x + b.ink_x + body.text_measure().text_width(b.text, 24));
        top = std::min(top, b.rect.position.y);
    }
    EXPECT_GE(left, 24.0) << "clear of the left rim";
    EXPECT_LE(right, body.size().x - 24.0) << "clear of the right rim";
    EXPECT_GE(top, 16.0) << "clear of the top rim";
    // The 32 is the top margin of 16 and an equal one at the bottom, added to the distance from
    // the first box's top to the last box's end.
    EXPECT_GE(body.content_height(), body.boxes().back().rect.end().y - body.boxes().front().rect.position.y + 32.0)
        << "the page is as tall as its text and both margins";
}

TEST_F(PrivacyPolicyTest, OnlyThePolicysOwnLinksOpenAndBackAlwaysLeadsToTheTitleScreen) {
    // A plain control takes the place of the title, so that going back has a screen to reach and
    // the test can recognise it by name.
    services->screens().add_screen("main_menu", [] { return std::make_unique<engine::Control>("TitleDouble"); });
    TextPageScreen& policy = show(PrivacyPolicy::make(screen_context()));
    EXPECT_EQ(policy.title().text(), "PRIVACY POLICY");
    EXPECT_NE(engine::rich_plain_text(policy.body().runs()).find("Gloamride Privacy Policy"), std::string::npos);

    engine::log::Capture log;
    // Three clicks are sent but one address is opened: the two that are not in PRIVACY_LINKS are
    // dropped.
    policy.body().url_clicked.emit(std::string(privacy_policy_text::PRIVACY_LINKS[1]));
    policy.body().url_clicked.emit("https://evil.example/");
    policy.body().url_clicked.emit("file:///etc/passwd");
    EXPECT_EQ(os->opened, std::vector<std::string>{std::string(privacy_policy_text::PRIVACY_LINKS[1])});
    // The link is one of the policy's own, so the failure comes from the browser alone and must
    // show up in the log.
    os->browser_works = false;
    policy.open_link(std::string(privacy_policy_text::PRIVACY_LINKS[0]));
    EXPECT_TRUE(
        log.contains("PrivacyPolicy: could not open the link " + std::string(privacy_policy_text::PRIVACY_LINKS[0])));

    key(SDLK_ESCAPE);
    // Esc asks for the change; the step carries it out.
    step();
    EXPECT_EQ(tree.current_scene()->name(), "TitleDouble");
}

}  // namespace

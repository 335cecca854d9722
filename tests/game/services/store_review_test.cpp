/*
 * Checks how a store review page is chosen and opened. An address must pass is_review_address
 * before get_url hands it out; get_url picks the page by system name, and open_review sends it to
 * the Steam overlay or to the browser. ReviewOs and FakeSteamClient record what each route was
 * given, so the tests can tell which one was used without opening anything.
 */
#include "game/services/store_review.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/os_services.h"
#include "support/fake_steam_client.h"

using game::ReviewOpenResult;
using game::StoreReview;
using game::StoreReviewPages;

namespace {

// A system that records what it was asked to open and answers as told.
class ReviewOs : public engine::SystemOsServices {
public:
    ReviewOs() : engine::SystemOsServices(engine::CommandLine{}) {}
    std::string os_name() const override { return system; }
    // Plain fields, so a test can change the reported system or the browser's answer between two
    // calls.
    std::string system = "Linux";
    bool browser_works = true;
    std::vector<std::string> opened;

protected:
    // Takes the place of the real launch, so no browser starts. The address is recorded before the
    // answer is given, so a failed launch is listed too.
    bool launch_url(const std::string& url) override {
        opened.push_back(url);
        return browser_works;
    }
};

TEST(StoreReviewTest, OnlySecureAddressesOfNamedHostsCount) {
    // The scheme is matched in any letter case and port 443 is accepted, being the default for
    // https, while 8443 is refused. Hosts need a dotted name, so localhost and bare IP addresses
    // fail. User info, spaces, line breaks and backslashes fail as well, since programs can
    // disagree on which host such an address names.
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://store.steampowered.com/app/480/#app_reviews_hash", true},
        {"https://play.google.com/store/apps/details?id=com.tarnwick.gloamride", true},
        {"HTTPS://apps.apple.com/app/id1", true},
        {"https://itch.io:443/reviews", true},
        {"http://store.steampowered.com/app/480", false},
        {"ftp://store.example.com/x", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://localhost/review", false},
        {"https://192.168.1.10/review", false},
        {"https://[::1]/review", false},
        {"https://user:pw@store.example.com/", false},
        {"https://store.example.com:8443/", false},
        {"https://store.example.com/a b", false},
        {"https://store.example.com/\nSet-Cookie:x", false},
        {"https://-bad.example.com/", false},
        {"https://store..example.com/", false},
        {"https://store.example.com\\@evil.com/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(StoreReview::is_review_address(c.url), c.ok) << c.url;
}

TEST(StoreReviewTest, EachPlatformReadsItsOwnPageAndTheSteamEditionFallsBackToItsStorePage) {
    ReviewOs os;
    // A new StoreReview is built after each change to pages, so no check depends on whether an
    // existing one would notice the change.
    StoreReviewPages pages{.android = "https://play.google.com/store/apps/details?id=g",
                           .ios = "https://apps.apple.com/app/id1",
                           .desktop = "",
                           .steam_app_id = 480,
                           .steam_edition = false};
    StoreReview plain(os, pages);
    EXPECT_EQ(plain.get_url("Android"), pages.android);
    EXPECT_EQ(plain.get_url("iOS"), pages.ios);
    EXPECT_EQ(plain.get_url("Windows"), "") << "no desktop page outside the Steam edition";

    pages.steam_edition = true;
    StoreReview steam(os, pages);
    // With no desktop page named, the Steam edition builds its page from the application id.
    EXPECT_EQ(steam.get_url("Linux"), "https://store.steampowered.com/app/480/#app_reviews_hash");
    pages.desktop = "https://gloamride.example.org/review";
    EXPECT_EQ(StoreReview(os, pages).get_url("Linux"), pages.desktop) << "a named desktop page comes first";

    // Has to exist before the lookup below, or the message about the refused page would be missed.
    engine::log::Capture log;
    pages.android = "http://play.google.com/store/apps/details?id=g";
    EXPECT_EQ(StoreReview(os, pages).get_url("Android"), "") << "an insecure page is no page";
    EXPECT_TRUE(log.contains("not a secure store address"));
}

TEST(StoreReviewTest, OpeningUsesTheOverlayWhenSignedInElseTheBrowserAndNothingWithoutAPage) {
    ReviewOs os;
    const std::string page = "https://store.steampowered.com/app/480/#app_reviews_hash";

    StoreReview none(os, StoreReviewPages{});
    EXPECT_EQ(none.open_review(), ReviewOpenResult::NotConfigured);
    EXPECT_TRUE(os.opened.empty()) << "nothing is opened without a page";

    engine::FakeSteamClient steam;
    ASSERT_TRUE(steam.init(480).ok);
    StoreReview link(os, StoreReviewPages{.steam_app_id = 480, .steam_edition = true}, &steam);
    // The fake client is initialised, signed in and has its overlay on, so the overlay takes the
    // page and the browser list stays empty.
    EXPECT_EQ(link.open_review(), ReviewOpenResult::Opened);
    EXPECT_EQ(steam.overlay_pages(), std::vector<std::string>{page});
    EXPECT_TRUE(os.opened.empty());

    steam.set_overlay_enabled(false);
    EXPECT_EQ(link.open_review(), ReviewOpenResult::Opened);
    EXPECT_EQ(os.opened, std::vector<std::string>{page}) << "without the overlay the browser opens it";
    // The overlay is switched back on so that being signed out is the only reason left for using
    // the browser.
    steam.set_overlay_enabled(true);
    steam.set_logged_on(false);
    EXPECT_EQ(link.open_review(), ReviewOpenResult::Opened);
    EXPECT_EQ(os.opened.size(), 2u) << "signed out of Steam: the browser too";
    EXPECT_EQ(steam.overlay_pages().size(), 1u);

    // Steam is still signed out, so the browser is the route taken, and its refusal becomes the
    // result.
    os.browser_works = false;
    EXPECT_EQ(link.open_review(), ReviewOpenResult::Failed);
}

}  // namespace

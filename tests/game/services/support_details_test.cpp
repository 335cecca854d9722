/*
 * Checks which support addresses count as usable, refusing bracketed placeholders, and how the
 * Steam review link is built from an application id.
 */
#include "game/services/support_details.h"

#include <gtest/gtest.h>

namespace sd = game::support_details;

namespace {

TEST(SupportDetailsTest, OnlyARealAddressCountsAsContact) {
    struct Case {
        const char* address;
        bool usable;
    };
    const Case cases[] = {
        {"help@tarnwick.example", true}, {"", false},        {"no-at-sign", false},
        {"[support address]", false},    {"[x]@y.z", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sd::is_usable_address(c.address), c.usable) << c.address;
    // Compares the two functions instead of expecting true, so the test holds whether or not a
    // usable address is set.
    EXPECT_EQ(sd::has_contact(), sd::is_usable_address(sd::SUPPORT_EMAIL));
    EXPECT_EQ(sd::DEVELOPER_NAME, "Tarnwick");
}

TEST(SupportDetailsTest, SteamReviewPageNamesTheApplication) {
    EXPECT_EQ(sd::steam_review_url(480), "https://store.steampowered.com/app/480/#app_reviews_hash");
}

}  // namespace

// The link to the game's store page for reviews: which address the build names for this
// platform, and opening it (in the Steam overlay where that is up, else the browser).
// Only an https address of a named host counts; anything else is no page at all.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class OsServices;
class SteamClient;
}  // namespace engine

namespace game {

// The review pages a build names, one per platform family.
struct StoreReviewPages {
    std::string android;
    std::string ios;
    std::string desktop;
    // The Steam edition falls back to the game's Steam store page; 0 when there is none.
    unsigned steam_app_id = 0;
    bool steam_edition = false;

    // This build's pages (game/services/support_details.h and the edition).
    static StoreReviewPages from_build();
};

enum class ReviewOpenResult {
    Opened,
    // No review page for this platform: nothing was opened.
    NotConfigured,
    // The overlay and the browser both refused the address.
    Failed,
};

class StoreReview {
public:
    // steam may be null (no Steam client in this edition or run).
    StoreReview(engine::OsServices& os, StoreReviewPages pages, engine::SteamClient* steam = nullptr);

    // The review page for the running system.
    std::string get_url() const;
    // The review page for a platform by its system name ("Android", "iOS"; anything else is
    // the desktop entry); empty when none is configured or the address is not a safe one.
    std::string get_url(std::string_view platform) const;
    ReviewOpenResult open_review();

    // An https address with a host name (no IP literal, no user part, no port other than
    // 443, no spaces or control characters).
    static bool is_review_address(std::string_view url);

private:
    engine::OsServices& os_;
    StoreReviewPages pages_;
    engine::SteamClient* steam_ = nullptr;
};

}  // namespace game

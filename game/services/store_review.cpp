#include "game/services/store_review.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

#include "engine/io/os_services.h"
#include "engine/io/steam_client.h"
#include "game/services/payment_provider.h"
#include "game/services/support_details.h"

namespace game {

namespace {

bool is_ascii_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// A DNS name: dot-separated labels of letters, digits and inner hyphens, at least two
// labels, and a last label that is not all digits (so no IPv4 literal gets through).
bool is_host_name(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    int labels = 0;
    std::string_view last;
    std::size_t start = 0;
    while (start <= host.size()) {
        const std::size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view label = host.substr(start, dot - start);
        if (label.empty() || label.size() > 63) return false;
        if (label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!is_ascii_alnum(c) && c != '-') return false;
        ++labels;
        last = label;
        start = dot + 1;
        if (dot == host.size()) break;
    }
    if (labels < 2) return false;
    return !std::all_of(last.begin(), last.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool iequals_prefix(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

StoreReviewPages StoreReviewPages::from_build() {
    StoreReviewPages pages;
    pages.android = std::string(support_details::ANDROID_REVIEW_URL);
    pages.ios = std::string(support_details::IOS_REVIEW_URL);
    pages.desktop = std::string(support_details::PC_REVIEW_URL);
    pages.steam_app_id = static_cast<unsigned>(std::max(0LL, PaymentDetails::from_build().steam_app_id));
    pages.steam_edition = engine::BuildFeatures::from_build().steam;
    return pages;
}

StoreReview::StoreReview(engine::OsServices& os, StoreReviewPages pages, engine::SteamClient* steam)
    : os_(os), pages_(std::move(pages)), steam_(steam) {}

bool StoreReview::is_review_address(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (!iequals_prefix(url, scheme)) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return false;
    std::string_view rest = url.substr(scheme.size());
    const std::size_t end = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, end);
    if (authority.find('@') != std::string_view::npos) return false;
    if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        if (authority.substr(colon + 1) != "443") return false;
        authority = authority.substr(0, colon);
    }
    return is_host_name(authority);
}

std::string StoreReview::get_url() const { return get_url(os_.os_name()); }

std::string StoreReview::get_url(std::string_view platform) const {
    std::string url;
    if (platform == "Android")
        url = pages_.android;
    else if (platform == "iOS")
        url = pages_.ios;
    else {
        url = pages_.desktop;
        if (url.empty() && pages_.steam_edition && pages_.steam_app_id > 0)
            url = support_details::steam_review_url(pages_.steam_app_id);
    }
    if (url.empty()) return {};
    if (!is_review_address(url)) {
        spdlog::warn("StoreReview: the review page for {} is not a secure store address; no review link", platform);
        return {};
    }
    return url;
}

ReviewOpenResult StoreReview::open_review() {
    const std::string url = get_url();
    if (url.empty()) return ReviewOpenResult::NotConfigured;
    if (pages_.steam_edition && steam_ && steam_->running() && steam_->logged_on() && steam_->overlay_enabled() &&
        steam_->open_overlay_web_page(url))
        return ReviewOpenResult::Opened;
    return os_.open_url(url) ? ReviewOpenResult::Opened : ReviewOpenResult::Failed;
}

}  // namespace game

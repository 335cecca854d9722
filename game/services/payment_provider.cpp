/*
 * Collects the payment settings fixed at build time, supplies neutral defaults for a seller to
 * override, and simulates purchases with a timer. In the stub, start_purchase hands the order to
 * watch, which stores pack and token and starts the timer. The timeout runs pay, which ends the
 * order with purchase_paid or purchase_failed. A stored token marks an order as open, so one order
 * is followed at a time.
 */
#include "game/services/payment_provider.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cctype>
#include <typeindex>

#include "engine/core/timer.h"

namespace game {

bool PaymentDetails::has_server() const { return server_url.starts_with("https://"); }

#ifndef GLOAMRIDE_PAYMENT_SERVER_URL
#define GLOAMRIDE_PAYMENT_SERVER_URL ""
#endif
#ifndef GLOAMRIDE_BUILD_KEY
#define GLOAMRIDE_BUILD_KEY ""
#endif
#ifndef GLOAMRIDE_STEAM_APP_ID
#define GLOAMRIDE_STEAM_APP_ID 0
#endif
#ifndef GLOAMRIDE_STEAM_TICKET_IDENTITY
#define GLOAMRIDE_STEAM_TICKET_IDENTITY "ojxvjtla-jdcznywc"
#endif

std::string PaymentDetails::base_address(std::string_view url) {
    if (!url.starts_with("https://")) return {};
    while (url.ends_with('/')) url.remove_suffix(1);
    return url.size() > std::string_view("https://").size() ? std::string(url) : std::string();
}

bool PaymentDetails::is_build_key(std::string_view key) {
    // The length test comes first, so indexes 4 and 7 exist. Only the shape is checked:
    // "0000.99.99" passes.
    if (key.size() != 10 || key[4] != '.' || key[7] != '.') return false;
    // std::isdigit is undefined for negative values other than EOF, hence the cast for bytes above
    // 127 where char is signed.
    for (std::size_t i = 0; i < key.size(); ++i)
        if (i != 4 && i != 7 && !std::isdigit(static_cast<unsigned char>(key[i]))) return false;
    return true;
}

PaymentDetails PaymentDetails::from_build() {
    PaymentDetails d;
    const std::string_view url = GLOAMRIDE_PAYMENT_SERVER_URL;
    d.server_url = base_address(url);
    // A plain-http or malformed address would send order codes in the clear: no service then.
    if (!url.empty() && d.server_url.empty())
        spdlog::warn("PaymentDetails: the payment service address is not an https address; purchases are off.");
    d.build_key = GLOAMRIDE_BUILD_KEY;
    if (!is_build_key(d.build_key)) spdlog::warn("PaymentDetails: the build key is not of the form YYYY.MM.DD.");
    d.steam_app_id = GLOAMRIDE_STEAM_APP_ID;
    d.ticket_identity = GLOAMRIDE_STEAM_TICKET_IDENTITY;
    return d;
}

PaymentProvider::PaymentProvider() : engine::Node("PaymentProvider") {}

bool PaymentProvider::start_purchase(const std::string&, const std::string&) { return false; }
void PaymentProvider::watch(const std::string&, const std::string&) {}
void PaymentProvider::stop() {}
void PaymentProvider::audit_tokens(const std::vector<std::string>&) {}
bool PaymentProvider::is_available() const { return true; }
std::string PaymentProvider::provider_name() const { return "the payment service"; }
std::string PaymentProvider::payment_note() const { return "Prices in USD."; }
std::string PaymentProvider::checkout_hint() const {
    return "Complete the purchase, then return here. Diamonds arrive automatically.";
}

bool is_release_provider(const PaymentProvider& provider) {
    // The PayPal and Steam wallet sellers (game/shop) name themselves; the shop's services
    // cannot know those classes. Only the very class that names itself counts.
    const std::type_info* kind = provider.release_kind();
    // typeid on a polymorphic reference gives the object's real class. A class derived from a
    // seller inherits its release_kind, which then names the base and does not match; a null kind
    // is refused as well.
    return kind && std::type_index(*kind) == std::type_index(typeid(provider));
}

StubPaymentProvider::StubPaymentProvider() : timer_(add_child<engine::Timer>(PAY_DELAY_SEC, true)) {
    timer_.set_name("StubPayTimer");
    timer_.timeout.connect([this] { pay(); }, this);
}

bool StubPaymentProvider::start_purchase(const std::string& pack_id, const std::string& token) {
    opened_urls.push_back(fmt::format("stub://checkout?pack={}&token={}", pack_id, token));
    watch(pack_id, token);
    purchase_progress.emit(token, fmt::format("Stub checkout open. Paying in {:.1f} seconds.", delay));
    return true;
}

void StubPaymentProvider::watch(const std::string& pack_id, const std::string& token) {
    // A new order replaces the one held. delay is read here, so changing it affects the next order
    // watched.
    pack_ = pack_id;
    token_ = token;
    timer_.start(delay);
}

void StubPaymentProvider::stop() {
    pack_.clear();
    token_.clear();
    timer_.stop();
}

void StubPaymentProvider::pay() {
    if (token_.empty()) return;
    // Copied because stop clears both fields. stop runs before the signal so that an order started
    // by a listener is not cleared afterwards.
    const std::string token = token_;
    const std::string pack = pack_.empty() ? std::string(RESTORED_PACK) : pack_;
    stop();
    if (outcome == "paid")
        purchase_paid.emit(token, pack);
    else
        purchase_failed.emit(token, "Stub declined the payment.");
}

}  // namespace game

/*
 * Builds the checkout address, opens it in the browser, then hands the order to the base class,
 * which polls until it ends.
 */
#include "game/shop/paypal_payment_provider.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/io/os_services.h"
#include "engine/io/uri.h"

namespace game {

PaypalPaymentProvider::PaypalPaymentProvider(engine::HttpClient& http, std::string server_url, std::string build_key,
                                             engine::OsServices& os)
    : ServerPaymentProvider(http, std::move(server_url)), build_key_(std::move(build_key)), os_(os) {}

// Returning false emits no signal and leaves an order already being watched untouched, because
// watch() runs only after the browser has opened.
bool PaypalPaymentProvider::start_purchase(const std::string& pack_id, const std::string& token) {
    if (server_url().empty()) return false;
    // The values are encoded so that a character such as & cannot split the query.
    const std::string page =
        fmt::format("{}/checkout?pack={}&token={}&build={}", server_url(), engine::uri_encode(pack_id),
                    engine::uri_encode(token), engine::uri_encode(build_key_));
    if (!os_.open_url(page)) {
        spdlog::warn("PaypalPaymentProvider: Could not open the payment page in a browser.");
        return false;
    }
    watch(pack_id, token);
    purchase_progress.emit(token, checkout_hint());
    return true;
}

}  // namespace game

#include "game/services/payment_provider.h"

#include <fmt/format.h>

#include <array>
#include <typeindex>

#include "engine/core/timer.h"

namespace game {

bool PaymentDetails::has_server() const { return server_url.starts_with("https://"); }

PaymentDetails PaymentDetails::from_build() {
    // No payment service is configured for this build yet, so no provider is installed.
    return {};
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
    // The PayPal and Steam wallet providers join this list as they are built; until
    // then a release build installs no provider at all.
    static const std::array<std::type_index, 0> release_kinds{};
    const std::type_index kind(typeid(provider));
    for (const std::type_index& allowed : release_kinds)
        if (allowed == kind) return true;
    return false;
}

StubPaymentProvider::StubPaymentProvider() : timer_(add_child<engine::Timer>(PAY_DELAY_SEC, true)) {
    timer_.set_name("StubPayTimer");
    timer_.timeout.connect([this] { pay(); }, this);
}

bool StubPaymentProvider::start_purchase(const std::string& pack_id, const std::string& token) {
    watch(pack_id, token);
    purchase_progress.emit(token, fmt::format("Stub checkout open. Paying in {:.1f} seconds.", PAY_DELAY_SEC));
    return true;
}

void StubPaymentProvider::watch(const std::string& pack_id, const std::string& token) {
    pack_ = pack_id;
    token_ = token;
    timer_.start(PAY_DELAY_SEC);
}

void StubPaymentProvider::stop() {
    pack_.clear();
    token_.clear();
    timer_.stop();
}

void StubPaymentProvider::pay() {
    if (token_.empty()) return;
    const std::string token = token_;
    const std::string pack = pack_.empty() ? std::string(RESTORED_PACK) : pack_;
    pack_.clear();
    token_.clear();
    purchase_paid.emit(token, pack);
}

}  // namespace game

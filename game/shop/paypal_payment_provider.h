// The PayPal seller: opens the payment service's checkout page in the player's browser,
// then follows the order as the service's own seller does.
#pragma once

#include "game/shop/server_payment_provider.h"

namespace engine {
class OsServices;
}

namespace game {

class PaypalPaymentProvider : public ServerPaymentProvider {
public:
    PaypalPaymentProvider(engine::HttpClient& http, std::string server_url, std::string build_key,
                          engine::OsServices& os);

    bool start_purchase(const std::string& pack_id, const std::string& token) override;
    std::string provider_name() const override { return "PayPal"; }
    std::string payment_note() const override {
        return "Packs are paid through PayPal in your browser. Prices in USD.";
    }
    std::string checkout_hint() const override {
        return "Finish paying in your browser. Diamonds arrive here automatically.";
    }
    const std::type_info* release_kind() const override { return &typeid(PaypalPaymentProvider); }

private:
    std::string build_key_;
    engine::OsServices& os_;
};

}  // namespace game

/*
 * Returns a closure that builds a seller when called. It holds the HTTP client and system services
 * by reference and the Steam client as a plain pointer, so it must not outlive them either.
 */
#include "game/shop/payment_provider_factory.h"

#include "game/shop/paypal_payment_provider.h"
#include "game/shop/steam_payment_provider.h"

namespace game {

PackOrders::ProviderFactory payment_provider_factory(engine::HttpClient& http, engine::OsServices& os,
                                                     engine::SteamClient* steam) {
    return [&http, &os, steam](ProviderKind kind, const PaymentDetails& details) -> std::unique_ptr<PaymentProvider> {
        switch (kind) {
            case ProviderKind::Steam:
                return std::make_unique<SteamPaymentProvider>(http, details, steam);
            case ProviderKind::PayPal:
                return std::make_unique<PaypalPaymentProvider>(http, details.server_url, details.build_key, os);
            case ProviderKind::None:
                // Leaves the switch for the null return, so callers must cope with no seller.
                break;
        }
        return nullptr;
    };
}

}  // namespace game

// Makes the seller an edition installs at start, for ShopManager: the Steam wallet seller
// or the PayPal seller, over the run's HTTP client, system services and Steam client.
#pragma once

#include "game/services/pack_orders.h"

namespace engine {
class HttpClient;
class OsServices;
class SteamClient;
}  // namespace engine

namespace game {

// All three must outlive every provider made; steam may be null.
PackOrders::ProviderFactory payment_provider_factory(engine::HttpClient& http, engine::OsServices& os,
                                                     engine::SteamClient* steam);

}  // namespace game

// The Steam wallet seller: asks Steam for a web-API ticket, starts the wallet order through
// the payment service, waits for the player's approval in the Steam overlay, asks the service
// to finalise, and polls the status endpoint meanwhile as its fallback.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/io/steam_client.h"
#include "game/shop/server_payment_provider.h"

namespace game {

class SteamPaymentProvider : public ServerPaymentProvider {
public:
    static constexpr int RESULT_OK = 1;
    static constexpr double POST_TIMEOUT_SEC = 20.0;

    // steam: the run's Steam client, or null (then Steam purchases are unavailable).
    SteamPaymentProvider(engine::HttpClient& http, const PaymentDetails& details, engine::SteamClient* steam);

    bool start_purchase(const std::string& pack_id, const std::string& token) override;
    void stop() override;
    bool is_available() const override;
    std::string provider_name() const override { return "Steam"; }
    std::string payment_note() const override {
        return "Packs are paid with your Steam wallet. Prices in USD; Steam charges your wallet currency.";
    }
    std::string checkout_hint() const override {
        return "Approve the purchase in the Steam window. Diamonds arrive here automatically.";
    }
    const std::type_info* release_kind() const override { return &typeid(SteamPaymentProvider); }
    // The SteamID takes the install id's place while Steam is up.
    std::string claimant() const override;

protected:
    void on_enter_tree() override;

private:
    // (HTTP status, 0 when the exchange did not complete; the reply object or the error record)
    using ReplyHandler = std::function<void(long, const nlohmann::json&)>;

    void start_steam();
    void post(const std::string& path, const nlohmann::ordered_json& body, ReplyHandler handler);
    void on_post(const engine::HttpResponse& response);
    void on_ticket(engine::AuthTicketHandle handle, int result, const std::vector<std::uint8_t>& ticket);
    void on_start_reply(const std::string& token, long status, const nlohmann::json& reply);
    void on_approval(std::uint64_t order_id, bool authorized);

    std::uint32_t app_id_ = 0;
    std::string build_key_;
    std::string ticket_identity_;
    engine::SteamClient* steam_ = nullptr;
    bool steam_up_ = false;
    bool set_up_ = false;
    engine::HttpChannel post_;
    ReplyHandler handler_;
    // The order being handled and where it stands.
    std::string order_token_;
    std::string order_pack_;
    engine::AuthTicketHandle ticket_ = 0;
    std::string awaiting_ticket_;
    std::string awaiting_approval_;
    std::string orderid_;
};

}  // namespace game

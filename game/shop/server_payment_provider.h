// The payment service's own seller: follows one order code at a time by polling the
// service's status endpoint, and re-checks credited codes for refunds beside it. The base
// of the PayPal and Steam sellers; never installed by itself.
#pragma once

#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/io/http_client.h"
#include "game/services/payment_provider.h"

namespace engine {
class Timer;
}

namespace game {

class ServerPaymentProvider : public PaymentProvider {
public:
    static constexpr double POLL_INTERVAL = 4.0;
    static constexpr double POLL_TIMEOUT = 1800.0;
    static constexpr double STATUS_TIMEOUT_SEC = 15.0;

    // server_url: the service's https base address; any other address reaches nothing.
    ServerPaymentProvider(engine::HttpClient& http, std::string server_url);

    void watch(const std::string& pack_id, const std::string& token) override;
    void stop() override;
    void audit_tokens(const std::vector<std::string>& tokens) override;

    // Who the player is towards the service: install id, ":" and the active profile slot.
    virtual std::string claimant() const;
    const std::string& server_url() const { return server_url_; }
    // A text field of a reply; empty when missing or not a text.
    static std::string reply_text(const nlohmann::json& reply, const char* key);

protected:
    // A status reply of the watched order: paid, ended unpaid, or still open.
    void apply_status_reply(const nlohmann::json& reply);
    // The claimant with `player` in place of the install id.
    std::string claimant_for(const std::string& player) const;
    const std::string& watched_token() const { return token_; }
    engine::HttpClient& http() { return http_; }

private:
    void poll();
    void stop_polling();
    void on_status(const engine::HttpResponse& response);
    void next_audit();
    void on_audit(const engine::HttpResponse& response);
    engine::HttpRequest status_request(const std::string& token) const;

    engine::HttpClient& http_;
    std::string server_url_;
    engine::HttpChannel status_;
    engine::HttpChannel audit_;
    engine::Timer& timer_;
    std::string token_;
    std::string pack_;
    double elapsed_ = 0.0;
    std::deque<std::string> audit_queue_;
    std::string audit_code_;
};

}  // namespace game

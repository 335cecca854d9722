/*
 * Carries one Steam wallet purchase at a time through a chain of callbacks: ticket request, init
 * post, player approval, finalize post, with status polling running alongside from the accepted
 * init reply onward. The awaiting strings mark which answer is due, and an empty one makes a late
 * or repeated answer fall through. Callbacks carry the purchase token by value and compare it with
 * the current order before touching state. Failures clear the order first and then report the
 * token.
 */
#include "game/shop/steam_payment_provider.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "game/services/find_service.h"
#include "game/services/settings_manager.h"

namespace game {

using nlohmann::json;

namespace {

// Shaped like a service reply with an "error" text, so reply handlers need no separate path for a
// failed exchange; on_start_reply() shows this text to the player.
const json& unreachable() {
    static const json record = {{"error", "Could not reach the payment server."}};
    return record;
}

}  // namespace

SteamPaymentProvider::SteamPaymentProvider(engine::HttpClient& http, const PaymentDetails& details,
                                           engine::SteamClient* steam)
    : ServerPaymentProvider(http, details.server_url),
      app_id_(details.steam_app_id > 0 ? static_cast<std::uint32_t>(details.steam_app_id) : 0),
      build_key_(details.build_key),
      ticket_identity_(details.ticket_identity),
      steam_(steam),
      post_(http, POST_TIMEOUT_SEC) {
    post_.completed.connect([this](const engine::HttpResponse& r) { on_post(r); }, this);
}

// The flag is raised before the attempt, so entering the tree again neither connects the signals
// twice nor retries a failed start.
void SteamPaymentProvider::on_enter_tree() {
    ServerPaymentProvider::on_enter_tree();
    if (!std::exchange(set_up_, true)) start_steam();
}

void SteamPaymentProvider::start_steam() {
    if (!steam_) {
        spdlog::warn("SteamPaymentProvider: the Steam client binding is not loaded; Steam purchases are unavailable.");
        return;
    }
    const auto started = steam_->init(app_id_);
    if (!started.ok) {
        spdlog::warn("SteamPaymentProvider: Steam init failed: {}", started.error);
        // Dropping the pointer keeps is_available() false for the rest of this object's life.
        steam_ = nullptr;
        return;
    }
    steam_up_ = true;
    // The run's one pump delivers every answer; these filter by their own ticket and order.
    steam_->web_api_ticket_received.connect(
        [this](engine::AuthTicketHandle h, int result, const std::vector<std::uint8_t>& bytes) {
            on_ticket(h, result, bytes);
        },
        this);
    steam_->microtransaction_authorized.connect(
        [this](std::uint32_t, std::uint64_t order, bool authorized) { on_approval(order, authorized); }, this);
    spdlog::info("SteamPaymentProvider: Steam payment provider ready (logged on: {}).",
                 steam_->logged_on() ? "true" : "false");
}

bool SteamPaymentProvider::is_available() const { return steam_up_ && steam_ && steam_->logged_on(); }

// An account id of 0 counts as unknown and falls back to the base class's claimant.
std::string SteamPaymentProvider::claimant() const {
    if (steam_up_ && steam_ && steam_->account_id() != 0) return claimant_for(std::to_string(steam_->account_id()));
    return ServerPaymentProvider::claimant();
}

bool SteamPaymentProvider::start_purchase(const std::string& pack_id, const std::string& token) {
    if (!is_available()) {
        spdlog::warn("SteamPaymentProvider: Steam is not running or not logged in.");
        return false;
    }
    // Must come before the fields below are filled, because stop() clears them all; it also
    // abandons an order still under way.
    stop();
    order_pack_ = pack_id;
    order_token_ = token;
    awaiting_ticket_ = token;
    ticket_ = steam_->request_web_api_ticket(ticket_identity_);
    if (ticket_ == 0) {
        stop();
        return false;
    }
    purchase_progress.emit(token, "Contacting Steam…");
    return true;
}

void SteamPaymentProvider::stop() {
    ServerPaymentProvider::stop();
    // Tickets are only forgotten, never cancelled with Steam.
    order_token_.clear();
    order_pack_.clear();
    awaiting_ticket_.clear();
    awaiting_approval_.clear();
    orderid_.clear();
    ticket_ = 0;
    // With the handler gone, on_post() ignores a completion that still arrives for the old
    // request.
    handler_ = {};
    post_.cancel();
}

// The client's ticket signal is shared with other requesters, so the handle decides whether the
// answer belongs to this order.
void SteamPaymentProvider::on_ticket(engine::AuthTicketHandle handle, int result,
                                     const std::vector<std::uint8_t>& ticket) {
    if (awaiting_ticket_.empty() || handle != ticket_) return;
    // Taking the token out makes a second answer for the same ticket return early, and the local
    // copy survives the stop() below for the failure signal.
    const std::string token = std::exchange(awaiting_ticket_, std::string());
    if (result != RESULT_OK) {
        stop();
        purchase_failed.emit(token,
                             "Steam could not confirm your session. Restart the game through Steam and try again.");
        return;
    }
    std::string language = "en";
    // Keeps the first two characters, so "pt_BR" is sent as "pt"; without a settings service "en"
    // stays.
    if (const auto* settings = find_service<SettingsManager>(*this)) language = settings->language.substr(0, 2);
    nlohmann::ordered_json body;
    body["pack"] = order_pack_;
    body["token"] = token;
    body["steamid"] = std::to_string(steam_ ? steam_->account_id() : 0);
    body["ticket"] = engine::ticket_hex(ticket);
    body["language"] = language;
    body["build"] = build_key_;
    post("/api/steam/init", body,
         [this, token](long status, const json& reply) { on_start_reply(token, status, reply); });
}

// Needs both HTTP 200 and status "pending" to go on; a 200 with another status ends the order with
// the reply's error text, or the general text when there is none.
void SteamPaymentProvider::on_start_reply(const std::string& token, long status, const json& reply) {
    if (token != order_token_) return;
    if (status == 200 && reply_text(reply, "status") == "pending") {
        orderid_ = reply_text(reply, "orderid");
        awaiting_approval_ = token;
        // Polling runs from here to the end, in case Steam's answer never comes.
        watch(order_pack_, token);
        purchase_progress.emit(token, checkout_hint());
        return;
    }
    std::string reason = reply_text(reply, "error");
    if (reason.empty()) reason = "Steam could not start the purchase. Try again in a moment.";
    // Clearing comes before the signal, so a listener that starts a new purchase at once does not
    // have it wiped afterwards.
    stop();
    purchase_failed.emit(token, reason);
}

void SteamPaymentProvider::on_approval(std::uint64_t order_id, bool authorized) {
    if (awaiting_approval_.empty()) return;
    // The order number is compared as text, and only when the init reply supplied one.
    if (!orderid_.empty() && std::to_string(order_id) != orderid_) return;
    const std::string token = std::exchange(awaiting_approval_, std::string());
    if (!authorized) {
        stop();
        purchase_failed.emit(token, "Purchase cancelled in Steam.");
        return;
    }
    purchase_progress.emit(token, "Confirming with Steam…");
    nlohmann::ordered_json body;
    body["token"] = token;
    body["claimant"] = claimant();
    // Whatever its HTTP status; a reply with no ending leaves the order to polling.
    post("/api/steam/finalize", body, [this, token](long, const json& reply) {
        // Polling may have settled this order, or a new one may have begun, while the post was in
        // flight; the reply counts only if the token is still both current and watched.
        if (token == order_token_ && token == watched_token()) apply_status_reply(reply);
    });
}

// One exchange runs at a time: a new post cancels the previous one and replaces its handler. When
// the request cannot be started, the handler runs before this returns, with status 0 and the error
// record.
void SteamPaymentProvider::post(const std::string& path, const nlohmann::ordered_json& body, ReplyHandler handler) {
    post_.cancel();
    handler_ = std::move(handler);
    auto req = engine::HttpRequest::post(server_url() + path, body.dump(), {"Content-Type: application/json"});
    req.https_only = true;
    if (server_url().empty() || !post_.request(std::move(req))) {
        ReplyHandler h = std::exchange(handler_, {});
        h(0, unreachable());
    }
}

void SteamPaymentProvider::on_post(const engine::HttpResponse& response) {
    // The handler is moved to a local before it runs, because it may call stop() or post(), which
    // overwrite handler_; the local keeps the captured token alive until the call ends.
    ReplyHandler h = std::exchange(handler_, {});
    if (!h) return;
    const long status = response.result == engine::HttpResult::Success ? response.status : 0;
    auto body = response.result == engine::HttpResult::Success ? response.json() : std::nullopt;
    // The status survives an unreadable body: a completed 502 carrying an HTML page reaches the
    // handler as 502 with the error record.
    h(status, body && body->is_object() ? *body : unreachable());
}

}  // namespace game

/*
 * Polls for one watched order and audits credited codes one at a time, each on its own channel so
 * neither holds up the other. An empty token_ means no order is watched, and an empty audit_code_
 * means no audit is in flight. Timer ticks lead to poll(), on_status() and apply_status_reply(),
 * which ends the order with a paid or failed signal or leaves it open. Audits go from the queue
 * through next_audit() to on_audit(), which starts the next one.
 */
#include "game/shop/server_payment_provider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/timer.h"
#include "engine/io/uri.h"
#include "game/data/shop_items.h"
#include "game/services/find_service.h"
#include "game/services/pack_orders.h"
#include "game/services/profile_manager.h"
#include "game/services/settings_manager.h"

namespace game {

using nlohmann::json;

namespace {

// The body of a completed HTTP 200 answer when it is a JSON object.
std::optional<json> status_object(const engine::HttpResponse& r) {
    if (r.result != engine::HttpResult::Success || r.status != 200) return std::nullopt;
    auto body = r.json();
    if (!body || !body->is_object()) return std::nullopt;
    return body;
}

// These endings are final. Any other text except "paid", an empty one included, leaves the order
// open for the next poll.
bool is_unpaid_ending(const std::string& status) {
    return status == "failed" || status == "cancelled" || status == "refunded" || status == "exhausted";
}

}  // namespace

ServerPaymentProvider::ServerPaymentProvider(engine::HttpClient& http, std::string server_url)
    : http_(http),
      server_url_(PaymentDetails::base_address(server_url)),
      status_(http, STATUS_TIMEOUT_SEC),
      audit_(http, STATUS_TIMEOUT_SEC),
      timer_(add_child<engine::Timer>(POLL_INTERVAL)) {
    timer_.set_name("PollTimer");
    timer_.timeout.connect([this] { poll(); }, this);
    status_.completed.connect([this](const engine::HttpResponse& r) { on_status(r); }, this);
    audit_.completed.connect([this](const engine::HttpResponse& r) { on_audit(r); }, this);
}

// Slot 0 stands in when no profile service is found. Player "abc" on slot 2 becomes "abc:2".
std::string ServerPaymentProvider::claimant_for(const std::string& player) const {
    const auto* profiles = find_service<ProfileManager>(*this);
    return fmt::format("{}:{}", player, profiles ? profiles->active_profile() : 0);
}

std::string ServerPaymentProvider::claimant() const {
    auto* settings = find_service<SettingsManager>(*this);
    return settings ? claimant_for(settings->install_id()) : std::string();
}

std::string ServerPaymentProvider::reply_text(const json& reply, const char* key) {
    auto it = reply.find(key);
    return it != reply.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Serves both polls and audits. claimant() is virtual, so a subclass that overrides it changes who
// asks in both.
engine::HttpRequest ServerPaymentProvider::status_request(const std::string& token) const {
    auto req = engine::HttpRequest::get(fmt::format("{}/api/status?claimant={}&token={}", server_url_,
                                                    engine::uri_encode(claimant()), engine::uri_encode(token)));
    req.https_only = true;
    return req;
}

// ---- following an order -------------------------------------------------------------------

void ServerPaymentProvider::watch(const std::string& pack_id, const std::string& token) {
    pack_ = pack_id;
    token_ = token;
    elapsed_ = 0.0;
    // Drops the answer still due for the previous code: apply_status_reply() does not check which
    // code a reply belongs to and would credit it to the new one.
    status_.cancel();
    timer_.start(POLL_INTERVAL);
    // Asks at once instead of waiting for the first tick.
    poll();
}

// Keeps token_ and pack_, so the order still counts as watched; stop() forgets them as well.
void ServerPaymentProvider::stop_polling() {
    timer_.stop();
    status_.cancel();
}

void ServerPaymentProvider::stop() {
    token_.clear();
    pack_.clear();
    stop_polling();
}

void ServerPaymentProvider::poll() {
    if (token_.empty() || status_.busy()) return;
    // Counts polls rather than real time, and ticks that find a request in flight add nothing. The
    // 450th poll reaches 1800 and still asks; the 451st gives up.
    elapsed_ += POLL_INTERVAL;
    if (elapsed_ > POLL_TIMEOUT) {
        // The code stays watched: the player may still RESTORE it or cancel.
        timer_.stop();
        purchase_progress.emit(
            token_, fmt::format("Still waiting for {}. If you already paid, use RESTORE with your order code.",
                                provider_name()));
        return;
    }
    if (server_url_.empty()) return;
    status_.request(status_request(token_));
}

void ServerPaymentProvider::on_status(const engine::HttpResponse& response) {
    // Failures, other statuses and bodies that are no object: the next tick asks again.
    if (auto reply = status_object(response)) apply_status_reply(*reply);
}

void ServerPaymentProvider::apply_status_reply(const json& reply) {
    // Ignores a reply that comes after stop().
    if (token_.empty() || !reply.is_object()) return;
    const std::string status = reply_text(reply, "status");
    // A copy, because stop() clears token_ before the signals below use it.
    const std::string token = token_;
    if (status == "paid") {
        std::string pack = reply_text(reply, "pack");
        // The pack named by the service wins; the one passed to watch() is only the fallback.
        if (pack.empty()) pack = pack_;
        if (!shop::find_pack(pack)) {
            // Nothing could be credited for it: the order stays open at the shop, and the
            // player has the code to show.
            stop_polling();
            purchase_progress.emit(token, fmt::format("Order {} is paid, but the payment service did not name the "
                                                      "pack. Contact support with this order code.",
                                                      token));
            return;
        }
        // Stops before emitting, so a listener can start watching another order from the signal
        // without having it cleared afterwards.
        stop();
        purchase_paid.emit(token, pack);
    } else if (is_unpaid_ending(status)) {
        std::string reason = reply_text(reply, "message");
        if (reason.empty()) reason = fmt::format("{} did not complete the payment.", provider_name());
        stop();
        purchase_failed.emit(token, reason);
    }
}

// ---- refund audit -------------------------------------------------------------------------

void ServerPaymentProvider::audit_tokens(const std::vector<std::string>& tokens) {
    for (const std::string& code : tokens) {
        // Skips codes of the wrong length and the one being asked about; the search below skips
        // those already queued. A code answered earlier may be queued again.
        if (code.size() != PackOrders::ORDER_CODE_CHARS || code == audit_code_) continue;
        if (std::find(audit_queue_.begin(), audit_queue_.end(), code) == audit_queue_.end())
            audit_queue_.push_back(code);
    }
    next_audit();
}

void ServerPaymentProvider::next_audit() {
    // One audit at a time: a call made during a request only leaves its codes in the queue, and
    // on_audit() picks them up.
    if (!audit_code_.empty() || audit_queue_.empty()) return;
    std::string code = std::move(audit_queue_.front());
    audit_queue_.pop_front();
    // A request that cannot start drops its code; the rest wait for the next call.
    if (server_url_.empty() || !audit_.request(status_request(code))) return;
    // Set only once the request has started, or a failed start would block the queue for good.
    audit_code_ = std::move(code);
}

void ServerPaymentProvider::on_audit(const engine::HttpResponse& response) {
    // Clears the marker first, so the next audit can start, even from a listener of the signal
    // below.
    const std::string code = std::exchange(audit_code_, std::string());
    if (auto reply = status_object(response); reply && reply_text(*reply, "status") == "refunded") {
        double diamonds = 0.0;
        if (auto it = reply->find("diamonds"); it != reply->end() && it->is_number()) diamonds = it->get<double>();
        diamonds = std::trunc(diamonds);
        const double most = std::numeric_limits<int>::max();
        // Bounds the number before the cast, which is undefined for values an int cannot hold.
        // 12.9 gives 12, -5 or a missing field gives 0, and 3e9 gives 2147483647.
        const int back = std::isnan(diamonds) || diamonds <= 0.0 ? 0 : static_cast<int>(std::min(diamonds, most));
        purchase_revoked.emit(code, back);
    }
    // Runs after failed answers too, so one bad reply does not stall the queue; its code is not
    // put back.
    next_audit();
}

}  // namespace game

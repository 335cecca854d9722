/*
 * Runs diamond-pack purchases around a single open order held in ShopState. A new or restored
 * order is first recorded through commit_, then its code goes to the installed payment provider,
 * whose signals come back through on_paid, on_failed and revoke_pack. Credits and refunds are
 * matched by order code against the claimed and revoked lists, so a repeated report for a listed
 * code changes no diamonds. The state has to be loaded before after_load runs, because that call
 * resumes the saved order and, the first time, picks the edition's provider.
 */
#include "game/services/pack_orders.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <limits>
#include <optional>

#include "engine/io/build_features.h"
#include "engine/io/json_store.h"
#include "engine/io/os_services.h"
#include "game/services/shop_wallet.h"

namespace game {

using nlohmann::json;

namespace {

// The cast to unsigned char matters: std::tolower is undefined for a negative char.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A list of stored order codes: codes of the right form, lower-cased, the newest `limit` kept.
std::vector<std::string> code_list(const json& obj, std::string_view key, std::size_t limit) {
    std::vector<std::string> out;
    // A missing key or a value that is not an array gives an empty list, so an older or damaged
    // file still loads.
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_array()) return out;
    for (const json& entry : *it)
        if (entry.is_string() && PackOrders::is_order_code(entry.get<std::string>()))
            out.push_back(lower(entry.get<std::string>()));
    // Trimming comes after the filter, so malformed entries take up no places. With 203 good codes
    // and a limit of 200, the first 3 are dropped.
    if (out.size() > limit) out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(limit));
    return out;
}

// New codes go to the back, so the front is the oldest and is what falls out at the limit.
// code_list relies on the same order.
void push_limited(std::vector<std::string>& list, std::string code, std::size_t limit) {
    list.push_back(std::move(code));
    if (list.size() > limit) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(limit));
}

// The comparison is exact. Callers pass a code that has been through lower(), as the stored ones
// have.
bool contains(const std::vector<std::string>& list, std::string_view code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// 16 bytes from the system's secure random source as 32 lower-case hex digits.
std::optional<std::string> new_order_code() {
    std::array<std::uint8_t, 16> bytes{};
    // Without secure randomness there is no code at all, and begin_pack_purchase turns that into a
    // failed purchase.
    if (!engine::fill_secure_random(bytes)) return std::nullopt;
    std::string code;
    // The padding to two digits keeps the length fixed: byte 10 becomes "0a", not "a", and
    // is_order_code needs exactly 32 characters.
    for (unsigned char b : bytes) code += fmt::format("{:02x}", b);
    return code;
}

// An editor run can show the Steam shop through editor_platform, unless the mobile flag is set as
// well.
bool steam_shop(const ShopFeatures& f) { return f.steam || (f.editor && !f.mobile && f.editor_platform == "steam"); }
// A real Steam build wins over the mobile flag. A build with none of the flags set has neither the
// Steam nor the mobile shop.
bool mobile_shop(const ShopFeatures& f) {
    return !f.steam && (f.mobile || (f.editor && f.editor_platform == "mobile"));
}

}  // namespace

// editor_platform is not part of the build features, so it keeps its default "mobile" and an
// editor run gets the mobile shop until someone sets it.
ShopFeatures ShopFeatures::from(const engine::BuildFeatures& build) {
    ShopFeatures f;
    f.steam = build.steam;
    f.mobile = build.mobile;
    f.editor = build.editor;
    f.debug = build.debug_build;
    return f;
}

ShopFeatures ShopFeatures::from_build() { return from(engine::BuildFeatures::from_build()); }

// The state, the shop node and the signals are held by reference and must outlive this object. No
// provider is installed here; that waits for after_load or set_payment_provider.
PackOrders::PackOrders(ShopState& state, engine::Node& shop, ShopCommit commit, ShopSave save, ShopFeatures features,
                       PaymentDetails details, ProviderFactory factory, Signals signals)
    : state_(state),
      shop_(shop),
      commit_(std::move(commit)),
      save_(std::move(save)),
      features_(std::move(features)),
      details_(std::move(details)),
      factory_(std::move(factory)),
      signals_(signals) {}

long long PackOrders::now() const { return clock_ ? clock_() : static_cast<long long>(std::time(nullptr)); }

void PackOrders::report(std::string_view what, std::string message) {
    signals_.pack_purchase_updated.emit(std::string(what), std::move(message));
}

// ---- the file -----------------------------------------------------------------------------

void PackOrders::read(const json& file, ShopState& state) {
    // An entry that is missing, not an object or without a well-formed token leaves
    // state.pending_purchase as it was, while both code lists below are replaced.
    if (auto it = file.find("pending_purchase"); it != file.end() && it->is_object()) {
        std::string token;
        if (engine::take_string(*it, "token", token) && is_order_code(token)) {
            PendingPurchase order;
            order.token = lower(token);
            // Pack and start time are optional: the token is what identifies an order, and a
            // restored order is saved with an empty pack.
            engine::take_string(*it, "pack", order.pack);
            engine::take_int_clamped(*it, "started", order.started);
            state.pending_purchase = std::move(order);
        }
    }
    state.claimed_tokens = code_list(file, "claimed_tokens", MAX_CLAIMED_TOKENS);
    state.revoked_tokens = code_list(file, "revoked_tokens", MAX_CLAIMED_TOKENS);
}

void PackOrders::write(const ShopState& state, json& out) {
    // With no open order an empty object is written; read finds no token in it and so opens no
    // order.
    out["pending_purchase"] = json::object();
    if (state.pending_purchase)
        out["pending_purchase"] = {{"token", state.pending_purchase->token},
                                   {"pack", state.pending_purchase->pack},
                                   {"started", state.pending_purchase->started}};
    out["claimed_tokens"] = state.claimed_tokens;
    out["revoked_tokens"] = state.revoked_tokens;
}

void PackOrders::after_load() {
    // This serves a provider that is already installed. One installed further down resumes the
    // order from set_payment_provider.
    resume_order();
    if (edition_provider_chosen_) return;
    // Set before the attempt, so the edition's choice is made once even when the factory returns
    // nothing.
    edition_provider_chosen_ = true;
    const ProviderKind kind = edition_provider(features_, details_);
    if (kind != ProviderKind::None && factory_)
        if (auto provider = factory_(kind, details_)) set_payment_provider(std::move(provider));
}

// ---- the edition's packs and provider -------------------------------------------------------

bool PackOrders::is_order_code(std::string_view code) {
    // The length test also rejects empty text, which all_of alone would accept. Upper-case hex
    // passes, hence the lower() before codes are stored or compared.
    return code.size() == ORDER_CODE_CHARS &&
           std::all_of(code.begin(), code.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The result points into the pack table and keeps its order; only a Steam shop leaves out the
// hidden ids.
std::vector<const shop::DiamondPack*> PackOrders::packs_for(bool steam_build) {
    std::vector<const shop::DiamondPack*> out;
    for (const shop::DiamondPack& pack : shop::DIAMOND_PACKS) {
        const bool hidden = std::find(shop::STEAM_HIDDEN_PACKS.begin(), shop::STEAM_HIDDEN_PACKS.end(), pack.id) !=
                            shop::STEAM_HIDDEN_PACKS.end();
        if (!steam_build || !hidden) out.push_back(&pack);
    }
    return out;
}

bool PackOrders::is_pack_offered(std::string_view id) const {
    // Goes by the shop shown rather than the build flag, so an editor run showing the Steam shop
    // hides the same packs.
    const auto packs = packs_for(uses_steam_shop());
    return std::any_of(packs.begin(), packs.end(), [&](const shop::DiamondPack* p) { return p->id == id; });
}

bool PackOrders::uses_steam_shop() const { return steam_shop(features_); }
bool PackOrders::uses_mobile_shop() const { return mobile_shop(features_); }

// Without a payment server no provider is chosen. With one, a Steam build gets Steam, a mobile
// shop gets None, and a plain desktop build with no flags gets PayPal. An editor run with the
// default platform counts as mobile and gets None.
ProviderKind PackOrders::edition_provider(const ShopFeatures& features, const PaymentDetails& details) {
    if (!details.has_server()) return ProviderKind::None;
    if (features.steam) return ProviderKind::Steam;
    return mobile_shop(features) ? ProviderKind::None : ProviderKind::PayPal;
}

bool PackOrders::set_payment_provider(std::unique_ptr<PaymentProvider> provider) {
    // The stub and any other stand-in pay without money: only a debug build takes them.
    if (provider && !features_.debug && !is_release_provider(*provider)) {
        spdlog::warn("ShopManager: Refusing to install an unknown payment provider in a release build.");
        return false;
    }
    // The old provider is stopped before it leaves the tree, and the reference is cleared before
    // the new one comes in. Passing nullptr ends here with no provider installed.
    if (PaymentProvider* old = provider_.get()) {
        old->stop();
        shop_.remove_child(*old);
    }
    provider_.reset();
    if (!provider) {
        signals_.payment_provider_changed.emit();
        return true;
    }
    provider->set_name("PaymentProvider");
    // The handlers are connected before the node joins the shop, so a signal sent while it is
    // being added is not lost.
    provider->purchase_paid.connect([this](std::string token, std::string pack) { on_paid(token, pack); }, &shop_);
    provider->purchase_failed.connect([this](std::string token, std::string reason) { on_failed(token, reason); },
                                      &shop_);
    provider->purchase_progress.connect([this](std::string, std::string message) { report("pending", message); },
                                        &shop_);
    provider->purchase_revoked.connect([this](std::string token, int back) { revoke_pack(token, back); }, &shop_);
    // The shop node takes ownership; provider_ only refers to the child.
    PaymentProvider& installed = static_cast<PaymentProvider&>(shop_.add_child_node(std::move(provider)));
    provider_ = installed;
    // Both calls read provider_, so it has to be set first. The change is announced last, when the
    // order is already being followed.
    resume_order();
    start_refund_audit();
    signals_.payment_provider_changed.emit();
    return true;
}

bool PackOrders::can_buy_packs() const { return provider_ && provider_->is_available(); }

// Makes the provider match the state: it watches the open order, or stops if there is none.
void PackOrders::resume_order() {
    PaymentProvider* provider = provider_.get();
    if (!provider) return;
    if (state_.pending_purchase)
        provider->watch(state_.pending_purchase->pack, state_.pending_purchase->token);
    else
        provider->stop();
}

// Asks the provider about credited codes that may have been refunded since; the answers arrive as
// purchase_revoked and end in revoke_pack.
void PackOrders::start_refund_audit() {
    PaymentProvider* provider = provider_.get();
    if (!provider || state_.claimed_tokens.empty()) return;
    std::vector<std::string> codes;
    for (const std::string& code : state_.claimed_tokens)
        if (!contains(state_.revoked_tokens, code)) codes.push_back(code);
    if (codes.empty()) return;
    // Revoked codes are already out, so they use up no places. With 30 claimed codes of which 4
    // are revoked, 26 remain and the oldest 6 are dropped to leave 20.
    if (codes.size() > MAX_AUDITED_TOKENS)
        codes.erase(codes.begin(), codes.end() - static_cast<std::ptrdiff_t>(MAX_AUDITED_TOKENS));
    provider->audit_tokens(codes);
}

// ---- orders ---------------------------------------------------------------------------------

bool PackOrders::begin_pack_purchase(std::string_view pack_id) {
    if (!is_pack_offered(pack_id) || !can_buy_packs()) return false;
    // One order at a time: a second would overwrite the first code, which the player may already
    // have paid for.
    if (state_.pending_purchase) {
        report("pending", fmt::format("Finish or cancel the current purchase first. Order code: {}",
                                      state_.pending_purchase->token));
        return false;
    }
    const std::optional<std::string> code = new_order_code();
    if (!code) {
        spdlog::warn("ShopManager: no secure random source for an order code");
        report("failed", fmt::format("Could not start the purchase with {}.", provider_->provider_name()));
        return false;
    }
    // The order is on disk before any payment page or Steam window opens.
    if (!commit_([&] { state_.pending_purchase = PendingPurchase{*code, std::string(pack_id), now()}; })) {
        report("failed", "Could not save the purchase record. Check available storage.");
        return false;
    }
    if (!provider_->start_purchase(std::string(pack_id), *code)) {
        // The provider may have signalled a failure from inside start_purchase, and on_failed
        // would then have closed the order. Only an order still carrying this code is withdrawn.
        if (state_.pending_purchase && state_.pending_purchase->token == *code) {
            state_.pending_purchase.reset();
            save_();
        }
        // provider_ is tested again because handlers run during start_purchase could have removed
        // it.
        report("failed", fmt::format("Could not start the purchase with {}.",
                                     provider_ ? provider_->provider_name() : std::string("the payment service")));
        return false;
    }
    return true;
}

void PackOrders::cancel_pending_purchase() {
    if (!state_.pending_purchase) return;
    // Copied before the reset, as the message needs it. The code enters neither list, so a payment
    // that was made after all can still be credited through restore_purchase.
    const std::string code = state_.pending_purchase->token;
    state_.pending_purchase.reset();
    save_();
    if (PaymentProvider* provider = provider_.get()) provider->stop();
    report("cancelled", fmt::format("Purchase cancelled. If you already paid, RESTORE with order code {}.", code));
}

bool PackOrders::restore_purchase(std::string_view typed) {
    // Pasted codes often carry blanks or a line break. Text of blanks only gives npos, becomes an
    // empty code and fails the form check.
    const auto first = typed.find_first_not_of(" \t\n\r\f\v");
    const auto last = typed.find_last_not_of(" \t\n\r\f\v");
    const std::string code =
        first == std::string_view::npos ? std::string() : lower(typed.substr(first, last - first + 1));
    if (!is_order_code(code)) {
        report("failed", "That does not look like an order code. It is 32 letters and digits.");
        return false;
    }
    // Checked before the provider, so the player gets this answer even when no provider is
    // available.
    if (contains(state_.claimed_tokens, code)) {
        report("paid", "That purchase was already added to this profile.");
        return false;
    }
    if (!can_buy_packs()) return false;
    // A different open order gives way, and its code is shown in the cancel message so it can be
    // restored later.
    if (state_.pending_purchase && state_.pending_purchase->token != code) cancel_pending_purchase();
    // The pack is unknown here and stays empty; on_paid credits the pack named by the provider's
    // signal, not the one in the order.
    if (!commit_([&] { state_.pending_purchase = PendingPurchase{code, std::string(), now()}; })) return false;
    provider_->watch(std::string(), code);
    report("pending", fmt::format("Checking order code {}.", code));
    return true;
}

bool PackOrders::grant_pack(std::string_view pack_id, std::string_view token) {
    const shop::DiamondPack* pack = shop::find_pack(pack_id);
    if (!pack || !is_order_code(token)) return false;
    const std::string code = lower(token);
    if (contains(state_.claimed_tokens, code)) return false;
    // Credit, claimed code and closed order belong to one commit. Saved apart, an interruption
    // could leave diamonds without their code, and the same payment could be credited again.
    const bool saved = commit_([&] {
        ShopWallet::credit(state_, pack->diamonds);
        push_limited(state_.claimed_tokens, code, MAX_CLAIMED_TOKENS);
        // A payment for some other code leaves the open order alone.
        if (state_.pending_purchase && state_.pending_purchase->token == code) state_.pending_purchase.reset();
    });
    if (!saved) {
        report("failed",
               fmt::format("Payment received but the save failed. Free some storage and RESTORE with order code {}.",
                           code));
        return false;
    }
    // Announced only after the commit succeeded, so listeners never show diamonds that were not
    // saved.
    signals_.diamonds_changed.emit(state_.diamonds);
    report("paid", fmt::format("{} diamonds added. Thank you!", pack->diamonds));
    return true;
}

// The code stays in the claimed list after a refund, so while it is listed there grant_pack will
// not credit it again.
bool PackOrders::revoke_pack(std::string_view token, long long diamonds_back) {
    if (!is_order_code(token) || diamonds_back <= 0) return false;
    const std::string code = lower(token);
    if (contains(state_.revoked_tokens, code)) return false;
    long long taken = 0;
    const bool saved = commit_([&] {
        // The message below gives the amount debit returned, not the amount asked for.
        taken = ShopWallet::debit(state_, diamonds_back);
        push_limited(state_.revoked_tokens, code, MAX_CLAIMED_TOKENS);
    });
    // Not saved: the next start audits the code again.
    if (!saved) return false;
    signals_.diamonds_changed.emit(state_.diamonds);
    report("refunded", fmt::format("Order {} was refunded. {} diamonds returned.", code, taken));
    return true;
}

void PackOrders::on_paid(const std::string& token, const std::string& pack_id) {
    if (grant_pack(pack_id, token)) return;
    const std::string code = lower(token);
    // grant_pack also returns false for an unknown pack or a failed save. Only a code already in
    // the claimed list closes the order here; otherwise it stays open to be followed again.
    if (contains(state_.claimed_tokens, code) && state_.pending_purchase && state_.pending_purchase->token == code) {
        state_.pending_purchase.reset();
        save_();
        report("paid", "That purchase was already added to this profile.");
    }
}

void PackOrders::on_failed(const std::string& token, const std::string& reason) {
    // A failure for another code leaves the open order in place, yet its reason is still reported.
    if (state_.pending_purchase && state_.pending_purchase->token == lower(token)) {
        state_.pending_purchase.reset();
        save_();
    }
    report("failed", reason);
}

}  // namespace game

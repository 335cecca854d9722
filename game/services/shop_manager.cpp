#include "game/services/shop_manager.h"

#include <fmt/format.h>
#include <openssl/rand.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>

#include "engine/audio/audio_player.h"
#include "engine/io/build_features.h"
#include "engine/io/content.h"

namespace game {

using nlohmann::json;

namespace {

// Far below any overflow, far above anything the packs can bring.
constexpr long long MAX_DIAMONDS = 1'000'000'000'000'000LL;

// A stored number as a whole number, clamped to [lo, hi]; nullopt when it is no number.
std::optional<long long> whole_number(const json& v, long long lo, long long hi) {
    if (v.is_number_integer() && !v.is_number_unsigned()) return std::clamp(v.get<long long>(), lo, hi);
    if (v.is_number_unsigned())
        return v.get<unsigned long long>() > static_cast<unsigned long long>(hi) ? hi : v.get<long long>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        return std::clamp(static_cast<long long>(std::clamp(std::trunc(d), -9e18, 9e18)), lo, hi);
    }
    return std::nullopt;
}

long long number_at(const json& obj, std::string_view key, long long lo, long long hi, long long def) {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    return whole_number(*it, lo, hi).value_or(def);
}

bool bool_at(const json& obj, std::string_view key, bool def) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_boolean() ? it->get<bool>() : def;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A list of stored order codes: codes of the right form, lower-cased, the newest `limit` kept.
std::vector<std::string> code_list(const json& obj, std::string_view key, std::size_t limit) {
    std::vector<std::string> out;
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_array()) return out;
    for (const json& entry : *it)
        if (entry.is_string() && ShopManager::is_order_code(entry.get<std::string>()))
            out.push_back(lower(entry.get<std::string>()));
    if (out.size() > limit) out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(limit));
    return out;
}

void push_limited(std::vector<std::string>& list, std::string code, std::size_t limit) {
    list.push_back(std::move(code));
    if (list.size() > limit) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(limit));
}

bool contains(const std::vector<std::string>& list, std::string_view code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// 16 bytes from the system's secure random source as 32 lower-case hex digits.
std::optional<std::string> new_order_code() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return std::nullopt;
    std::string code;
    for (unsigned char b : bytes) code += fmt::format("{:02x}", b);
    return code;
}

}  // namespace

ShopFeatures ShopFeatures::from(const engine::BuildFeatures& build) {
    ShopFeatures f;
    f.steam = build.steam;
    f.mobile = build.mobile;
    f.editor = build.editor;
    f.debug = build.debug_build;
    return f;
}

ShopFeatures ShopFeatures::from_build() { return from(engine::BuildFeatures::from_build()); }

ShopManager::ShopManager(const ProfileManager& profiles, engine::UserDir dir, ShopFeatures features,
                         PaymentDetails details, ProviderFactory factory)
    : ProfileStore("ShopManager", profiles, std::move(dir), std::string(SAVE_PATH)),
      features_(std::move(features)),
      details_(std::move(details)),
      factory_(std::move(factory)) {}

long long ShopManager::now() const { return clock_ ? clock_() : static_cast<long long>(std::time(nullptr)); }

bool ShopManager::commit(const std::function<void()>& change) {
    ShopState before = state;
    change();
    if (save_game()) return true;
    state = std::move(before);
    return false;
}

void ShopManager::report(std::string_view what, std::string message) {
    pack_purchase_updated.emit(std::string(what), std::move(message));
}

// ---- the wallet and the satchel -------------------------------------------------------

int ShopManager::owned_count(std::string_view id) const {
    auto it = state.owned.find(id);
    return it == state.owned.end() ? 0 : std::max(it->second, 0);
}

bool ShopManager::can_afford(std::string_view id) const {
    const shop::ShopItem* item = get_item(id);
    return item && state.diamonds >= item->cost;
}

bool ShopManager::purchase(std::string_view id) {
    const shop::ShopItem* item = get_item(id);
    if (!item || !can_afford(id) || (is_owned(id) && !item->repeatable)) return false;
    const bool saved = commit([&] {
        state.diamonds -= item->cost;
        state.owned[std::string(id)] = owned_count(id) + 1;
    });
    if (!saved) return false;
    diamonds_changed.emit(state.diamonds);
    inventory_changed.emit();
    item_purchased.emit(std::string(id));
    return true;
}

bool ShopManager::consume(std::string_view id) {
    if (!get_item(id) || !is_owned(id)) return false;
    if (!commit([&] { state.owned[std::string(id)] = owned_count(id) - 1; })) return false;
    inventory_changed.emit();
    return true;
}

// ---- achievement milestones -----------------------------------------------------------

int ShopManager::earned_milestones() const {
    const int unlocked = unlocked_achievements_ ? unlocked_achievements_() : 0;
    return std::max(unlocked, 0) / REWARD_INTERVAL;
}

bool ShopManager::is_achievement_reward_claimed(int milestone) const {
    const auto& list = state.claimed_achievement_milestones;
    return milestone <= state.achievement_milestones_paid ||
           std::find(list.begin(), list.end(), milestone) != list.end();
}

int ShopManager::available_achievement_rewards() const {
    int count = 0;
    for (int m = 1; m <= earned_milestones(); ++m)
        if (!is_achievement_reward_claimed(m)) ++count;
    return count;
}

int ShopManager::claim_achievement_reward(int milestone) {
    if (milestone < 1 || milestone > earned_milestones() || is_achievement_reward_claimed(milestone)) return 0;
    const bool saved = commit([&] {
        state.diamonds += DIAMONDS_PER_MILESTONE;
        state.claimed_achievement_milestones.push_back(milestone);
    });
    if (!saved) return 0;
    diamonds_changed.emit(state.diamonds);
    return DIAMONDS_PER_MILESTONE;
}

// ---- the shopkeeper's voice -----------------------------------------------------------

void ShopManager::mark_shop_intro_played() {
    state.shop_intro_played = true;
    if (!save_game()) spdlog::warn("ShopManager: Could not save the shop welcome marker.");
}

int ShopManager::take_shop_opener_index(int clip_count) {
    if (clip_count <= 0) return 0;
    const int index = state.shop_opener_index % clip_count;
    state.shop_opener_index = (index + 1) % clip_count;
    if (!save_game()) spdlog::warn("ShopManager: Could not save the shop opener rotation.");
    return index;
}

void ShopManager::play_shop_farewell() {
    std::string_view clip = FIRST_FAREWELL;
    double from_sec = FIRST_FAREWELL_FROM_SEC;
    if (state.shop_farewell_played) {
        const auto count = static_cast<int>(RETURNING_FAREWELLS.size());
        const int index = ((state.shop_farewell_index % count) + count) % count;
        clip = RETURNING_FAREWELLS[static_cast<std::size_t>(index)];
        from_sec = 0.0;
        state.shop_farewell_index = (index + 1) % count;
    }
    state.shop_farewell_played = true;
    if (!save_game()) spdlog::warn("ShopManager: Could not save the shop farewell rotation.");

    if (engine::Node* earlier = find_node(FAREWELL_PLAYER, false)) {
        if (auto* voice = dynamic_cast<engine::AudioPlayer*>(earlier)) voice->stop();
        remove_child(*earlier);
    }
    std::optional<engine::AudioStream> stream = voice_source_ ? voice_source_(clip) : std::nullopt;
    if (!stream) return;
    auto& voice = add_child<engine::AudioPlayer>(std::string(FAREWELL_PLAYER));
    voice.set_bus("SFX");
    voice.set_process_mode(engine::ProcessMode::Always);
    voice.set_stream(std::move(*stream));
    if (voice_preparer_) voice_preparer_(voice);
    voice.finished.connect([&voice] { voice.queue_free(); }, &voice);
    voice.play(from_sec);
}

ShopManager::VoiceSource ShopManager::content_voices(const engine::Content& content) {
    return [&content](std::string_view clip) -> std::optional<engine::AudioStream> {
        if (!content.exists(clip)) return std::nullopt;
        const std::optional<std::string> bytes = content.read(clip);
        if (!bytes) return std::nullopt;
        return engine::AudioStream::from_bytes(std::vector<std::uint8_t>(bytes->begin(), bytes->end()),
                                               std::string(clip));
    };
}

// ---- the free Nuclear Bomb and loading --------------------------------------------------

void ShopManager::grant_free_nuke() {
    if (state.free_nuke_granted) return;
    // When the save fails the gift is not given, and the next load tries again.
    commit([&] {
        state.owned["nuclear_bomb"] = owned_count("nuclear_bomb") + 1;
        state.free_nuke_granted = true;
    });
}

void ShopManager::reset_state() { state = ShopState{}; }

void ShopManager::read_state(const json& file) {
    state.diamonds = number_at(file, "diamonds", 0, MAX_DIAMONDS, 0);
    state.achievement_milestones_paid =
        static_cast<int>(number_at(file, "achievement_milestones_paid", 0, std::numeric_limits<int>::max(), 0));
    state.shop_opener_index =
        static_cast<int>(number_at(file, "shop_opener_index", 0, std::numeric_limits<int>::max(), 0));
    if (auto it = file.find("claimed_achievement_milestones"); it != file.end() && it->is_array()) {
        auto& list = state.claimed_achievement_milestones;
        for (const json& entry : *it) {
            const auto m = whole_number(entry, 0, std::numeric_limits<int>::max());
            if (m && *m > 0 && std::find(list.begin(), list.end(), *m) == list.end())
                list.push_back(static_cast<int>(*m));
        }
    }
    if (auto it = file.find("owned"); it != file.end() && it->is_object())
        for (const auto& [id, count] : it->items())
            state.owned[id] = static_cast<int>(whole_number(count, 0, std::numeric_limits<int>::max()).value_or(0));
    state.free_nuke_granted = bool_at(file, "free_nuke_granted", false);
    // A file from before the one-time lines existed skips them.
    state.shop_intro_played = bool_at(file, "shop_intro_played", true);
    state.shop_farewell_played = bool_at(file, "shop_farewell_played", true);
    state.shop_farewell_index =
        static_cast<int>(number_at(file, "shop_farewell_index", 0, std::numeric_limits<int>::max(), 0) %
                         static_cast<long long>(RETURNING_FAREWELLS.size()));
    if (auto it = file.find("pending_purchase"); it != file.end() && it->is_object()) {
        auto token = it->find("token");
        if (token != it->end() && token->is_string() && is_order_code(token->get<std::string>())) {
            PendingPurchase order;
            order.token = lower(token->get<std::string>());
            if (auto pack = it->find("pack"); pack != it->end() && pack->is_string())
                order.pack = pack->get<std::string>();
            order.started = number_at(*it, "started", std::numeric_limits<long long>::min(),
                                      std::numeric_limits<long long>::max(), 0);
            state.pending_purchase = std::move(order);
        }
    }
    state.claimed_tokens = code_list(file, "claimed_tokens", MAX_CLAIMED_TOKENS);
    state.revoked_tokens = code_list(file, "revoked_tokens", MAX_CLAIMED_TOKENS);
}

std::string ShopManager::write_state() const {
    json out = json::object();
    out["diamonds"] = state.diamonds;
    out["achievement_milestones_paid"] = state.achievement_milestones_paid;
    out["claimed_achievement_milestones"] = state.claimed_achievement_milestones;
    out["owned"] = json::object();
    for (const auto& [id, count] : state.owned) out["owned"][id] = count;
    out["free_nuke_granted"] = state.free_nuke_granted;
    out["shop_intro_played"] = state.shop_intro_played;
    out["shop_opener_index"] = state.shop_opener_index;
    out["shop_farewell_played"] = state.shop_farewell_played;
    out["shop_farewell_index"] = state.shop_farewell_index;
    out["pending_purchase"] = json::object();
    if (state.pending_purchase)
        out["pending_purchase"] = {{"token", state.pending_purchase->token},
                                   {"pack", state.pending_purchase->pack},
                                   {"started", state.pending_purchase->started}};
    out["claimed_tokens"] = state.claimed_tokens;
    out["revoked_tokens"] = state.revoked_tokens;
    return out.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

void ShopManager::after_load(engine::JsonFileState file) {
    // A damaged file may hold purchases: it was kept aside, and no gift is given until a
    // file that reads again says none was.
    if (file != engine::JsonFileState::Damaged) grant_free_nuke();
    resume_order();
    if (edition_provider_chosen_) return;
    edition_provider_chosen_ = true;
    const ProviderKind kind = edition_provider(features_, details_);
    if (kind != ProviderKind::None && factory_)
        if (auto provider = factory_(kind, details_)) set_payment_provider(std::move(provider));
}

// ---- diamond packs ----------------------------------------------------------------------

bool ShopManager::is_order_code(std::string_view code) {
    return code.size() == ORDER_CODE_CHARS &&
           std::all_of(code.begin(), code.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::vector<const shop::DiamondPack*> ShopManager::packs_for(bool steam_build) {
    std::vector<const shop::DiamondPack*> out;
    for (const shop::DiamondPack& pack : shop::DIAMOND_PACKS) {
        const bool hidden = std::find(shop::STEAM_HIDDEN_PACKS.begin(), shop::STEAM_HIDDEN_PACKS.end(), pack.id) !=
                            shop::STEAM_HIDDEN_PACKS.end();
        if (!steam_build || !hidden) out.push_back(&pack);
    }
    return out;
}

bool ShopManager::is_pack_offered(std::string_view id) const {
    const auto packs = offered_packs();
    return std::any_of(packs.begin(), packs.end(), [&](const shop::DiamondPack* p) { return p->id == id; });
}

namespace {
bool steam_shop(const ShopFeatures& f) { return f.steam || (f.editor && !f.mobile && f.editor_platform == "steam"); }
bool mobile_shop(const ShopFeatures& f) {
    return !f.steam && (f.mobile || (f.editor && f.editor_platform == "mobile"));
}
}  // namespace

bool ShopManager::uses_steam_shop() const { return steam_shop(features_); }
bool ShopManager::uses_mobile_shop() const { return mobile_shop(features_); }

ProviderKind ShopManager::edition_provider(const ShopFeatures& features, const PaymentDetails& details) {
    if (!details.has_server()) return ProviderKind::None;
    if (features.steam) return ProviderKind::Steam;
    return mobile_shop(features) ? ProviderKind::None : ProviderKind::PayPal;
}

bool ShopManager::set_payment_provider(std::unique_ptr<PaymentProvider> provider) {
    // The stub and any other stand-in pay without money: only a debug build takes them.
    if (provider && !features_.debug && !is_release_provider(*provider)) {
        spdlog::warn("ShopManager: Refusing to install an unknown payment provider in a release build.");
        return false;
    }
    if (PaymentProvider* old = provider_.get()) {
        old->stop();
        remove_child(*old);
    }
    provider_.reset();
    if (!provider) {
        payment_provider_changed.emit();
        return true;
    }
    provider->set_name("PaymentProvider");
    provider->purchase_paid.connect([this](std::string token, std::string pack) { on_paid(token, pack); }, this);
    provider->purchase_failed.connect([this](std::string token, std::string reason) { on_failed(token, reason); },
                                      this);
    provider->purchase_progress.connect([this](std::string, std::string message) { report("pending", message); }, this);
    provider->purchase_revoked.connect([this](std::string token, int back) { revoke_pack(token, back); }, this);
    PaymentProvider& installed = static_cast<PaymentProvider&>(add_child_node(std::move(provider)));
    provider_ = installed;
    resume_order();
    start_refund_audit();
    payment_provider_changed.emit();
    return true;
}

bool ShopManager::can_buy_packs() const { return provider_ && provider_->is_available(); }

void ShopManager::resume_order() {
    PaymentProvider* provider = provider_.get();
    if (!provider) return;
    if (state.pending_purchase)
        provider->watch(state.pending_purchase->pack, state.pending_purchase->token);
    else
        provider->stop();
}

void ShopManager::start_refund_audit() {
    PaymentProvider* provider = provider_.get();
    if (!provider || state.claimed_tokens.empty()) return;
    std::vector<std::string> codes;
    for (const std::string& code : state.claimed_tokens)
        if (!contains(state.revoked_tokens, code)) codes.push_back(code);
    if (codes.empty()) return;
    if (codes.size() > MAX_AUDITED_TOKENS)
        codes.erase(codes.begin(), codes.end() - static_cast<std::ptrdiff_t>(MAX_AUDITED_TOKENS));
    provider->audit_tokens(codes);
}

bool ShopManager::begin_pack_purchase(std::string_view pack_id) {
    if (!is_pack_offered(pack_id) || !can_buy_packs()) return false;
    if (state.pending_purchase) {
        report("pending", fmt::format("Finish or cancel the current purchase first. Order code: {}",
                                      state.pending_purchase->token));
        return false;
    }
    const std::optional<std::string> code = new_order_code();
    if (!code) {
        spdlog::warn("ShopManager: no secure random source for an order code");
        report("failed", fmt::format("Could not start the purchase with {}.", provider_->provider_name()));
        return false;
    }
    // The order is on disk before any payment page or Steam window opens.
    if (!commit([&] { state.pending_purchase = PendingPurchase{*code, std::string(pack_id), now()}; })) {
        report("failed", "Could not save the purchase record. Check available storage.");
        return false;
    }
    if (!provider_->start_purchase(std::string(pack_id), *code)) {
        if (state.pending_purchase && state.pending_purchase->token == *code) {
            state.pending_purchase.reset();
            save_game();
        }
        report("failed", fmt::format("Could not start the purchase with {}.",
                                     provider_ ? provider_->provider_name() : std::string("the payment service")));
        return false;
    }
    return true;
}

void ShopManager::cancel_pending_purchase() {
    if (!state.pending_purchase) return;
    const std::string code = state.pending_purchase->token;
    state.pending_purchase.reset();
    save_game();
    if (PaymentProvider* provider = provider_.get()) provider->stop();
    report("cancelled", fmt::format("Purchase cancelled. If you already paid, RESTORE with order code {}.", code));
}

bool ShopManager::restore_purchase(std::string_view typed) {
    const auto first = typed.find_first_not_of(" \t\n\r\f\v");
    const auto last = typed.find_last_not_of(" \t\n\r\f\v");
    const std::string code =
        first == std::string_view::npos ? std::string() : lower(typed.substr(first, last - first + 1));
    if (!is_order_code(code)) {
        report("failed", "That does not look like an order code. It is 32 letters and digits.");
        return false;
    }
    if (contains(state.claimed_tokens, code)) {
        report("paid", "That purchase was already added to this profile.");
        return false;
    }
    if (!can_buy_packs()) return false;
    if (state.pending_purchase && state.pending_purchase->token != code) cancel_pending_purchase();
    if (!commit([&] { state.pending_purchase = PendingPurchase{code, std::string(), now()}; })) return false;
    provider_->watch(std::string(), code);
    report("pending", fmt::format("Checking order code {}.", code));
    return true;
}

bool ShopManager::grant_pack(std::string_view pack_id, std::string_view token) {
    const shop::DiamondPack* pack = get_pack(pack_id);
    if (!pack || !is_order_code(token)) return false;
    const std::string code = lower(token);
    if (contains(state.claimed_tokens, code)) return false;
    const bool saved = commit([&] {
        state.diamonds = std::min(state.diamonds + pack->diamonds, MAX_DIAMONDS);
        push_limited(state.claimed_tokens, code, MAX_CLAIMED_TOKENS);
        if (state.pending_purchase && state.pending_purchase->token == code) state.pending_purchase.reset();
    });
    if (!saved) {
        report("failed",
               fmt::format("Payment received but the save failed. Free some storage and RESTORE with order code {}.",
                           code));
        return false;
    }
    diamonds_changed.emit(state.diamonds);
    report("paid", fmt::format("{} diamonds added. Thank you!", pack->diamonds));
    return true;
}

bool ShopManager::revoke_pack(std::string_view token, long long diamonds_back) {
    if (!is_order_code(token) || diamonds_back <= 0) return false;
    const std::string code = lower(token);
    if (contains(state.revoked_tokens, code)) return false;
    const long long taken = std::min(state.diamonds, diamonds_back);
    const bool saved = commit([&] {
        state.diamonds -= taken;
        push_limited(state.revoked_tokens, code, MAX_CLAIMED_TOKENS);
    });
    // Not saved: the next start audits the code again.
    if (!saved) return false;
    diamonds_changed.emit(state.diamonds);
    report("refunded", fmt::format("Order {} was refunded. {} diamonds returned.", code, taken));
    return true;
}

void ShopManager::on_paid(const std::string& token, const std::string& pack_id) {
    if (grant_pack(pack_id, token)) return;
    const std::string code = lower(token);
    if (contains(state.claimed_tokens, code) && state.pending_purchase && state.pending_purchase->token == code) {
        state.pending_purchase.reset();
        save_game();
        report("paid", "That purchase was already added to this profile.");
    }
}

void ShopManager::on_failed(const std::string& token, const std::string& reason) {
    if (state.pending_purchase && state.pending_purchase->token == lower(token)) {
        state.pending_purchase.reset();
        save_game();
    }
    report("failed", reason);
}
}  // namespace game

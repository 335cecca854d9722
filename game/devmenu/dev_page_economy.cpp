/*
 * Lets a tester change the active profile's diamonds, supplies, packs and rewards through the real
 * shop service. The dev_economy functions do the work: each fetches the shop from the menu, does
 * nothing without one, and passes an outcome to the menu's economy_result. The builders below only
 * lay out controls that call them, reading number boxes by key at the moment of the press. A
 * refresher registered last fills the readouts, whose keys must match those the builders created.
 */
#include "game/devmenu/dev_page_economy.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/range.h"
#include "game/data/shop_items.h"
#include "game/devmenu/dev_menu.h"
#include "game/services/achievement_manager.h"
#include "game/services/payment_provider.h"
#include "game/services/profile_manager.h"
#include "game/services/shop_manager.h"

namespace game::dev_economy {

namespace {

// An id the shop does not know is shown as it stands.
std::string item_name(std::string_view id) {
    const shop::ShopItem* item = ShopManager::get_item(id);
    return item ? std::string(item->name) : std::string(id);
}

}  // namespace

// The one place that forms this key: the box is created under it and the "Set qty" button reads it
// back, so the two cannot drift apart.
std::string quantity_box(std::string_view item_id) { return "economy_qty_" + std::string(item_id); }

// Gives "none" without a provider and a fixed name for the stub. Other names are lowered, with
// each character that is not a letter or digit turned into an underscore: "PayPal" gives
// "paypal_payment_provider".
std::string provider_debug_name(const ShopManager& shop) {
    const PaymentProvider* provider = shop.payment_provider();
    if (!provider) return "none";
    if (dynamic_cast<const StubPaymentProvider*>(provider)) return "stub_payment_provider";
    // The sellers name themselves ("PayPal", "Steam"); their files are named after them.
    std::string name;
    // The cast to unsigned char is needed because isalnum is undefined for negative values, which
    // a plain char can hold.
    for (char c : provider->provider_name())
        name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
    return name + "_payment_provider";
}

std::string packs_line(const ShopManager& shop) {
    std::string pending = "none";
    if (shop.state.pending_purchase) pending = shop.state.pending_purchase->pack;
    return fmt::format("Provider: {} · pending: {}", provider_debug_name(shop), pending);
}

std::string rewards_line(const ShopManager& shop) {
    return fmt::format("{} milestone reward(s) waiting · {} claimed", shop.available_achievement_rewards(),
                       shop.state.claimed_achievement_milestones.size());
}

// Sets the balance, or adds to it, with 0 as the floor: from 250, an amount of 1000 gives 1250
// when added and 1000 when set. The success message depends on save_shop_edit returning true.
void edit_wallet(DevMenu& menu, long long amount, bool add) {
    ShopManager* shop = menu.context().shop.get();
    if (!shop) return;
    const long long old_diamonds = shop->state.diamonds;
    // A copy and not a reference, so it still holds the former items when it is handed to
    // save_shop_edit together with the former balance.
    const auto old_owned = shop->state.owned;
    shop->state.diamonds = std::max(0LL, add ? old_diamonds + amount : amount);
    if (menu.save_shop_edit(old_diamonds, old_owned)) menu.economy_result(true, "Wallet saved.");
}

void edit_item(DevMenu& menu, std::string_view item_id, int amount, bool add) {
    ShopManager* shop = menu.context().shop.get();
    // Unknown ids must stop here, because the indexing below would otherwise create an entry for
    // them.
    if (!shop || !ShopManager::get_item(item_id)) return;
    const auto old_owned = shop->state.owned;
    const int now = shop->owned_count(item_id);
    // Setting 0 stores a count of 0 and does not remove the entry. With 3 owned, adding 1 stores
    // 4.
    shop->state.owned[std::string(item_id)] = std::max(0, add ? now + amount : amount);
    // The balance is untouched by this edit, so the current one serves as the former one.
    if (menu.save_shop_edit(shop->state.diamonds, old_owned))
        menu.economy_result(true, fmt::format("{} quantity saved.", item_name(item_id)));
}

// Takes the normal purchase path, with its price and its refusals. The shop answers only yes or
// no, so the message lists the likely causes.
void buy_item(DevMenu& menu, std::string_view item_id) {
    ShopManager* shop = menu.context().shop.get();
    if (!shop) return;
    if (shop->purchase(item_id)) {
        menu.economy_result(true, fmt::format("Purchased {}.", item_name(item_id)));
    } else {
        menu.economy_result(false, "Purchase declined. Check balance, ownership, or save access.");
    }
}

// Returns the order code of the grant, or an empty string when there is no shop or it refuses the
// pack.
std::string grant_pack(DevMenu& menu, std::string_view pack_id) {
    ShopManager* shop = menu.context().shop.get();
    if (!shop) return {};
    // The shop credits real order codes only (32 hexadecimal digits): a grant's code is one,
    // "dede" and then the milliseconds since the game started.
    const auto code_at = [](long long msec) {
        // 4 fixed characters and 28 padded digits make the 32. At 1000 milliseconds, hexadecimal
        // 3e8, the code is "dede", 25 zeros and "3e8".
        return fmt::format("dede{:028x}", static_cast<unsigned long long>(msec));
    };
    long long msec = menu.run_msec();
    std::string code = code_at(msec);
    // Two presses within one millisecond still get codes of their own.
    const auto& claimed = shop->state.claimed_tokens;
    while (std::find(claimed.begin(), claimed.end(), code) != claimed.end()) code = code_at(++msec);
    if (!shop->grant_pack(pack_id, code)) {
        menu.economy_result(false, "Grant refused for " + std::string(pack_id));
        return {};
    }
    menu.economy_result(true, fmt::format("Granted {} (order {}).", pack_id, code));
    return code;
}

bool install_stub(DevMenu& menu) {
    ShopManager* shop = menu.context().shop.get();
    if (!shop) return false;
    // A release build keeps its own seller and says no: that is told, not hidden.
    if (!shop->set_payment_provider(std::make_unique<StubPaymentProvider>())) {
        menu.economy_result(false, std::string(STUB_REFUSED));
        return false;
    }
    menu.economy_result(true, "Stub payment provider installed. Buying a pack now pays after 1.5s.");
    return true;
}

int claim_rewards(DevMenu& menu) {
    ShopManager* shop = menu.context().shop.get();
    if (!shop) return 0;
    // Integer division, so a last incomplete group of achievements makes no milestone: 47
    // achievements at an interval of 10 would give 4.
    const int milestones =
        static_cast<int>(AchievementManager::ACHIEVEMENTS().size()) / AchievementManager::REWARD_INTERVAL;
    int paid = 0;
    // Milestones count from 1. Each is tried in turn and whatever the claim returns is added up,
    // so the message can report 0 diamonds when nothing was paid.
    for (int m = 1; m <= milestones; ++m) paid += shop->claim_achievement_reward(m);
    menu.economy_result(true, fmt::format("Claimed {} diamonds of milestone rewards.", paid));
    return paid;
}

}  // namespace game::dev_economy

namespace game {

namespace {

using namespace dev_economy;

// A box that is not found reads as 0.
double box_value(DevMenu& menu, const std::string& key) {
    engine::SpinBox* box = menu.kit().box(key);
    return box ? box->value() : 0.0;
}

void build_wallet(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Wallet (active profile, persisted)");
    kit.readout(page, "coins");
    kit.readout(page, "economy_status").set_text(std::string(STATUS_START));
    kit.section(page, "Test diamonds");
    auto& row = kit.row(page);
    kit.spin(row, 0, MAX_DIAMONDS, 1, 1000, DIAMONDS_BOX);
    // Reads the box when called, so a press uses the number shown at that moment. The buttons keep
    // copies of this function, as the local one ends with the build.
    const auto amount = [&menu] { return static_cast<long long>(box_value(menu, DIAMONDS_BOX)); };
    kit.button(row, "Set", [&menu, amount] { edit_wallet(menu, amount(), false); });
    kit.button(row, "Add", [&menu, amount] { edit_wallet(menu, amount(), true); });
    kit.button(row, "Zero", [&menu] { edit_wallet(menu, 0, false); });
}

void build_packs(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Diamond packs (real money — granted here, never charged)");
    kit.readout(page, "packs");
    auto& grid = kit.grid(page, 3);
    // The id is copied into a string owned by the button, so the handler does not depend on the
    // loop's reference.
    for (const shop::DiamondPack& pack : shop::DIAMOND_PACKS)
        kit.button(grid, fmt::format("+{}", pack.diamonds),
                   [&menu, id = std::string(pack.id)] { grant_pack(menu, id); });
    auto& tools = kit.grid(page, 2);
    kit.button(tools, "Stub provider", [&menu] { install_stub(menu); });
    kit.button(tools, "Cancel pending", [&menu] {
        if (ShopManager* shop = menu.context().shop.get()) shop->cancel_pending_purchase();
        menu.economy_result(true, "Pending purchase cleared.");
    });
    kit.section(page, "Achievement milestone diamonds");
    kit.readout(page, "rewards");
    auto& rewards = kit.grid(page, 2);
    kit.button(rewards, "Claim every milestone", [&menu] { claim_rewards(menu); });
    kit.button(rewards, "Forget claims", [&menu] {
        ShopManager* shop = menu.context().shop.get();
        if (!shop) return;
        // The list of claims and the count of milestones paid are cleared together, so the two
        // records agree. Diamonds already paid stay in the wallet.
        shop->state.claimed_achievement_milestones.clear();
        shop->state.achievement_milestones_paid = 0;
        shop->save_game();
        // The balance has not changed; the signal is sent so that whatever listens to it takes
        // another look at the shop.
        shop->diamonds_changed.emit(shop->diamonds());
        menu.refresh_readouts();
    });
}

void build_supplies(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Battle supplies");
    auto& grid = kit.grid(page, 2);
    kit.button(grid, "10 of each", [&menu] { menu.stock_items(10); });
    kit.button(grid, "Empty the bag", [&menu] { menu.stock_items(0); });
    kit.button(grid, "Free nuke again", [&menu] {
        ShopManager* shop = menu.context().shop.get();
        if (!shop) return;
        // Clears only the record that the gift was given and saves it; no bomb is added to the bag
        // here.
        shop->state.free_nuke_granted = false;
        shop->save_game();
        menu.economy_result(true, "The gift nuclear bomb lands again on the next profile load.");
    });
    kit.button(
        grid, "Open battle items", [&menu] { menu.open_battle_items(); }, true);
    kit.readout(page, "shop").set_text("Use the battle bar for targeting and Nuclear Bomb confirmation.");
    // Each item gets its own readout and quantity box, with keys made from its id so that they
    // stay apart. "Give 1" adds to the count, while "Set qty" replaces it with the number in the
    // box.
    for (const shop::ShopItem& item : shop::SHOP_ITEMS) {
        const std::string id(item.id);
        kit.section(page, std::string(item.name));
        kit.readout(page, "item_" + id);
        auto& row = kit.row(page);
        kit.button(row, fmt::format("Buy · {} {}", item.cost, item.currency), [&menu, id] { buy_item(menu, id); });
        kit.button(row, "Give 1", [&menu, id] { edit_item(menu, id, 1, true); });
        kit.spin(row, 0, MAX_QUANTITY, 1, 10, quantity_box(id));
        kit.button(row, "Set qty",
                   [&menu, id] { edit_item(menu, id, static_cast<int>(box_value(menu, quantity_box(id))), false); });
    }
}

}  // namespace

void build_economy_page(DevMenu& menu, engine::VBoxContainer& page) {
    build_wallet(menu, page);
    build_packs(menu, page);
    build_supplies(menu, page);
    menu.add_refresher([&menu] {
        const ShopManager* shop = menu.context().shop.get();
        // Without a shop the whole refresh is skipped and the readouts keep their last text.
        if (!shop) return;
        DevMenuKit& kit = menu.kit();
        const ProfileManager* profiles = menu.context().profiles.get();
        const int slot = profiles ? profiles->active_profile() : 1;
        // Slots count from 1 and the names from 0: slot 1 reads names()[0]. Without a profile
        // service the line shows slot 1 with an empty name.
        const std::string name = profiles ? profiles->names()[static_cast<std::size_t>(slot - 1)] : "";
        kit.write("coins", fmt::format("Profile {} · {}\nDiamonds: {}   (gold is per battle; see the Level tab)", slot,
                                       name, shop->diamonds()));
        kit.write("packs", packs_line(*shop));
        kit.write("rewards", rewards_line(*shop));
        // Runs over the same table as the supplies section, so each "item_" readout created there
        // gets its count.
        for (const shop::ShopItem& item : shop::SHOP_ITEMS)
            kit.write("item_" + std::string(item.id), fmt::format("Owned: {}", shop->owned_count(item.id)));
    });
}

}  // namespace game

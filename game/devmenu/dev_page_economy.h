// The developer menu's Economy page: the active profile's wallet and supplies, diamond packs
// granted without payment, the test payment provider, the honours' milestone diamonds, and
// the battle's supply bar. Every edit saves the shop at once and puts the wallet back when
// the save fails.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class VBoxContainer;
}

namespace game {

class DevMenu;
class ShopManager;

namespace dev_economy {

inline constexpr const char* DIAMONDS_BOX = "economy_diamonds";
inline constexpr double MAX_DIAMONDS = 9'999'999;
inline constexpr double MAX_QUANTITY = 99'999;
inline constexpr std::string_view STATUS_START =
    "Free grants are debug tools. Buy spends diamonds. Gold lives in the battle: use the Level tab.";
inline constexpr std::string_view STUB_REFUSED = "the shop refuses test providers in release builds.";

// The number box of a supply's quantity.
std::string quantity_box(std::string_view item_id);
// The installed provider's own name ("stub_payment_provider"), "none" without one.
std::string provider_debug_name(const ShopManager& shop);
// The readouts "packs" and "rewards".
std::string packs_line(const ShopManager& shop);
std::string rewards_line(const ShopManager& shop);

// Sets (or adds to) the balance, never below 0, and saves; the status tells.
void edit_wallet(DevMenu& menu, long long amount, bool add);
// Sets (or adds to) a supply's count, never below 0, and saves.
void edit_item(DevMenu& menu, std::string_view item_id, int amount, bool add);
void buy_item(DevMenu& menu, std::string_view item_id);
// Credits a pack under a fresh order code ("dede" and the milliseconds since the start, in
// hexadecimal digits); the code, or "" when refused.
std::string grant_pack(DevMenu& menu, std::string_view pack_id);
// Installs the test provider; false when the shop refuses it.
bool install_stub(DevMenu& menu);
// Claims every milestone; the diamonds paid.
int claim_rewards(DevMenu& menu);

}  // namespace dev_economy

void build_economy_page(DevMenu& menu, engine::VBoxContainer& page);

}  // namespace game

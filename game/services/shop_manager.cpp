/*
 * Binds the wallet, the voice and the pack orders to one shared ShopState and saves it as a single
 * file. The parts change the state directly and reach the disk through the callbacks given to
 * them: commit() with rollback, or a plain save_game().
 */
#include "game/services/shop_manager.h"

#include "engine/io/json_store.h"

namespace game {

using nlohmann::json;

// The parts keep references to state, so it must stay declared before them in the class: it is
// then built first and destroyed last.
ShopManager::ShopManager(const ProfileManager& profiles, engine::UserDir dir, ShopFeatures features,
                         PaymentDetails details, ProviderFactory factory)
    : ProfileStore("ShopManager", profiles, std::move(dir), std::string(SAVE_PATH)),
      wallet_(state, [this](const std::function<void()>& change) { return commit(change); },
              {diamonds_changed, inventory_changed, item_purchased}),
      voice_(state, *this, [this] { return save_game(); }),
      orders_(
          state, *this, [this](const std::function<void()>& change) { return commit(change); },
          [this] { return save_game(); }, std::move(features), std::move(details), std::move(factory),
          {diamonds_changed, pack_purchase_updated, payment_provider_changed}) {}

bool ShopManager::commit(const std::function<void()>& change) {
    // A full copy lets a change touch several fields and still be undone as one. Signals belong
    // after a true result, since a failed save takes the change back.
    ShopState before = state;
    change();
    if (save_game()) return true;
    state = std::move(before);
    return false;
}

void ShopManager::reset_state() { state = ShopState{}; }

void ShopManager::read_state(const json& file) {
    ShopWallet::read(file, state);
    ShopkeeperVoice::read(file, state);
    PackOrders::read(file, state);
}

std::string ShopManager::write_state() const {
    json out = json::object();
    ShopWallet::write(state, out);
    ShopkeeperVoice::write(state, out);
    PackOrders::write(state, out);
    std::string text = engine::json_text(out, 1);
    if (!text.empty()) text.push_back('\n');
    return text;
}

void ShopManager::after_load(engine::JsonFileState file) {
    // A damaged file may hold purchases: it was kept aside, and no gift is given until a
    // file that reads again says none was.
    if (file != engine::JsonFileState::Damaged) wallet_.grant_free_nuke();
    orders_.after_load();
}

}  // namespace game

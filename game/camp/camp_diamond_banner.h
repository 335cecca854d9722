// The diamond balance at the top right of the camp map, a button that opens the shop on its
// diamond tab. It follows the balance as it changes.
#pragma once

#include <functional>

#include "engine/ui/button.h"

namespace game {

class ShopManager;

class CampDiamondBanner : public engine::Button {
public:
    explicit CampDiamondBanner(ShopManager* shop);

    // Shown under the pointer.
    std::string press_hint = "Get diamonds";
    long long shown_diamonds() const { return shown_; }

protected:
    void on_enter_tree() override;

private:
    void show_balance(long long diamonds);

    ShopManager* shop_ = nullptr;
    long long shown_ = 0;
    bool built_ = false;
};

}  // namespace game

// What a battle widget that shows or spends the purse is given before it enters: the
// battle driver's purse, whether it counts Rift Shards, and the total after every change.
#pragma once

#include "engine/core/signal.h"

namespace game {

class CurrencySource {
public:
    virtual ~CurrencySource() = default;

    // The purse now.
    virtual int gold() const = 0;
    // Rift Shards instead of gold (the Maelstrom).
    virtual bool uses_rift_shards() const = 0;
    // The signal that carries the new total after every gain and every payment.
    virtual engine::Signal<int>& battle_currency_changed() = 0;
};

}  // namespace game

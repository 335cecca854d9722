// The band "THE RIFT MUTATES" that announces a new set of mutations across the top of the
// battle screen, and the mutation chip's update. The chip itself is the HUD chip of the kit.
#pragma once

#include <vector>

#include "engine/core/weak_handle.h"
#include "engine/ui/control.h"
#include "game/data/rift_mutation_data.h"
#include "game/kit/hud_chip.h"

namespace engine {
class Label;
class PanelContainer;
class Tween;
}  // namespace engine

namespace game {

// Covers the whole screen, lets every click through and runs while the game is paused; its
// animation runs in real time, so neither the battle speed nor a pause holds it.
class MutationBanner : public engine::Control {
public:
    static constexpr double HOLD_SECONDS = 3.5;
    static constexpr double FADE_IN_SECONDS = 0.3;
    static constexpr double GROW_SECONDS = 0.35;
    static constexpr double FADE_OUT_SECONDS = 0.4;
    static constexpr double START_SCALE = 0.94;
    static constexpr double TOP_PX = 224.0;

    MutationBanner();

    // Announces the set, restarting any announcement still running; nothing for an empty set.
    void show_mutations(const std::vector<rift_mutation_data::Mutation>& rows);

    engine::PanelContainer& band() const { return *band_; }
    const engine::Label& title() const { return *title_; }
    const engine::Label& blurbs() const { return *blurbs_; }

private:
    engine::PanelContainer* band_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Label* blurbs_ = nullptr;
    engine::WeakRef<engine::Tween> animation_;
};

// Refreshes a mutation chip from the active set and the waves it still governs: hidden for
// no set or no wave left, else "MUTATION  ·  N WAVES LEFT" over the names. Nothing without a chip.
void update_chip(engine::Control* chip, const std::vector<rift_mutation_data::Mutation>& rows, int waves_left);

}  // namespace game

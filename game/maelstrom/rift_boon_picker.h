// The boon offer between waves, in its least form until the offer's cards come: the overlay
// "RiftBoonPicker" that pauses the battle, names the wave of the offer and the tide relic it
// carries, and closes on "Continue the Descent". The driver creates it, hands it the offer's
// wave, the descent's generator and the owed relic, and hears `closed`.
#pragma once

#include <string>

#include "engine/core/canvas_item.h"
#include "engine/core/pause_hold.h"
#include "engine/core/signal.h"
#include "engine/core/weak_handle.h"
#include "game/data/boon.h"
#include "game/kit/screen_contracts.h"

namespace engine {
class Button;
class Random;
}  // namespace engine

namespace game {

class RiftBoonPicker : public engine::CanvasLayer, public RequestsBack {
public:
    static constexpr int LAYER = 40;
    static constexpr std::string_view NAME = "RiftBoonPicker";
    static constexpr std::string_view NOTICE = "The Eye's cards are still being drawn. Continue the descent for now.";

    RiftBoonPicker();
    ~RiftBoonPicker() override;

    // Before it enters: the wave that prices the offer and the descent's generator.
    void setup(int at_wave, engine::Random& rng);
    // Before it enters: the tide relic joins the offer, in the tide's accent (six hex digits).
    void offer_relic(const Boon& relic, std::string accent);
    // Closes the offer once: gives the pause back, emits closed and leaves.
    void dismiss();
    // The script of a headless descent continues the descent.
    void request_back() override { dismiss(); }

    int wave() const { return wave_; }
    const Boon& relic() const { return relic_; }
    const std::string& relic_accent() const { return relic_accent_; }
    bool closing() const { return closing_; }
    bool owns_pause() const { return hold_.held(); }
    engine::Button* continue_button() const { return continue_.get(); }

    engine::Signal<> closed;

protected:
    void on_enter_tree() override;
    void on_ready() override;
    void on_exit_tree() override;

private:
    void build();

    int wave_ = 1;
    engine::Random* rng_ = nullptr;
    Boon relic_;
    std::string relic_accent_ = "f5ce76";
    bool closing_ = false;
    bool entered_ = false;
    engine::PauseHold hold_;
    engine::NodeRef<engine::Button> continue_;
};

}  // namespace game
